#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The password change dialog, opened with F3 from the login dialog.
class Tf_ChangePassword : public QDialog {
    Q_OBJECT
public:
    explicit Tf_ChangePassword(QWidget *parent = nullptr);

    // Empties both boxes and sets the caption, before each showing.
    void prepare();
    QString newPassword() const;

    QLabel *Label1, *Label2, *Label3;
    QLineEdit *cxTextEdit1, *cxTextEdit2;
    QPushButton *cxButton1;

private:
    // Both boxes hold the same password, and not none.
    bool matches() const;
    // The button is enabled exactly while the boxes match, as they are at that moment.
    void updateButton();
    void sayMismatch();
};
