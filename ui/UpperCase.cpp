#include "UpperCase.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QValidator>

namespace {

// A validator may rewrite what is entered; QLineEdit runs it on typed, pasted and inserted text.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void makeUpperCase(QLineEdit *edit)
{
    edit->setValidator(new UpperCase(edit));
}

void makeUpperCase(QPlainTextEdit *memo)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString text = memo->toPlainText();
        const QString upper = text.toUpper();
        // Capitals that take more characters (ß → SS) would move the cursor off what was typed.
        if (text == upper || upper.size() != text.size())
            return;
        const int position = memo->textCursor().position();
        memo->setPlainText(upper);
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(position);
        memo->setTextCursor(cursor);
    });
}
