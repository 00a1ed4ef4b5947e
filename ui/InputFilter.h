#pragma once

#include <QObject>

class QWidget;

// The keyboard filters of the summary's text boxes, for typed and for pasted text alike.
//
// Special characters: a double quote, ampersand, apostrophe or less-than sign is dropped with
// the warning "System cannot allow these special characters! [&&,<,",']".
// Decimal: digits pass; a decimal point only into a box with text and no point yet (into an empty
// box it clears the box and is dropped); anything else is dropped silently.
// Whole number: digits only, silently.
class InputFilter : public QObject {
    Q_OBJECT
public:
    enum class Number { None, Decimal, Whole };

    // Filters a QLineEdit or QPlainTextEdit; the filter lives as the box's child.
    static InputFilter *install(QWidget *box, Number number = Number::None);

    // Applies the rules to `text` as if its characters were typed one by one into a box that
    // holds `current`; returns what is inserted and whether a special character was dropped,
    // and whether the box is to be cleared first (a point into an empty decimal box).
    struct Result {
        QString inserted;
        bool droppedSpecial = false;
        bool clearBox = false;
    };
    static Result apply(const QString &text, const QString &current, Number number);

    static const QString &warning();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputFilter(QWidget *box, Number number);
    // Inserts `text` at the cursor as the rules allow; true when the event is taken care of.
    void insert(const QString &text);
    QString boxText() const;

    QWidget *m_box;
    Number m_number;
};
