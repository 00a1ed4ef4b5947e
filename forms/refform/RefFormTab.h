#pragma once

#include <QWidget>

class IcdListPanel;
class DateBox;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class Session;
class Tdm_1;
class IcdSelectDialog;

// Tab 13, "Refferal Form": the receiving institution's part of the admission's referral form
// (qry_refForm) and the admission's coded diagnoses. The referring part is filled from the
// admission and the hospital's record when the form is chosen.
class RefFormTab : public QWidget {
    Q_OBJECT
public:
    RefFormTab(Tdm_1 &dm, const Session &session, IcdSelectDialog &selection, QWidget *parent = nullptr);

    DateBox *referredDateBox, *receiptDateBox;
    QTimeEdit *referredTimeEdit, *receiptTimeEdit;
    QLineEdit *accreditationEdit, *receivingPhysicianEdit, *nurseEdit;
    QPlainTextEdit *institutionMemo, *institutionAddressMemo;
    IcdListPanel *icdList;
};
