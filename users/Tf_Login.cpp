/*
 * Signs a user in from a name and a password typed into two boxes. login asks the data module's
 * findUser; on a match it records the sign-in and passes brw_User's name, ID, PFID and
 * administrator flag, with the module's postCF4 and pharmacyLoc, to Session::signIn. It then sets
 * m_signedIn and accepts. done reads m_signedIn to decide whether the close may go through or the
 * boxes must be checked again, calling AppExit::terminate when they fail; prepare clears the flag
 * and the boxes before each showing. F3 in a box opens the Tf_ChangePassword dialog it was given,
 * once the typed pair is checked.
 */
#include "Tf_Login.h"

#include "AppExit.h"
#include "DialogRunner.h"
#include "Guard.h"
#include "Session.h"
#include "Tdm_1.h"
#include "Tf_ChangePassword.h"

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

Tf_Login::Tf_Login(Tdm_1 &dm, Session &session, Tf_ChangePassword &changePassword, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session), m_changePassword(changePassword)
{
    setObjectName(QStringLiteral("f_Login"));
    Label4 = new QLabel(QStringLiteral("Press [F3] to change your current password."), this);
    Label1 = new QLabel(QStringLiteral("User name"), this);
    edit_username = new QLineEdit(this);
    edit_username->setObjectName(QStringLiteral("edit_username"));
    Label2 = new QLabel(QStringLiteral("Password"), this);
    edit_password = new QLineEdit(this);
    edit_password->setObjectName(QStringLiteral("edit_password"));
    edit_password->setEchoMode(QLineEdit::Password);
    for (QLineEdit *box : {edit_username, edit_password}) {
        box->setMaxLength(loginLength);
        // The filter handles Enter, F3 and focus-in for both boxes; the static_cast in eventFilter
        // relies on its being installed on line edits only.
        box->installEventFilter(this);
    }
    cxButtonSave = new QPushButton(QStringLiteral("&Login"), this);
    cxButtonSave->setObjectName(QStringLiteral("cxButtonSave"));
    // Not auto-default, so Enter never clicks it; the key handlers call loginClick themselves.
    cxButtonSave->setAutoDefault(false);
    Label3 = new QLabel(QStringLiteral("Zudmarin CF4 Template v1.0.1"), this);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label4, 0, 0, 1, 2);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(edit_username, 1, 1);
    layout->addWidget(Label2, 2, 0);
    layout->addWidget(edit_password, 2, 1);
    layout->addWidget(cxButtonSave, 3, 1);
    layout->addWidget(Label3, 4, 1, Qt::AlignRight);
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));

    connect(cxButtonSave, &QPushButton::clicked, this, guard([this] { loginClick(); }));
}

bool Tf_Login::login(const QString &name, const QString &password)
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
    // This is set before accept, because accept calls done, which must find the sign-in already
    // made.
    m_signedIn = true;
    accept();
    return true;
}

void Tf_Login::loginClick()
{
    login(edit_username->text(), edit_password->text());
}

void Tf_Login::done(int result)
{
    // However the dialog closes, only a valid sign-in lets the program go on; a database that
    // could not say (its error shown) leaves the dialog open for another try.
    if (!m_signedIn) {
        bool valid = false;
        // When guarded returns false the check did not finish, and the dialog stays open. When it
        // finished with a wrong pair, done(Rejected) closes the dialog and the program ends. A
        // right pair has already closed the dialog through accept.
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

void Tf_Login::prepare()
{
    m_signedIn = false;
    edit_username->clear();
    edit_password->clear();
    edit_username->setFocus();
}

void Tf_Login::changePassword()
{
    // Checked first, so the change dialog opens only for a user whose current password was typed
    // correctly.
    if (!m_dm.findUserForPasswordChange(edit_username->text(), edit_password->text())) {
        Messages::information(QStringLiteral("User and password not valid."));
        return;
    }
    m_changePassword.prepare();
    // Any result but Accepted, such as closing the change dialog, leaves the password unchanged.
    if (execDialog(m_changePassword) != QDialog::Accepted)
        return;
    m_dm.changePassword(m_changePassword.newPassword());
    Messages::information(QStringLiteral("You have successfully changed your password."));
}

void Tf_Login::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
    // Focus goes to the name box on every showing, after the window is raised and activated.
    edit_username->setFocus();
}

bool Tf_Login::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F3) {
            guarded([this] { changePassword(); });
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the name box moves on to the password; in the password box it signs in.
            if (watched == edit_username)
                edit_password->setFocus();
            else
                guarded([this] { loginClick(); });
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        auto *box = static_cast<QLineEdit *>(watched);
        // Queued on the box with a zero delay, so the whole text is selected after focus has
        // arrived; the call is dropped if the box no longer exists.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void Tf_Login::keyPressEvent(QKeyEvent *event)
{
    // Enter on the dialog itself signs in (a dialog would otherwise press its default button).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        guarded([this] { loginClick(); });
        return;
    }
    // Esc does nothing: closing the dialog without a sign-in ends the program, which a key
    // pressed by habit (after Log off, say) must not do.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
