#pragma once

#include <QWidget>

class DateBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Tdm_1;

// Tab 14, "Refferal Letter": the admission's referral letter (qry_refLetter). The patient's part
// is filled from the admission when the letter is chosen; "Copy Info from CF4" copies the
// history, course in the ward, medicines and examination from the clinical summary.
class RefLetterTab : public QWidget {
    Q_OBJECT
public:
    explicit RefLetterTab(Tdm_1 &dm, QWidget *parent = nullptr);

    void setAdmission(qint64 refid) { m_refid = refid; }
    // "Copy Info from CF4", after the user agrees.
    void SaveToREFLETTER();

    QPushButton *cxButton20;
    QPlainTextEdit *memREFFEREDTO, *memREFFEREDADDRESS;
    DateBox *edtREFFEREDDATE;
    QPlainTextEdit *memPHYSICALEXAMINATION, *memHISTORYOFPRESENTILLNESS, *memCOURSEINTHEWARD, *memMEDICATIONGIVEN;
    QPlainTextEdit *memLABORATORYEXAMINATION, *memFINALDIAGNOSIS, *memLATESTPHYSICALEXAMINATION, *memPLANS, *memREASONFORREFFERAL;
    QLineEdit *edtREFFEREDBY;

private:
    Tdm_1 &m_dm;
    qint64 m_refid = 0;
};
