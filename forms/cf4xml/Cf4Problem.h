#pragma once

#include <QList>
#include <QString>

// A reason the electronic CF4 cannot go with a claim yet, with where it is mended.
struct Cf4Problem {
    int tab = -1;  // the clinical summary window's tab where it is mended; -1: outside the window
    QString place; // "Reason for Admission › Chief Complaint", or where outside the window
    QString text;  // what is wrong, in plain words

    QString line() const { return place.isEmpty() ? text : place + QStringLiteral(": ") + text; }
    bool operator==(const Cf4Problem &) const = default;
};
using Cf4Problems = QList<Cf4Problem>;

// Where the things the file is made of are entered: the tabs of the clinical summary window, and
// the places outside it.
namespace Cf4Place {

// The CF4 tabs of the clinical summary window, by their index.
enum Tab { Reason = 0, Signs, ExamA, ExamB, Orders, Drugs };

// The tab's caption as the window shows it.
QString tabCaption(int tab);

// A box of a tab: "Reason for Admission › Chief Complaint".
Cf4Problem inTab(int tab, const QString &box);
// A fact of the admission the hospital information system keeps: "Admission record › Sex".
Cf4Problem admission(const QString &item);
// Elsewhere, named as it is: "config.txt (certification:)".
Cf4Problem elsewhere(const QString &where);

} // namespace Cf4Place
