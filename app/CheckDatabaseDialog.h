#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Settings" → "Check Database": the database check for the hospital's IT staff (DbCheck), with
// config.txt of the working folder, its lines shown as the console shows them.
class CheckDatabaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit CheckDatabaseDialog(QWidget *parent = nullptr);

    // Runs the check again and shows its lines; returns whether it passed.
    bool runCheck();

    QPlainTextEdit *memoResult;
    QPushButton *runButton, *closeButton;
};
