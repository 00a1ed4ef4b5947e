#include "TabControls.h"

#include "AbstractDataset.h"
#include "Bindings.h"

#include <QFocusEvent>
#include <QLineEdit>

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

QVariant floatOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? QVariant(value) : QVariant();
}

class FloatEditBinding : public FieldBinding {
public:
    FloatEditBinding(QLineEdit *edit, AbstractDataset &dataset, const QString &fieldName)
        : FieldBinding(edit, dataset, fieldName), m_edit(edit)
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { write(floatOf(text)); });
    }

protected:
    void show(const QVariant &value) override
    {
        // "12." and "12" hold the same number: a box being typed into keeps its text.
        const QVariant shown = floatOf(m_edit->text());
        if (shown.isNull() == value.isNull() && (value.isNull() || shown.toDouble() == value.toDouble()))
            return;
        m_edit->setText(value.isNull() ? QString() : QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
    }

private:
    QLineEdit *m_edit;
};

} // namespace

void onLeave(QWidget *box, std::function<void()> action)
{
    new LeaveWatcher(box, std::move(action));
}

FieldBinding *bindFloat(QLineEdit *edit, AbstractDataset &dataset, const QString &fieldName)
{
    auto *binding = new FloatEditBinding(edit, dataset, fieldName);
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
