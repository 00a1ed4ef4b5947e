#pragma once

#include <QDialog>

// A window whose content is still to come: it exists from start to exit with its name and
// caption, like every window, so that the program's window order stays whole meanwhile.
class WindowShell : public QDialog {
    Q_OBJECT
public:
    WindowShell(const QString &objectName, const QString &caption, QWidget *parent = nullptr) : QDialog(parent)
    {
        setObjectName(objectName);
        setWindowTitle(caption);
    }
};
