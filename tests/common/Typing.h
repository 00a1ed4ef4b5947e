#pragma once

#include <QApplication>
#include <QClipboard>
#include <QTest>

// Types `text` into `widget` key by key, as a keyboard does, letters beyond ASCII included
// (QTest::keyClicks takes Latin-1 letters only); a line break is the Return key.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// Puts `text` into the box at its cursor as the user would: typed, or pasted with Ctrl+V.
inline void enterText(QWidget *box, const QString &text, bool pasted)
{
    box->setFocus();
    if (pasted) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(box, text);
    }
}

// The two ways of entering text as rows of a data table with the column "pasted".
inline void addTypedAndPasted()
{
    QTest::addColumn<bool>("pasted");
    QTest::newRow("typed") << false;
    QTest::newRow("pasted") << true;
}
