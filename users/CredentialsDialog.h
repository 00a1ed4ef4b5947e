#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class Tdm_1;

// The credentials dialog: its editors edit the current row of the users window's dataset
// (qry_Users). "&Save" accepts it; "&Close", Esc and the close box reject it; the calling handler
// decides what becomes of the row. Its own logic is the switch that shows the password.
class CredentialsDialog : public QDialog {
    Q_OBJECT
public:
    // The login and password columns hold 10 characters, the display name 60.
    static constexpr int loginLength = 10;
    static constexpr int nameLength = 60;

    explicit CredentialsDialog(Tdm_1 &dm, QWidget *parent = nullptr);

    // Before each showing: the password hidden, the login name to be typed first.
    void prepare();

    QLineEdit *userNameEdit, *passwordEdit, *nameEdit;
    QToolButton *showPasswordButton;
    QComboBox *physicianBox;
    QCheckBox *pharmacyAccessBox, *postRecordBox;
    QPushButton *closeButton, *saveButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPassword(bool shown);
};
