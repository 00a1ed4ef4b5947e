#pragma once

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
