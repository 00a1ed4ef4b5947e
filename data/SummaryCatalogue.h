#pragma once

#include <QList>
#include <QString>

// The check boxes of the clinical summary's sign and examination tabs, one entry a box. The
// windows build their boxes from these tables; the print row and the checks walk the same ones.
namespace SummaryCatalogue {

struct CheckItem {
    QString column; // the summary's column, also the box's name
    QString caption;
    int tabOrder = -1; // the box's place in its tab's order, where it is not the order of the list
};

// The 36 pertinent signs and symptoms, in tab order ("Pain" and "Others" carry a text each).
const QList<CheckItem> &signs();

// A condition of the pertinent past medical history: its box, and what it adds to the history text.
struct PastCondition {
    QString column; // the PMH_ flag, also the box's name
    QString caption;
    QString historyText;
};

// The 24 conditions, in the order of the boxes and of the history text. "Others" (PMH_OTHERS)
// follows them and adds its own typed text.
const QList<PastCondition> &pastConditions();

// A body system of the physical examination (the general survey counts as system 3).
struct ExamSystem {
    int number;          // 0 Abdomen, 1 Chest/lungs, 2 CVS, 3 General survey, 4 GU (IE), 5 HEENT, 6 Neuro, 7 Skin
    QString heading;     // the label over the system's boxes
    QString missingItem; // what the required-field check lists when nothing is entered
    CheckItem normal;    // column 0: "Essentially normal" ("Awake and alert" for the general survey)
    QList<CheckItem> findings; // the finding boxes of the window, in tab order
    QStringList row;     // columns 1 to 12 of the system's row: its other names (empty where none)
    QString others;      // the others text
    QString memo;        // the others memo's name; empty for the general survey (a text box of its own)
    int tab;             // 2 or 3
    int othersTabOrder;  // the others memo's (the general survey's text box's) place in the tab order

    bool hasBox(const QString &column) const; // column 0 or a finding box
};

// The eight systems by number.
const QList<ExamSystem> &examSystems();
// The systems of tab 2 (3, 5, 1, 2) or tab 3 (0, 4, 7, 6), in the order the rules take them.
QList<const ExamSystem *> systemsOfTab(int tab);

} // namespace SummaryCatalogue
