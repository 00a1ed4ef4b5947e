#pragma once

#include "Cf4Element.h"
#include "Cf4Problem.h"

#include <QStringList>

#include <functional>

// The insurer's rules for the values of the CF4 XML file (its data dictionary and certification
// checklist), one entry an attribute, and the check of a built document against them. The
// insurer's schema only checks names and order; these are what it calls unacceptable.
namespace Cf4Rules {

enum class Format {
    Text,        // free text
    Digits,      // exactly `size` digits
    WholeNumber, // digits only, at most `size` of them
    Number,      // a decimal number of at most `size` characters (0: any length)
    Amount,      // pesos with two decimals
    Date,        // YYYY-MM-DD
    Year,        // four digits
    LibraryIds,  // ids of the insurer's library `library`, separated by ";"
};

// When an empty value is refused.
struct Requirement {
    enum Kind { Never, Always, When, OnceAmongSiblings } kind = Never;
    // For When: whether the value is required, given the element and its parent.
    std::function<bool(const Cf4Element &element, const Cf4Element &parent)> applies{};
    // How a missing value is told; empty: "empty; the insurer requires a value".
    QString missing{};
};

struct Rule {
    QByteArray element{};        // empty: every element that has the attribute
    QByteArray attribute{};
    int tab = -1;                // the summary window's tab where the value is entered; -1 outside it
    QString box{};               // the box of that tab; outside the window, the whole place
    Format format = Format::Text;
    int size = 0;                // the most characters (Text, Number), the digits (Digits, WholeNumber)
    QStringList allowed{};       // the only values taken, when not empty
    bool wordsRequired = false;  // "none", "NA", "N/A" and "not applicable" are refused
    QString library{};           // for LibraryIds
    Requirement required{};
};

// Every rule, in the order of the file.
const QList<Rule> &all();
// The rule of an element's attribute; null when the insurer sets none.
const Rule *find(const QByteArray &element, const QByteArray &attribute);

// What is wrong with the value `element` gives the rule's attribute, in plain words; empty when
// nothing is. `parent` is the element's parent (some requirements depend on its other children).
QString problemOf(const Rule &rule, const Cf4Element &element, const Cf4Element &parent);

// The values the insurer calls unacceptable for a text that must say something.
bool isPlaceholder(const QString &text);

// What is wrong with a built document, each problem once, in the order of the file.
Cf4Problems check(const Cf4Element &root);

} // namespace Cf4Rules
