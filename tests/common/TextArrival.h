#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

// The ways text reaches a text box or memo, for tests of what a box takes.
namespace TextArrival {

enum class Way { Keys, PasteKey, Drop, InputMethod };

inline void addWays()
{
    QTest::addColumn<int>("way");
    QTest::newRow("keys") << int(Way::Keys);
    QTest::newRow("paste") << int(Way::PasteKey);
    QTest::newRow("drop") << int(Way::Drop);
    QTest::newRow("input method") << int(Way::InputMethod);
}

// Sends `text` to `box` (a QLineEdit or QPlainTextEdit) the way given.
inline void send(QWidget *box, Way way, const QString &text)
{
    QWidget *surface = box;
    if (auto *memo = qobject_cast<QPlainTextEdit *>(box))
        surface = memo->viewport(); // a memo takes drops through its viewport
    switch (way) {
    case Way::Keys:
        QTest::keyClicks(box, text);
        break;
    case Way::PasteKey:
        QApplication::clipboard()->setText(text);
        QTest::keySequence(box, QKeySequence::Paste);
        break;
    case Way::Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint at = surface->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &drop);
        break;
    }
    case Way::InputMethod: {
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(box, &composed);
        break;
    }
    }
}

} // namespace TextArrival
