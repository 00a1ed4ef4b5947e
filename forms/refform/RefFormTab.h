#pragma once

#include <QWidget>

class IcdListPanel;
class DateBox;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class Session;
class Tdm_1;
class Tf_brwICD;

// Tab 13, "Refferal Form": the receiving institution's part of the admission's referral form
// (qry_refForm) and the admission's coded diagnoses. The referring part is filled from the
// admission and the hospital's record when the form is chosen.
class RefFormTab : public QWidget {
    Q_OBJECT
public:
    RefFormTab(Tdm_1 &dm, const Session &session, Tf_brwICD &selection, QWidget *parent = nullptr);

    DateBox *edtRFDATE, *edtRHCIRECEIPTDATE;
    QTimeEdit *edtRFTIME, *edtRHCIRECEIPTTIME;
    QLineEdit *edtRHCIHCIPHICNO, *edtRHCIRECIEVINGPHYSCIAN, *edtRHCINURSE;
    QPlainTextEdit *memRHCIHCI, *memRHCCIADDRESS;
    IcdListPanel *icdList;
};
