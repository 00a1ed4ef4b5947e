#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The remarks dialog of unposting: the reason a posted summary goes back to draft. "Unpost"
// accepts it; "Close", Esc and the close box reject it.
class UnpostRemarksDialog : public QDialog {
    Q_OBJECT
public:
    // The remarks column holds 500 characters.
    static constexpr int remarksLength = 500;

    explicit UnpostRemarksDialog(QWidget *parent = nullptr);

    // Names the patient in the caption and empties the remarks, before each showing.
    void prepare(const QString &caption);
    QString remarks() const;

    QLabel *remarksLabel;
    QPlainTextEdit *remarksMemo;
    QPushButton *unpostButton, *closeButton;
};
