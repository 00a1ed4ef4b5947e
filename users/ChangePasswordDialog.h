#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The password change dialog, opened with F3 from the login dialog.
class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChangePasswordDialog(QWidget *parent = nullptr);

    // Empties both boxes and sets the caption, before each showing.
    void prepare();
    QString newPassword() const;

    QLabel *newPasswordLabel, *confirmPasswordLabel, *reminderLabel;
    QLineEdit *newPasswordEdit, *confirmPasswordEdit;
    QPushButton *changeButton;

private:
    // Both boxes hold the same password, and not none.
    bool matches() const;
    // The button is enabled exactly while the boxes match, as they are at that moment.
    void updateButton();
    void sayMismatch();
};
