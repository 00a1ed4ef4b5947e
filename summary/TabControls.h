#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class AbstractDataset;
class FieldBinding;
class QLineEdit;
class QWidget;

// What the clinical summary's tabs share beyond the common bindings and filters.

// Runs `action` each time `box` loses the focus (the rules that follow a box run when it is left).
void onLeave(QWidget *box, std::function<void()> action);

// A text box on a float column: an empty box stores null, "98.6" stores 98.6.
FieldBinding *bindFloat(QLineEdit *edit, AbstractDataset &dataset, const QString &fieldName);
// A text box on a text column that holds a number: "120" or "37.5" is stored as typed; a text
// that is no number (".", ".5") stores null and is cleared when the box is left.
FieldBinding *bindNumberText(QLineEdit *edit, AbstractDataset &dataset, const QString &fieldName);

// A rule's write into the open row: nothing when the field already holds `value` (so a refresh
// does not mark an untouched row changed), editing started when needed, nothing on a closed or
// read-only dataset.
void setColumn(AbstractDataset &dataset, const QString &fieldName, const QVariant &value);
