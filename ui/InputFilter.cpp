/*
 * An event filter, made a child of a QLineEdit or QPlainTextEdit, catches typed keys, the paste
 * shortcut and the context menu's Paste. It sends their text through apply, which drops characters
 * by the special and number rules. insert then removes the selection from the current text, trims
 * what was accepted to the remaining width and inserts it. During that insert m_pasting is set, so
 * holdMemoWidth, which watches a memo's document for text that came another way, stands aside.
 * Because of() keeps one filter per box, install and limit act on the same object in either order.
 */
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
#include <QTextCursor>

namespace {

// The four characters refused while the special rule is on.
bool isSpecial(QChar c)
{
    return c == u'"' || c == u'&' || c == u'\'' || c == u'<';
}

// Only the ASCII digits: Qt's isDigit() also takes full-width and Arabic-Indic ones, which no
// number conversion of the program reads.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The first `count` characters of `text`, without splitting a surrogate pair.
QString leftWhole(const QString &text, qsizetype count)
{
    // A count of zero or less gives nothing. For "ab😀" (four UTF-16 units), a count of 3 would end
    // on the high surrogate, so it drops to 2 and gives "ab".
    if (count <= 0)
        return {};
    if (count < text.size() && text[count - 1].isHighSurrogate())
        --count;
    return text.left(count);
}

} // namespace

const QString &InputFilter::warning()
{
    static const QString text = QStringLiteral("System cannot allow these special characters! [&&,<,\",']");
    return text;
}

QString InputFilter::cutNotice(int width)
{
    return QStringLiteral("This box holds at most %1 characters: the pasted text was cut to fit.").arg(width);
}

InputFilter::InputFilter(QWidget *box) : QObject(box), m_box(box)
{
    box->installEventFilter(this);
    // Drops are refused on the box, and on a memo's viewport as well, because dropped text would
    // skip the key rules.
    box->setAcceptDrops(false);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(box)) {
        memo->viewport()->setAcceptDrops(false);
        memo->viewport()->installEventFilter(this); // a memo's context menu comes through its viewport
        // contentsChange gives the position, the count removed and the count added; only the
        // position and the count added are used.
        connect(memo->document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int added) { holdMemoWidth(position, added); });
    }
}

InputFilter *InputFilter::of(QWidget *box)
{
    Q_ASSERT(qobject_cast<QLineEdit *>(box) || qobject_cast<QPlainTextEdit *>(box));
    // Only direct children are searched, so a filter belonging to a nested widget is not taken for
    // this box's.
    if (auto *existing = box->findChild<InputFilter *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new InputFilter(box);
}

InputFilter *InputFilter::install(QWidget *box, Number number)
{
    InputFilter *filter = of(box);
    filter->m_special = true;
    filter->m_number = number;
    return filter;
}

InputFilter *InputFilter::limit(QWidget *box, int width)
{
    InputFilter *filter = of(box);
    filter->m_width = width;
    // A line edit's maxLength is only ever lowered here, and width() reads it back, so the smaller
    // limit wins. m_width counts for memos.
    if (auto *edit = qobject_cast<QLineEdit *>(box); edit && width > 0 && width < edit->maxLength())
        edit->setMaxLength(width);
    return filter;
}

int InputFilter::width() const
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_box))
        return edit->maxLength();
    return m_width;
}

InputFilter::Result InputFilter::apply(const QString &text, const QString &current, qsizetype position, Number number,
                                       bool specialCharacters)
{
    Result result;
    QString box = current;
    // The clamp keeps a stale cursor position inside the text.
    qsizetype at = std::clamp<qsizetype>(position, 0, box.size());
    const auto put = [&](QChar c) {
        result.inserted += c;
        box.insert(at++, c);
    };
    for (const QChar c : text) {
        if (specialCharacters && isSpecial(c)) {
            result.droppedSpecial = true;
            continue;
        }
        if (number == Number::None) {
            put(c);
        } else if (isDigit(c)) {
            put(c);
        } else if (number == Number::Decimal && c == u'.') {
            // In a box that is empty or only spaces, a point empties the box and is itself
            // dropped. Into "12", with the cursor after the 2, it gives "12.". A second point, or
            // a point at the start, is refused.
            if (box.trimmed().isEmpty()) {
                result.clearBox = true;
                result.inserted.clear();
                box.clear();
                at = 0;
            } else if (!box.contains(u'.') && at > 0 && isDigit(box[at - 1])) {
                put(c); // a point follows a digit: ".5" is no value
            }
        }
    }
    return result;
}

bool InputFilter::isReadOnly() const
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_box))
        return edit->isReadOnly();
    return static_cast<QPlainTextEdit *>(m_box)->isReadOnly();
}

void InputFilter::insert(const QString &text, bool pasted)
{
    if (isReadOnly())
        return;
    auto *edit = qobject_cast<QLineEdit *>(m_box);
    auto *memo = qobject_cast<QPlainTextEdit *>(m_box);
    // The box as it will be once the selection, which the text replaces, is gone.
    QString current;
    qsizetype position;
    if (edit) {
        current = edit->text();
        // The selected text is removed from current, so the insertion point is the selection's
        // start.
        position = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        if (edit->hasSelectedText())
            current.remove(edit->selectionStart(), edit->selectedText().size());
    } else {
        const QTextCursor cursor = memo->textCursor();
        current = memo->toPlainText();
        position = cursor.selectionStart();
        current.remove(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    }
    Result result = apply(text, current, position, m_number, m_special);
    if (const int limit = width(); limit > 0) {
        // With clearBox the whole width is free. Example: a limit of 5 with "123" leaves a room of
        // 2. Pasting "4567" then inserts "45" and shows the notice, while a typed character past
        // the room only beeps.
        const qsizetype room = limit - (result.clearBox ? 0 : current.size());
        if (result.inserted.size() > room) {
            result.inserted = leftWhole(result.inserted, room);
            if (pasted)
                Messages::information(cutNotice(limit));
            else
                QApplication::beep();
        }
    }
    // Set because these inserts fire contentsChange, and holdMemoWidth would otherwise trim them
    // again.
    m_pasting = true; // a memo's own width rule has nothing left to do
    if (edit) {
        if (result.clearBox)
            edit->clear();
        if (!result.inserted.isEmpty())
            edit->insert(result.inserted);
    } else {
        if (result.clearBox)
            memo->clear();
        if (!result.inserted.isEmpty())
            memo->insertPlainText(result.inserted);
    }
    m_pasting = false;
    // The warning comes after the allowed text is in place.
    if (result.droppedSpecial)
        Messages::warning(warning());
}

void InputFilter::holdMemoWidth(int position, int added)
{
    auto *memo = static_cast<QPlainTextEdit *>(m_box);
    // Example: width 10, a memo of 8 characters, and a drop of 5 at position 3. That gives a
    // length of 13 and an excess of min(3, 5) = 3, so positions 5 to 8 are removed, keeping the
    // first two dropped characters. The notice is shown only when more than one character arrived
    // at once.
    const int length = memo->document()->characterCount() - 1; // without the closing paragraph mark
    if (m_width <= 0 || length <= m_width || m_pasting)
        return;
    // Text that came another way (dropped, middle-click pasted, composed by an input method).
    const int excess = std::min(length - m_width, added);
    QTextCursor cursor(memo->document());
    cursor.setPosition(position + added - excess);
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (added > 1)
        Messages::information(cutNotice(m_width));
}

bool InputFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Text that would arrive past the keyboard rules (composed by an input method, dropped) is
    // refused outright while the box is read-only.
    switch (event->type()) {
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // These events carry text past the key handling, so a read-only box swallows them here.
        if (isReadOnly()) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    if (event->type() == QEvent::KeyPress && watched == m_box) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true keeps the widget from pasting the clipboard itself, unfiltered.
        if (key->matches(QKeySequence::Paste)) {
            insert(QApplication::clipboard()->text(), true);
            return true;
        }
        const QString typed = key->text();
        // Keys with no printable text, including control shortcuts such as Ctrl+A, pass through to
        // the widget.
        const bool printable = !typed.isEmpty() && !typed.front().isNull() && typed.front().isPrint();
        if (!printable)
            return false; // backspace, arrows, Enter and the like pass
        insert(typed, false);
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        // Only menus on the box itself, or on a memo's viewport, are handled here.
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
            // The standard Paste action is found by its object name. disconnect() drops Qt's own
            // paste, so only the filtered insert runs.
            if (action->objectName() == u"edit-paste") {
                action->disconnect();
                connect(action, &QAction::triggered, this, [this] { insert(QApplication::clipboard()->text(), true); });
            }
        }
        // exec blocks until the menu closes, and then the menu is deleted.
        menu->exec(menuEvent->globalPos());
        delete menu;
        return true;
    }
    return false;
}
