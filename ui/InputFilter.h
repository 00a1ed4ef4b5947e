#pragma once

#include <QObject>

class QWidget;

// What may be typed or pasted into a text box or memo: typed and pasted text alike go through the
// same rules, and the box never holds more than its width.
//
// Special characters (the summary's boxes): a double quote, ampersand, apostrophe or less-than
// sign is dropped with the warning "System cannot allow these special characters! [&&,<,",']".
// Decimal: the digits 0 to 9; a decimal point only after a digit and only one (into an empty box
// it clears the box and is dropped); anything else is dropped silently.
// Whole number: the digits 0 to 9 only, silently.
// Width: typed characters beyond it are dropped; pasted text is cut to it, with a short notice.
// A read-only box takes nothing, however the text comes (keys, paste, drop, input methods).
class InputFilter : public QObject {
    Q_OBJECT
public:
    enum class Number { None, Decimal, Whole };

    // Filters a QLineEdit or QPlainTextEdit with the special-character rule and `number`'s rule;
    // the filter lives as the box's child (a second call changes the rules of the first).
    static InputFilter *install(QWidget *box, Number number = Number::None);
    // Holds `box` to `width` characters (0: no limit) without other rules unless install() gave
    // them. A text box's own maximum length counts when it is smaller.
    static InputFilter *limit(QWidget *box, int width);

    // Applies the character rules to `text` as if its characters were typed one by one at
    // `position` into a box that holds `current`; returns what is inserted, whether a special
    // character was dropped, and whether the box is to be cleared first (a point into an empty
    // decimal box).
    struct Result {
        QString inserted;
        bool droppedSpecial = false;
        bool clearBox = false;
    };
    static Result apply(const QString &text, const QString &current, qsizetype position, Number number,
                        bool specialCharacters = true);

    static const QString &warning();
    // The notice of pasted text cut to a box's width.
    static QString cutNotice(int width);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit InputFilter(QWidget *box);
    static InputFilter *of(QWidget *box); // the box's filter, made when it has none
    // Inserts `text` at the cursor as the rules allow; `pasted` text cut to the width is noticed.
    void insert(const QString &text, bool pasted);
    // A memo's width, kept whatever way text came in: what went beyond it is taken off the end of
    // the text just added, where the cursor is.
    void holdMemoWidth(int position, int added);
    int width() const;
    bool isReadOnly() const;

    QWidget *m_box;
    Number m_number = Number::None;
    bool m_special = false;
    int m_width = 0;
    bool m_pasting = false;
};
