/*
 * A line edit that holds an optional date in m_date and shows it as MM/dd/yyyy. Each edit of the
 * text is parsed, and m_date changes, with dateEdited emitted, only when the text names a whole
 * valid date other than the held one or the box is emptied. showCalendar places a popup calendar
 * under the box, or above it when the screen has no room below; the trailing arrow, Alt+Down and
 * F4 all open it. A day picked there goes through take, which hides the popup, stores the date and
 * emits dateEdited. When editing finishes, showDate rewrites the text from m_date, so half-typed
 * text gives way to the held date.
 */
#include "DateBox.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The form showDate writes; parse's slashed pattern reads it back for four-digit years from 1900
// on.
const QString shownForm = QStringLiteral("MM/dd/yyyy");

} // namespace

DateBox::DateBox(QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("mm/dd/yyyy"));
    setMaxLength(10);
    // Only the characters are checked here: digits and slashes, at most ten. Whether they form a
    // date is left to parse.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]{0,10}")), this));
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setToolTip(QStringLiteral("Calendar (Alt+Down)"));
    connect(drop, &QAction::triggered, this, &DateBox::showCalendar);
    // Room for a whole date beside the arrow.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 2 * style()->pixelMetric(QStyle::PM_SmallIconSize) + 12);

    // The popup's parent is the box, so that opening it does not count as leaving the box.
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::StyledPanel);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_calendar);
    // clicked comes from a mouse click on a day, and activated from Enter or a double-click; both
    // end in take.
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateBox::take);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateBox::take);

    // A half-typed text such as "03/1" parses to a null date, so m_date stays as it was and
    // nothing is emitted until the text is whole.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.trimmed().isEmpty()) {
            m_date = QDate();
            emit dateEdited(m_date);
        } else if (const QDate typed = parse(text); typed.isValid() && typed != m_date) {
            m_date = typed;
            emit dateEdited(m_date);
        }
    });
    // Left with a text that is no date (half typed): the box shows the date it holds again.
    connect(this, &QLineEdit::editingFinished, this, &DateBox::showDate);
}

// Slashed form first, then eight bare digits. "3/7/2024" and "03072024" both give March 7, 2024.
// "13/40/2024" matches but QDate rejects it and returns a null date, and "01/01/1850" is refused
// by the year check.
QDate DateBox::parse(const QString &text)
{
    static const QRegularExpression slashed(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    QRegularExpressionMatch match = slashed.match(text.trimmed());
    if (!match.hasMatch())
        match = digits.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    const int year = match.captured(3).toInt();
    if (year < 1900)
        return {};
    return QDate(year, match.captured(1).toInt(), match.captured(2).toInt());
}

void DateBox::setDate(const QDate &date)
{
    // Any invalid date is folded to a null QDate, so date() is either valid or null.
    m_date = date.isValid() ? date : QDate();
    showDate();
}

void DateBox::showDate()
{
    const QString text = m_date.isValid() ? m_date.toString(shownForm) : QString();
    // The comparison skips a needless setText, which would move the cursor to the end and clear
    // the undo history.
    if (this->text() != text)
        setText(text);
}

void DateBox::take(const QDate &date)
{
    // setDate announces nothing, so the pick is emitted here, even when the same day is picked
    // again.
    m_popup->hide();
    setDate(date);
    setFocus(Qt::PopupFocusReason);
    emit dateEdited(m_date);
}

void DateBox::showCalendar()
{
    if (!isEnabled() || isReadOnly())
        return;
    // An empty box opens the calendar on today.
    const QDate shown = m_date.isValid() ? m_date : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_popup->adjustSize();
    // Example: the box's bottom is at y 1000 and the popup is 250 high, with the available area
    // ending at 1079. Since 1250 > 1079, the popup is placed 250 above the box's top. The x clamp
    // keeps the right edge on screen, and max() pins a popup wider than the screen to the left
    // edge.
    QPoint at = mapToGlobal(rect().bottomLeft());
    if (const QScreen *screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + m_popup->height() > room.bottom())
            at.setY(mapToGlobal(rect().topLeft()).y() - m_popup->height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - m_popup->width())));
    }
    m_popup->move(at);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    // Only F4 and Alt+Down are taken; every other key goes to QLineEdit.
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
