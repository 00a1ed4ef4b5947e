#include "TabControls.h"

#include "AbstractDataset.h"
#include "Bindings.h"
#include "InputFilter.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

namespace {

class LeaveWatcher : public QObject {
public:
    LeaveWatcher(QWidget *box, std::function<void()> action) : QObject(box), m_action(std::move(action))
    {
        box->installEventFilter(this);
    }

protected:
    // Leaving is moving on to another control: not the box's own drop-down opening, nor the
    // window losing the focus to another (a message box, another program).
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                m_action();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

bool sameValue(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && Values::asString(a) == Values::asString(b);
}

// A text box that holds a number, on a float column or on a text column (blood pressure,
// temperature). While the user types, the box keeps the text that reads as the stored value
// ("12." is 12); a text that is no number (".", or ".5" on a text column) stores null and is
// cleared when the box is left, so that the box shows what is stored.
class NumberEditBinding : public FieldBinding {
public:
    NumberEditBinding(QLineEdit *edit, AbstractDataset &dataset, const QString &fieldName, bool asText)
        : FieldBinding(edit, dataset, fieldName), m_edit(edit), m_asText(asText)
    {
        InputFilter::limit(edit, width());
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { write(valueOf(text)); });
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            if (!m_edit->text().isEmpty() && valueOf(m_edit->text()).isNull())
                m_edit->clear();
        });
    }

protected:
    void show(const QVariant &value) override
    {
        const QVariant shown = valueOf(m_edit->text());
        const bool same = shown.isNull() == value.isNull() &&
                          (value.isNull() || (m_asText ? shown.toString() == value.toString() : shown.toDouble() == value.toDouble()));
        if (same)
            return;
        if (value.isNull())
            m_edit->clear();
        else
            m_edit->setText(m_asText ? value.toString() : QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
    }

private:
    QVariant valueOf(const QString &text) const
    {
        static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]*)?$"));
        const QString trimmed = text.trimmed();
        if (m_asText)
            return number.match(trimmed).hasMatch() ? QVariant(trimmed) : QVariant();
        bool ok = false;
        const double value = trimmed.toDouble(&ok);
        return ok ? QVariant(value) : QVariant();
    }

    QLineEdit *m_edit;
    bool m_asText;
};

} // namespace

void onLeave(QWidget *box, std::function<void()> action)
{
    new LeaveWatcher(box, std::move(action));
}

FieldBinding *bindFloat(QLineEdit *edit, AbstractDataset &dataset, const QString &fieldName)
{
    auto *binding = new NumberEditBinding(edit, dataset, fieldName, false);
    binding->refresh();
    return binding;
}

FieldBinding *bindNumberText(QLineEdit *edit, AbstractDataset &dataset, const QString &fieldName)
{
    auto *binding = new NumberEditBinding(edit, dataset, fieldName, true);
    binding->refresh();
    return binding;
}

void setColumn(AbstractDataset &dataset, const QString &fieldName, const QVariant &value)
{
    if (!dataset.canModify())
        return;
    Field field = dataset[fieldName];
    if (sameValue(field.value(), value))
        return;
    if (!dataset.isEditing())
        dataset.edit();
    field.setValue(value);
}
