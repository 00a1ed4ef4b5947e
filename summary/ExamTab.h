#pragma once

#include <QHash>
#include <QWidget>

namespace SummaryCatalogue {
struct ExamSystem;
}
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class Tdm_1;

// A physical examination tab of the clinical summary, bound to the open summary (qry_RFA):
// tab 2 "Physical Examination A" (vital signs with the BP status, general survey, HEENT,
// chest/lungs, CVS) or tab 3 "Physical Examination B" (abdomen, GU, skin/extremities, neuro).
// Each system has an "Essentially normal" box, finding boxes and an others text: ticking
// "Essentially normal" clears and locks the rest, ticking a finding locks "Essentially normal".
class ExamTab : public QWidget {
    Q_OBJECT
public:
    ExamTab(Tdm_1 &dm, int tab, QWidget *parent = nullptr);

    int tab() const { return m_tab; }

    // The rules of the tab becoming active: everything is read-only on a posted summary;
    // otherwise each system's boxes and memo are enabled by what is ticked, and the vital signs
    // are marked.
    void activate();
    // The vital-sign marking: each vital-sign box whose column is empty is marked red (tab 2).
    void markEmptyVitalSigns();
    // The tab's required-field check: every system with a ticked box or an others text, then
    // (tab 2) the required vital signs; each failing part warns, and the result is false.
    bool check();

    // The click rule of the examination boxes. `system` 0 to 7 (SummaryCatalogue::examSystems),
    // `count` 12 for an "Essentially normal" box and 0 for a finding box, `enable` true when the
    // box is unticked after the click. Does nothing on a posted summary.
    void followExamBox(int system, int count, bool enable);
    // The system's others memo is enabled or, disabled, its text cleared.
    void enableOthersMemo(int system, bool enable);
    // The BP status rule on the user's pick (0 "W/ BP", 1 "N/A", 2 "Palpatory"): with BP the
    // two boxes are emptied for entry; otherwise they are locked holding 1 or 2.
    void chooseBpStatus(int item);

    QGroupBox *bpStatusGroup = nullptr; // BP status (tab 2)
    QLineEdit *alteredSensoriumText = nullptr; // altered-sensorium text (tab 2)

private:
    QWidget *buildVitalSigns();
    QWidget *buildSystem(const SummaryCatalogue::ExamSystem &system);
    // Tab goes through the controls in the order of the examination form's numbering.
    void setTabOrderOfForm();
    QCheckBox *box(const QString &column) const { return m_boxes.value(column); }
    // A summary without a BP status shows "W/ BP" without storing it.
    void showMissingBpStatus();
    // The BP boxes take entries only with BP; the altered-sensorium text only while "Altered
    // sensorium" is ticked and "Awake and alert" is not.
    void followBpStatus();
    void followSensorium();

    Tdm_1 &m_dm;
    const int m_tab;
    QList<const SummaryCatalogue::ExamSystem *> m_systems;
    QHash<QString, QCheckBox *> m_boxes;  // the examination boxes of the tab by column
    QHash<int, QPlainTextEdit *> m_memos; // the others memos by system
    QList<QLineEdit *> m_vitals;          // in the order of the vital-sign table
    QButtonGroup *m_bpStatus = nullptr;
    int m_bpStatusPressedOn = -1; // the item checked when the last BP status click began
};
