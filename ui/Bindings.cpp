/*
 * Binds one editing control to one field of a dataset's current row, in both directions.
 * FieldBinding follows the dataset's reset, current-row and row-changed signals with refresh,
 * which hands the field's value to the subclass's show. Each subclass connects its control's
 * change signal to write, which opens an edit if needed and sets the value in the row. The
 * m_refreshing flag set around show keeps the change signal that show itself causes from being
 * written back. The bind functions build each binding through make, which refreshes it once so the
 * control starts out showing the current value.
 */
#include "Bindings.h"

#include "AbstractDataset.h"
#include "DateBox.h"
#include "DateSections.h"
#include "InputFilter.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

// The binding is a child of the control, so it is deleted with it; the field is looked up by name
// once, and in debug builds an unknown name stops at the assert, naming dataset and field.
FieldBinding::FieldBinding(QObject *control, AbstractDataset &dataset, const QString &fieldName)
    : QObject(control), m_dataset(dataset), m_field(dataset.fieldIndex(fieldName))
{
    Q_ASSERT_X(m_field >= 0, "FieldBinding", qPrintable(dataset.name() + u'.' + fieldName));
    connect(&dataset, &AbstractDataset::reset, this, &FieldBinding::refresh);
    connect(&dataset, &AbstractDataset::currentChanged, this, &FieldBinding::refresh);
    // Only a change to the row on show matters: with the current row at 2, a change to row 5 is
    // ignored.
    connect(&dataset, &AbstractDataset::rowChanged, this, [this](int row) {
        if (row == m_dataset.currentRow())
            refresh();
    });
}

int FieldBinding::width() const
{
    // Only string columns carry a limit, the field's size; any other type gives 0.
    const FieldDef &def = m_dataset.fields()[m_field];
    return def.type == FieldType::String || def.type == FieldType::FixedString ? def.size : 0;
}

void FieldBinding::refresh()
{
    // Setting the control's value raises its change signal, which reaches write and must return
    // there instead of editing the row.
    m_refreshing = true;
    // An inactive dataset gives a null value, so the control shows empty.
    show(m_dataset.isActive() ? m_dataset.value(m_field) : QVariant());
    m_refreshing = false;
}

void FieldBinding::write(const QVariant &value)
{
    // A dataset that cannot be modified drops the control's changes.
    if (m_refreshing || !m_dataset.canModify())
        return;
    // Unchanged only when both the text and the nullness match, so a value that turns from null to
    // one with the same text is still written; an unchanged value starts no edit.
    if (Values::asString(m_dataset.value(m_field)) == Values::asString(value) &&
        m_dataset.value(m_field).isNull() == value.isNull())
        return;
    if (!m_dataset.isEditing())
        m_dataset.edit();
    m_dataset.setValue(m_field, value);
}

namespace {

class CheckBoxBinding : public FieldBinding {
public:
    CheckBoxBinding(QCheckBox *box, AbstractDataset &dataset, const QString &fieldName)
        : FieldBinding(box, dataset, fieldName), m_box(box)
    {
        // The flag is stored as text, so a null or any other text shows unticked.
        connect(box, &QCheckBox::toggled, this, [this](bool checked) { write(checked ? QStringLiteral("Y") : QStringLiteral("N")); });
    }

protected:
    // QVariant("N").toBool() is true: compare the text.
    void show(const QVariant &value) override { m_box->setChecked(value.toString() == u"Y"); }

private:
    QCheckBox *m_box;
};

class LineEditBinding : public FieldBinding {
public:
    LineEditBinding(QLineEdit *edit, AbstractDataset &dataset, const QString &fieldName)
        : FieldBinding(edit, dataset, fieldName), m_edit(edit)
    {
        // Typing is held to the field's width; non-string columns get 0.
        InputFilter::limit(edit, width());
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { write(text); });
    }

protected:
    // Only a different value is put in: setting the same one would move the cursor while typing,
    // and a number being typed ("12.") would lose what it does not yet count.
    void show(const QVariant &value) override
    {
        const FieldDef &def = dataset().fields()[fieldIndex()];
        // A null value is compared by text only; the converted comparison applies to non-null
        // values.
        if (m_edit->text() == Values::asString(value) ||
            (!value.isNull() && Values::toField(def, m_edit->text()) == Values::toField(def, value)))
            return;
        m_edit->setText(Values::asString(value));
    }

private:
    QLineEdit *m_edit;
};

class MemoBinding : public FieldBinding {
public:
    MemoBinding(QPlainTextEdit *memo, AbstractDataset &dataset, const QString &fieldName)
        : FieldBinding(memo, dataset, fieldName), m_memo(memo)
    {
        // Held to the column's width as it is typed: a longer text would be cut in the row and the
        // memo refilled under the cursor.
        InputFilter::limit(memo, width());
        // The memo's whole text is written on every change.
        connect(memo, &QPlainTextEdit::textChanged, this, [this] { write(m_memo->toPlainText()); });
    }

protected:
    void show(const QVariant &value) override
    {
        const QString text = Values::asString(value);
        // The memo's own write can come back here through the row's change signal, and replacing
        // equal text would reset the cursor.
        if (m_memo->toPlainText() != text)
            m_memo->setPlainText(text);
    }

private:
    QPlainTextEdit *m_memo;
};

// A date box of Qt's: the workstation's local time both ways (a QDateEdit would otherwise work in
// UTC and store a picked day shifted by the zone); a box that shows no time stores the day at 00:00.
class DateEditBinding : public FieldBinding {
public:
    DateEditBinding(QDateTimeEdit *edit, AbstractDataset &dataset, const QString &fieldName)
        : FieldBinding(edit, dataset, fieldName), m_edit(edit),
          m_timeOnly(dataset.fields()[fieldIndex()].type == FieldType::Time)
    {
        // Local time in both directions, so the day picked is the day stored.
        edit->setTimeSpec(Qt::LocalTime);
        // Qt shows the special value text when the box is at its minimum, so the minimum displays
        // as blank.
        edit->setSpecialValueText(QStringLiteral(" "));
        typeOverDateSections(edit);
        // The filter sets an empty box to now when the user starts on it.
        edit->installEventFilter(this);
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
            // The minimum stands for null.
            if (value == m_edit->minimumDateTime())
                write(QVariant());
            else if (m_timeOnly) // a time box on a time-of-day column
                write(value.time());
            else
                write(showsTime() ? value : value.date().startOfDay());
        });
    }

protected:
    void show(const QVariant &value) override
    {
        if (value.isNull()) {
            // The minimum displays blank through the special value text.
            m_edit->setDateTime(m_edit->minimumDateTime());
            return;
        }
        if (m_timeOnly) {
            m_edit->setTime(value.toTime());
            return;
        }
        const QDateTime local = Values::asDateTime(value);
        // The date and time are rebuilt in the box's own time spec, so the wall-clock values
        // appear as they are, without a conversion between zones.
        m_edit->setDateTime(QDateTime(local.date(), local.time(), m_edit->timeSpec()));
    }

    // An empty box starts at today when the user sets it, not at the first date it can hold; a
    // step key or the wheel then stops there.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Acts only on an empty box the user can change; every other event passes on untouched.
        if (watched != m_edit || m_edit->dateTime() != m_edit->minimumDateTime() || m_edit->isReadOnly() || !m_edit->isEnabled())
            return false;
        bool step = event->type() == QEvent::Wheel;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            step = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
            // A printable key falls through, setting today, and is not consumed, so it is then
            // typed into the box.
            if (!step && !static_cast<QKeyEvent *>(event)->text().trimmed().size())
                return false; // Tab, Escape and the like leave the box empty
        } else if (event->type() != QEvent::MouseButtonPress && !step) {
            return false;
        }
        if (m_timeOnly)
            m_edit->setTime(QTime::currentTime());
        else
            m_edit->setDate(QDate::currentDate());
        // Step keys and the wheel are consumed: let through, they would move the freshly set value
        // one step away from today; printable keys and clicks go on to the box.
        return step;
    }

private:
    // True when the box shows any time section.
    bool showsTime() const { return m_edit->displayedSections() & QDateTimeEdit::TimeSections_Mask; }

    QDateTimeEdit *m_edit;
    bool m_timeOnly; // the column holds a time of day only
};

class DateBoxBinding : public FieldBinding {
public:
    DateBoxBinding(DateBox *box, AbstractDataset &dataset, const QString &fieldName)
        : FieldBinding(box, dataset, fieldName), m_box(box)
    {
        connect(box, &DateBox::dateEdited, this,
                [this](const QDate &date) { write(date.isNull() ? QVariant() : QVariant(date.startOfDay())); });
    }

protected:
    // Only the date part of the stored value is shown.
    void show(const QVariant &value) override { m_box->setDate(value.isNull() ? QDate() : Values::asDateTime(value).date()); }

private:
    DateBox *m_box;
};

class RadioGroupBinding : public FieldBinding {
public:
    RadioGroupBinding(QButtonGroup *group, QStringList values, AbstractDataset &dataset, const QString &fieldName)
        : FieldBinding(group, dataset, fieldName), m_group(group), m_values(std::move(values))
    {
        connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
            // Buttons added without an id get negative ids and store nothing; an unchecked toggle
            // is skipped, as the button newly checked writes its own value.
            if (checked && id >= 0 && id < m_values.size())
                write(m_values[id]);
        });
    }

protected:
    void show(const QVariant &value) override
    {
        // No match gives -1, for which the group has no button, so the group is cleared instead.
        const int id = m_values.indexOf(Values::asString(value));
        if (QAbstractButton *button = m_group->button(id)) {
            button->setChecked(true);
        } else if (QAbstractButton *checked = m_group->checkedButton()) {
            // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted
            // for the moment to show no choice.
            m_group->setExclusive(false);
            checked->setChecked(false);
            m_group->setExclusive(true);
        }
    }

private:
    QButtonGroup *m_group;
    QStringList m_values;
};

class LookupBinding : public FieldBinding {
public:
    LookupBinding(QComboBox *combo, AbstractDataset &list, const QString &keyField, const QString &displayField,
                  AbstractDataset &dataset, const QString &fieldName)
        : FieldBinding(combo, dataset, fieldName), m_combo(combo), m_list(list),
          m_key(list.fieldIndex(keyField)), m_display(list.fieldIndex(displayField))
    {
        Q_ASSERT(m_key >= 0 && m_display >= 0);
        // Refilling clears the combo's selection, so the field's value is chosen again afterwards.
        connect(&list, &AbstractDataset::reset, this, [this] {
            fillItems();
            refresh();
        });
        connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Index -1 (no item) writes null; otherwise the key held as the item's data.
            write(index < 0 ? QVariant() : m_combo->itemData(index));
        });
        fillItems();
    }

protected:
    void show(const QVariant &value) override
    {
        int index = -1;
        // A null value matches no item; items are matched by text, so a key held as a number
        // matches its string form.
        for (int i = 0; !value.isNull() && i < m_combo->count(); ++i) {
            if (Values::asString(m_combo->itemData(i)) == Values::asString(value)) {
                index = i;
                break;
            }
        }
        // -1 leaves the combo with no item chosen.
        m_combo->setCurrentIndex(index);
    }

private:
    void fillItems()
    {
        // Unblocked, clearing would write null and the first item added would write its key into
        // the row.
        const QSignalBlocker blocker(m_combo);
        m_combo->clear();
        for (int row = 0; row < m_list.recordCount(); ++row)
            m_combo->addItem(Values::asString(m_list.valueAt(row, m_display)), m_list.valueAt(row, m_key));
    }

    QComboBox *m_combo;
    AbstractDataset &m_list;
    int m_key;
    int m_display;
};

template <typename Binding, typename... Args>
FieldBinding *make(Args &&...args)
{
    auto *binding = new Binding(std::forward<Args>(args)...);
    // The control shows the present value before the user sees it.
    binding->refresh();
    return binding;
}

} // namespace

FieldBinding *bind(QCheckBox *box, AbstractDataset &dataset, const QString &fieldName)
{
    return make<CheckBoxBinding>(box, dataset, fieldName);
}

FieldBinding *bind(QLineEdit *edit, AbstractDataset &dataset, const QString &fieldName)
{
    return make<LineEditBinding>(edit, dataset, fieldName);
}

FieldBinding *bind(QPlainTextEdit *memo, AbstractDataset &dataset, const QString &fieldName)
{
    return make<MemoBinding>(memo, dataset, fieldName);
}

FieldBinding *bind(QDateTimeEdit *edit, AbstractDataset &dataset, const QString &fieldName)
{
    return make<DateEditBinding>(edit, dataset, fieldName);
}

FieldBinding *bind(DateBox *box, AbstractDataset &dataset, const QString &fieldName)
{
    return make<DateBoxBinding>(box, dataset, fieldName);
}

FieldBinding *bind(QButtonGroup *group, const QStringList &values, AbstractDataset &dataset, const QString &fieldName)
{
    return make<RadioGroupBinding>(group, values, dataset, fieldName);
}

FieldBinding *bindLookup(QComboBox *combo, AbstractDataset &list, const QString &keyField, const QString &displayField,
                         AbstractDataset &dataset, const QString &fieldName)
{
    return make<LookupBinding>(combo, list, keyField, displayField, dataset, fieldName);
}
