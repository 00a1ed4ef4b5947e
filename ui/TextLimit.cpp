/*
 * Enforces a memo's length after every change. The surplus is cut from just before the cursor,
 * where the new text came in, and the cursor is put back at the cut.
 */
#include "TextLimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

void limitLength(QPlainTextEdit *memo, int length)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, length] {
        QString text = memo->toPlainText();
        const qsizetype excess = text.size() - length;
        if (excess <= 0)
            return;
        const int position = memo->textCursor().position();
        // Example: length 10, 13 characters, cursor at 8. The excess is 3, `from` is 5, characters
        // 5 to 7 go, and the cursor lands at 5.
        const qsizetype from = std::max<qsizetype>(0, position - excess);
        text.remove(from, position - from);
        text.truncate(length); // the cursor stood too near the start to take it all back
        memo->setPlainText(text);
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(int(std::min<qsizetype>(from, text.size())));
        memo->setTextCursor(cursor);
    });
}
