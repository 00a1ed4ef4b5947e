#include "AppFixture.h"
#include "Tf_ChangePassword.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void signInSetsTheFactsAndRights_data();
    void signInSetsTheFactsAndRights();
    void failedSignInKeepsTheDialogOpen_data();
    void failedSignInKeepsTheDialogOpen();
    void closingTheDialogChecksTheBoxes();
    void physicianWithManyFeeRecordsSignsInOnce();
    void keyboard();
    void changePassword();
    void changePasswordOfUnknownUser();
    void confirmationMustMatch();
    void logOffSignsInAnotherUserAndKeepsTheList();

private:
    Tf_Login &login() { return *m_fixture->app->f_Login; }
    std::unique_ptr<AppFixture> m_fixture;
};

void TestLogin::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->app = std::make_unique<ZudApp>();
    m_fixture->dm().db_1.open(m_fixture->db.settings());
}

void TestLogin::cleanup()
{
    m_fixture.reset();
}

void TestLogin::signInSetsTheFactsAndRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("usersMenu");
    QTest::addColumn<bool>("unpost");
    QTest::addColumn<bool>("pharmacy");
    QTest::addColumn<int>("pfid");
    QTest::newRow("administrator only") << "admin" << "admin1" << true << false << false << 0;
    QTest::newRow("physician with the posting right") << "doctor" << "doc1" << false << true << false << 1;
    QTest::newRow("pharmacy access") << "pharma" << "rx1" << false << false << true << 0;
    QTest::newRow("apostrophes in name and password") << "o'hara" << "it's" << false << false << false << 0;
}

void TestLogin::signInSetsTheFactsAndRights()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, usersMenu);
    QFETCH(bool, unpost);
    QFETCH(bool, pharmacy);
    QFETCH(int, pfid);
    login().prepare();
    login().edit_username->setText(user);
    login().edit_password->setText(password);
    QTest::mouseClick(login().cxButtonSave, Qt::LeftButton);

    QCOMPARE(login().result(), int(QDialog::Accepted));
    QVERIFY(m_fixture->messages.shown.isEmpty());
    const Session &session = m_fixture->app->session;
    const qint64 id = m_fixture->db.scalar("SELECT ID FROM USERADMIN WHERE LOGINNAME = ?", {user}).toLongLong();
    const QString name = m_fixture->db.scalar("SELECT NAME FROM USERADMIN WHERE ID = ?", {id}).toString();
    QCOMPARE(session.userid, id);
    QCOMPARE(session.username, name);
    QCOMPARE(session.pfid, pfid);
    QCOMPARE(m_fixture->main().statusUser->text(), "User : " + name);
    QCOMPARE(m_fixture->main().Users1->isEnabled(), usersMenu);
    QCOMPARE(m_fixture->main().Unpost->isEnabled(), unpost);
    QCOMPARE(m_fixture->dm().postCF4, unpost);
    QCOMPARE(m_fixture->dm().pharmacyLoc, pharmacy);
    QVERIFY(m_fixture->dm().isSignedIn());
    QCOMPARE(m_fixture->dm().tb_TempID[u"ID"].asLargeInt(), id);
}

void TestLogin::failedSignInKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "doctor" << "DOC1";
    QTest::newRow("removed user") << "gone" << "gone1";
    QTest::newRow("empty name") << "" << "";
    QTest::newRow("quote in the name cannot open the statement") << "' OR '1'='1" << "' OR '1'='1";
}

void TestLogin::failedSignInKeepsTheDialogOpen()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);
    login().prepare();
    login().setResult(QDialog::Rejected);
    login().edit_username->setText(user);
    login().edit_password->setText(password);
    QTest::mouseClick(login().cxButtonSave, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Please try again. User Name and Password are case sensitive."});
    QCOMPARE(m_fixture->messages.shown[0].kind, MessageService::Kind::Information);
    QCOMPARE(login().result(), int(QDialog::Rejected));
    QCOMPARE(ending.count(), 0);
    QVERIFY(!m_fixture->dm().isSignedIn());
}

void TestLogin::closingTheDialogChecksTheBoxes()
{
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);
    // Valid credentials in the boxes: closing signs in.
    login().prepare();
    login().edit_username->setText("doctor");
    login().edit_password->setText("doc1");
    login().reject();
    QCOMPARE(login().result(), int(QDialog::Accepted));
    QCOMPARE(m_fixture->app->session.username, "DR. JOSE RIZAL");
    QCOMPARE(ending.count(), 0);

    // Wrong ones: the message, then the program ends.
    login().prepare();
    login().edit_username->setText("doctor");
    login().edit_password->setText("nope");
    login().reject();
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Please try again. User Name and Password are case sensitive."});
    QCOMPARE(login().result(), int(QDialog::Rejected));
    QCOMPARE(ending.count(), 1);
}

void TestLogin::physicianWithManyFeeRecordsSignsInOnce()
{
    for (int admission = 1; admission <= 3; ++admission)
        m_fixture->db.insert("HIS_PFRECORD", {{"PHYSICIANSLISTID", 1}, {"DRNAME", "DR. JOSE RIZAL"}, {"JOBTITLEID", admission},
                                              {"HOSPITALRECORDID", admission}});
    QVERIFY(login().login("doctor", "doc1"));
    QCOMPARE(m_fixture->dm().brw_User.recordCount(), 3);
    QCOMPARE(m_fixture->dm().tb_TempID.recordCount(), 1);
    QCOMPARE(m_fixture->app->session.pfid, 1);
}

void TestLogin::keyboard()
{
    login().prepare();
    login().show();
    QVERIFY(QTest::qWaitForWindowActive(&login()));
    login().edit_username->setFocus();
    QTest::keyClicks(login().edit_username, "doctor");
    QTest::keyClick(login().edit_username, Qt::Key_Return);
    QVERIFY(login().edit_password->hasFocus()); // Enter moves on, it does not sign in yet
    QVERIFY(!m_fixture->dm().isSignedIn());
    QTest::keyClicks(login().edit_password, "doc1");
    QTest::keyClick(login().edit_password, Qt::Key_Return);
    QVERIFY(m_fixture->dm().isSignedIn());
    QVERIFY(!login().isVisible());
    QCOMPARE(login().edit_username->maxLength(), 10);
    QCOMPARE(login().edit_password->maxLength(), 10);
    QCOMPARE(login().edit_password->echoMode(), QLineEdit::Password);
}

void TestLogin::changePassword()
{
    // A removed user cannot sign in but may change the password with F3.
    for (const auto &[user, oldPassword] : {std::pair{"gone", "gone1"}, {"doctor", "doc1"}}) {
        m_fixture->messages.clear();
        login().prepare();
        login().edit_username->setText(user);
        login().edit_password->setText(oldPassword);
        m_fixture->dialogs.steps << [](QDialog &dialog) {
            auto &change = static_cast<Tf_ChangePassword &>(dialog);
            change.cxTextEdit1->setText("n3w-pass");
            change.cxTextEdit2->setText("n3w-pass");
            QCoreApplication::sendEvent(change.cxTextEdit2, new QFocusEvent(QEvent::FocusOut));
            QTest::mouseClick(change.cxButton1, Qt::LeftButton);
            return dialog.result();
        };
        QTest::keyClick(login().edit_password, Qt::Key_F3);
        QCOMPARE(m_fixture->app->f_ChangePassword->windowTitle(), "Change your password");
        QCOMPARE(m_fixture->messages.texts(), QStringList{"You have successfully changed your password."});
        QCOMPARE(m_fixture->db.scalar("SELECT LOGINPASSWORD FROM USERADMIN WHERE LOGINNAME = ?", {user}).toString(), "n3w-pass");
    }
    QVERIFY(!login().login("gone", "n3w-pass"));
    m_fixture->messages.clear();
    QVERIFY(login().login("doctor", "n3w-pass"));
}

void TestLogin::changePasswordOfUnknownUser()
{
    login().prepare();
    login().edit_username->setText("doctor");
    login().edit_password->setText("wrong");
    QTest::keyClick(login().edit_username, Qt::Key_F3);
    QCOMPARE(m_fixture->messages.texts(), QStringList{"User and password not valid."});
    QVERIFY(m_fixture->dialogs.opened.isEmpty());
}

void TestLogin::confirmationMustMatch()
{
    Tf_ChangePassword &change = *m_fixture->app->f_ChangePassword;
    const auto leave = [](QWidget *box) { QCoreApplication::sendEvent(box, new QFocusEvent(QEvent::FocusOut)); };
    change.prepare();
    QVERIFY(!change.cxButton1->isEnabled());
    change.cxTextEdit1->setText("secret1");
    leave(change.cxTextEdit1);
    QVERIFY(m_fixture->messages.shown.isEmpty()); // only leaving the confirmation complains
    change.cxTextEdit2->setText("secret2");
    leave(change.cxTextEdit2);
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Confirm password does not match. Please enter again."});
    QVERIFY(!change.cxButton1->isEnabled());
    change.cxTextEdit2->setText("secret1");
    leave(change.cxTextEdit2);
    QVERIFY(change.cxButton1->isEnabled());
    QCOMPARE(change.cxTextEdit1->maxLength(), 10); // a longer password would never sign in
}

void TestLogin::logOffSignsInAnotherUserAndKeepsTheList()
{
    m_fixture->app.reset();
    m_fixture->start("doctor", "doc1");
    const quint64 statements = m_fixture->dm().db_1.statementCount();
    m_fixture->dialogs.steps << AppFixture::signIn("admin", "admin1");
    m_fixture->main().Logoff1->trigger();
    QCOMPARE(m_fixture->main().statusUser->text(), "User : ADMIN ONLY");
    QVERIFY(m_fixture->main().Users1->isEnabled());
    QVERIFY(!m_fixture->main().Unpost->isEnabled());
    // The sign-in and the look-up of holds this workstation left behind; no new search.
    QCOMPARE(m_fixture->dm().db_1.statementCount(), statements + 2);
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
