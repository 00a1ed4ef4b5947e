#include "InputFilter.h"

#include "MessageService.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

bool isSpecial(QChar c)
{
    return c == u'"' || c == u'&' || c == u'\'' || c == u'<';
}

} // namespace

const QString &InputFilter::warning()
{
    static const QString text = QStringLiteral("System cannot allow these special characters! [&&,<,\",']");
    return text;
}

InputFilter::InputFilter(QWidget *box, Number number) : QObject(box), m_box(box), m_number(number)
{
    box->installEventFilter(this);
    box->setAcceptDrops(false);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(box)) {
        memo->viewport()->setAcceptDrops(false);
        memo->viewport()->installEventFilter(this); // a memo's context menu comes through its viewport
    }
}

InputFilter *InputFilter::install(QWidget *box, Number number)
{
    Q_ASSERT(qobject_cast<QLineEdit *>(box) || qobject_cast<QPlainTextEdit *>(box));
    return new InputFilter(box, number);
}

InputFilter::Result InputFilter::apply(const QString &text, const QString &current, Number number)
{
    Result result;
    QString box = current;
    for (const QChar c : text) {
        if (isSpecial(c)) {
            result.droppedSpecial = true;
            continue;
        }
        if (number == Number::None) {
            result.inserted += c;
            box += c;
            continue;
        }
        if (c.isDigit()) {
            result.inserted += c;
            box += c;
        } else if (number == Number::Decimal && c == u'.') {
            if (box.trimmed().isEmpty()) {
                result.clearBox = true;
                result.inserted.clear();
                box.clear();
            } else if (!box.contains(u'.')) {
                result.inserted += c;
                box += c;
            }
        }
    }
    return result;
}

QString InputFilter::boxText() const
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_box))
        return edit->text();
    return static_cast<QPlainTextEdit *>(m_box)->toPlainText();
}

void InputFilter::insert(const QString &text)
{
    const Result result = apply(text, boxText(), m_number);
    if (auto *edit = qobject_cast<QLineEdit *>(m_box)) {
        if (result.clearBox)
            edit->clear();
        if (!result.inserted.isEmpty())
            edit->insert(result.inserted);
    } else {
        auto *memo = static_cast<QPlainTextEdit *>(m_box);
        if (result.clearBox)
            memo->clear();
        if (!result.inserted.isEmpty())
            memo->insertPlainText(result.inserted);
    }
    if (result.droppedSpecial)
        Messages::warning(warning());
}

bool InputFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_box) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) {
            insert(QApplication::clipboard()->text());
            return true;
        }
        const QString typed = key->text();
        const bool printable = !typed.isEmpty() && !typed.front().isNull() && typed.front().isPrint();
        if (!printable)
            return false; // backspace, arrows, Enter and the like pass
        insert(typed);
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        if (watched != m_box && !(qobject_cast<QPlainTextEdit *>(m_box) && watched == static_cast<QPlainTextEdit *>(m_box)->viewport()))
            return false;
        // The standard menu, with its paste going through the rules.
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        QMenu *menu = nullptr;
        if (auto *edit = qobject_cast<QLineEdit *>(m_box))
            menu = edit->createStandardContextMenu();
        else
            menu = static_cast<QPlainTextEdit *>(m_box)->createStandardContextMenu();
        for (QAction *action : menu->actions()) {
            if (action->objectName() == u"edit-paste") {
                action->disconnect();
                connect(action, &QAction::triggered, this, [this] { insert(QApplication::clipboard()->text()); });
            }
        }
        menu->exec(menuEvent->globalPos());
        delete menu;
        return true;
    }
    return false;
}
