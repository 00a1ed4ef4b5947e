#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

// The ways a user leaves a modal dialog without its OK: its own cancel button, Esc, the close box.
enum class ClosePath { Button, Escape, CloseBox };
Q_DECLARE_METATYPE(ClosePath)

// A dialog step that leaves the shown dialog the given way, as the user would, and returns the
// result the dialog ended with.
inline int leave(QDialog &dialog, ClosePath path, QAbstractButton *cancelButton)
{
    dialog.setResult(-1); // a path that never ends the dialog shows as neither Accepted nor Rejected
    dialog.show();
    switch (path) {
    case ClosePath::Button:
        QTest::mouseClick(cancelButton, Qt::LeftButton);
        break;
    case ClosePath::Escape:
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
        break;
    case ClosePath::CloseBox:
        dialog.close();
        break;
    }
    const int result = dialog.result();
    dialog.hide();
    return result;
}

// The three paths as rows of a data table with the column "path".
inline void addClosePaths()
{
    QTest::addColumn<ClosePath>("path");
    QTest::newRow("cancel button") << ClosePath::Button;
    QTest::newRow("Esc") << ClosePath::Escape;
    QTest::newRow("close box") << ClosePath::CloseBox;
}
