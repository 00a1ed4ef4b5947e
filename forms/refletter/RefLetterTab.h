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
    void copyFromCf4();

    QPushButton *copyFromCf4Button;
    QPlainTextEdit *referredToMemo, *referredAddressMemo;
    DateBox *referredDateBox;
    QPlainTextEdit *physicalExaminationMemo, *historyMemo, *courseInTheWardMemo, *medicinesGivenMemo;
    QPlainTextEdit *laboratoryMemo, *finalDiagnosisMemo, *latestExaminationMemo, *plansMemo, *reasonMemo;
    QLineEdit *referredByEdit;

private:
    Tdm_1 &m_dm;
    qint64 m_refid = 0;
};
