#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class Session;
class Tdm_1;
class ChangePasswordDialog;

// The login dialog. It cannot be left without a valid sign-in: however it is closed, the name
// and password in its boxes are checked once more, and if they fail the program ends.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(Tdm_1 &dm, Session &session, ChangePasswordDialog &changePassword, QWidget *parent = nullptr);

    // Empties both boxes before each showing.
    void prepare();
    // Signs in with a user name and password; false (after its message) when they fail.
    bool login(const QString &name, const QString &password);
    // F3: changes the password of the user whose name and password are typed in.
    void changePassword();

    QLabel *userNameLabel, *passwordLabel, *versionLabel, *changePasswordHint;
    QLineEdit *edit_username, *edit_password;
    QPushButton *loginButton;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void logIn();

    Tdm_1 &m_dm;
    Session &m_session;
    ChangePasswordDialog &m_changePassword;
    bool m_signedIn = false; // the last Login succeeded and closed the dialog
};
