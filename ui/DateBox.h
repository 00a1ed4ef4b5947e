#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QFrame;

// A date box that may be empty. A date is typed as mm/dd/yyyy (or its eight digits alone), the
// box is cleared by emptying it, and a calendar drops down (its arrow, Alt+Down or F4) on the
// box's date or, while the box is empty, on today. What the box shows is its date: a text that is
// no date when the box is left gives way to the date it held.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    // Shows `date` (a null date: empty) without announcing a change.
    void setDate(const QDate &date);

    void showCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }

    // The date a typed text names: "mm/dd/yyyy", "m/d/yyyy" or "mmddyyyy"; null when the text is
    // no whole date.
    static QDate parse(const QString &text);

signals:
    // The user typed a whole date, emptied the box, or picked a date from the calendar.
    void dateEdited(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void take(const QDate &date);
    void showDate();

    QDate m_date;
    QFrame *m_popup;
    QCalendarWidget *m_calendar;
};
