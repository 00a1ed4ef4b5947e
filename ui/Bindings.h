#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

class AbstractDataset;
class DateBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Data-aware controls: a control shows its field of the dataset's current row and follows the
// row as it moves; what the user changes goes into the row (editing starts by itself) and waits
// for the handler's post. Text boxes and memos take no more than their field holds. Each binding
// lives as a child of its control.
class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(QObject *control, AbstractDataset &dataset, const QString &fieldName);

    AbstractDataset &dataset() const { return m_dataset; }
    int fieldIndex() const { return m_field; }
    // Shows the field's present value again.
    void refresh();

protected:
    // The most characters the field holds (0: no limit).
    int width() const;
    virtual void show(const QVariant &value) = 0;
    // Writes the control's value into the current row, unless the control is only being refreshed.
    void write(const QVariant &value);

private:
    AbstractDataset &m_dataset;
    int m_field;
    bool m_refreshing = false;
};

// A check box on a Y/N flag: ticked stores "Y", unticked "N"; null shows unticked.
FieldBinding *bind(QCheckBox *box, AbstractDataset &dataset, const QString &fieldName);
FieldBinding *bind(QLineEdit *edit, AbstractDataset &dataset, const QString &fieldName);
FieldBinding *bind(QPlainTextEdit *memo, AbstractDataset &dataset, const QString &fieldName);
// A date box of Qt's, in local time (a time box on a time-of-day column); null shows empty (the
// box's minimum stands for it).
FieldBinding *bind(QDateTimeEdit *edit, AbstractDataset &dataset, const QString &fieldName);
// A date box that may be empty; a date is stored as the day at 00:00 local time.
FieldBinding *bind(DateBox *box, AbstractDataset &dataset, const QString &fieldName);
// A radio group whose button ids index `values`: the checked button stores its value.
FieldBinding *bind(QButtonGroup *group, const QStringList &values, AbstractDataset &dataset, const QString &fieldName);
// A lookup combo box: lists `displayField` of `list` and stores the chosen row's `keyField`.
FieldBinding *bindLookup(QComboBox *combo, AbstractDataset &list, const QString &keyField, const QString &displayField,
                         AbstractDataset &dataset, const QString &fieldName);
