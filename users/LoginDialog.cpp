/*
 * Runs the sign-in. The data module's findUser checks the typed name and password; on success the
 * sign-in is recorded, the brw_User row goes to Session::signIn, and the dialog accepts.
 * m_signedIn links login and done: done lets the dialog close normally only after a successful
 * login. Otherwise done checks the boxes itself and ends the program when they fail. prepare must
 * run before each showing to clear that flag and the boxes, and F3 in either box runs the password
 * change through the ChangePasswordDialog passed in.
 */
#include "LoginDialog.h"

#include "AppExit.h"
#include "DialogRunner.h"
#include "Guard.h"
#include "Session.h"
#include "Tdm_1.h"
#include "ChangePasswordDialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// The login columns hold 10 characters.
constexpr int loginLength = 10;
} // namespace

LoginDialog::LoginDialog(Tdm_1 &dm, Session &session, ChangePasswordDialog &changePassword, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session), m_changePassword(changePassword)
{
    setObjectName(QStringLiteral("loginDialog"));
    changePasswordHint = new QLabel(QStringLiteral("Press [F3] to change your current password."), this);
    userNameLabel = new QLabel(QStringLiteral("User name"), this);
    edit_username = new QLineEdit(this);
    edit_username->setObjectName(QStringLiteral("edit_username"));
    passwordLabel = new QLabel(QStringLiteral("Password"), this);
    edit_password = new QLineEdit(this);
    edit_password->setObjectName(QStringLiteral("edit_password"));
    edit_password->setEchoMode(QLineEdit::Password);
    for (QLineEdit *box : {edit_username, edit_password}) {
        // Both boxes are capped at the column width and filtered, so eventFilter handles Enter, F3
        // and focus-in on them.
        box->setMaxLength(loginLength);
        box->installEventFilter(this);
    }
    loginButton = new QPushButton(QStringLiteral("&Login"), this);
    loginButton->setObjectName(QStringLiteral("loginButton"));
    // Without auto-default, Enter never presses the button; eventFilter and keyPressEvent send
    // Enter to logIn instead.
    loginButton->setAutoDefault(false);
    versionLabel = new QLabel(QStringLiteral("Zudmarin CF4 Template v1.0.1"), this);

    auto *layout = new QGridLayout(this);
    layout->addWidget(changePasswordHint, 0, 0, 1, 2);
    layout->addWidget(userNameLabel, 1, 0);
    layout->addWidget(edit_username, 1, 1);
    layout->addWidget(passwordLabel, 2, 0);
    layout->addWidget(edit_password, 2, 1);
    layout->addWidget(loginButton, 3, 1);
    layout->addWidget(versionLabel, 4, 1, Qt::AlignRight);
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));

    connect(loginButton, &QPushButton::clicked, this, guard([this] { logIn(); }));
}

bool LoginDialog::login(const QString &name, const QString &password)
{
    if (!m_dm.findUser(name, password)) {
        Messages::information(QStringLiteral("Please try again. User Name and Password are case sensitive."));
        // Selected, so that the name typed next replaces it.
        edit_username->setFocus();
        edit_username->selectAll();
        return false;
    }
    m_dm.recordSignIn();
    const Dataset &user = m_dm.brw_User;
    m_session.signIn(user[u"NAME"].asString(), user[u"ID"].asInteger(), user[u"PFID"].asInteger(),
                     user[u"ADMINISTRATOR"].isY(), m_dm.postCF4, m_dm.pharmacyLoc);
    // This is set before accept, so the done that accept calls sees a signed-in user and closes
    // the dialog normally.
    m_signedIn = true;
    accept();
    return true;
}

void LoginDialog::logIn()
{
    login(edit_username->text(), edit_password->text());
}

void LoginDialog::done(int result)
{
    // However the dialog closes, only a valid sign-in lets the program go on; a database that
    // could not say (its error shown) leaves the dialog open for another try.
    if (!m_signedIn) {
        bool valid = false;
        // Closing by the close box, for example, calls done(Rejected) with m_signedIn false, so
        // login runs. A valid pair sets the flag, and accept re-enters done, which closes the
        // dialog. A wrong pair shows its message; the dialog is then rejected and
        // AppExit::terminate ends the program.
        if (!guarded([&] { valid = login(edit_username->text(), edit_password->text()); }))
            return;
        if (!valid) {
            QDialog::done(Rejected);
            AppExit::terminate();
        }
        return; // a valid Login closed the dialog itself
    }
    QDialog::done(result);
}

void LoginDialog::prepare()
{
    m_signedIn = false;
    edit_username->clear();
    edit_password->clear();
    edit_username->setFocus();
}

void LoginDialog::changePassword()
{
    // The typed name and password must identify a user before the change dialog opens.
    if (!m_dm.findUserForPasswordChange(edit_username->text(), edit_password->text())) {
        Messages::information(QStringLiteral("User and password not valid."));
        return;
    }
    m_changePassword.prepare();
    // The password changes only when the change dialog is accepted, and its button is enabled just
    // while both boxes match.
    if (execDialog(m_changePassword) != QDialog::Accepted)
        return;
    m_dm.changePassword(m_changePassword.newPassword());
    Messages::information(QStringLiteral("You have successfully changed your password."));
}

void LoginDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Raised and activated so that the dialog comes in front of other windows when shown.
    raise();
    activateWindow();
    edit_username->setFocus();
}

bool LoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F3) {
            guarded([this] { changePassword(); });
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edit_username)
                edit_password->setFocus();
            else
                guarded([this] { logIn(); });
            // The key is consumed, so neither the box nor the dialog also acts on it.
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        auto *box = static_cast<QLineEdit *>(watched);
        // A zero timer defers the selection until the focus change itself has been handled.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void LoginDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter on the dialog itself signs in (a dialog would otherwise press its default button).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        guarded([this] { logIn(); });
        return;
    }
    // Esc does nothing: closing the dialog without a sign-in ends the program, which a key
    // pressed by habit (after Log off, say) must not do.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
