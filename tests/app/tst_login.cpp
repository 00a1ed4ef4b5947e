/*
 * Qt Test cases that drive a ZudApp's login dialog, its change-password dialog and log-off over a
 * test database set up by AppFixture. Each test gets a new fixture and app from init and loses
 * them in cleanup. Tests fill the boxes, click or press keys, then check the session, the main
 * window's actions, the data module's flags and the messages the fixture records. Lambdas queued
 * on m_fixture->dialogs.steps receive the dialog that opens next and return its result. A
 * QSignalSpy on AppExit::terminating tells whether the program was made to end.
 */
#include "AppFixture.h"
#include "ChangePasswordDialog.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

// Each private slot is a test case; init and cleanup run around every one of them, and the _data
// slots feed rows to the case of the same name.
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
    void unconfirmedPasswordIsNeverTaken();
    void refusedPasswordChange();
    void escapeKeepsTheDialog();
    void databaseErrorWhileClosingKeepsTheDialog();
    void wrongLoginSelectsTheName();
    void logOffShowsNothingOfTheUserWhoLeft();
    void endingUnattendedLeavesTheOpenDialog_data();
    void endingUnattendedLeavesTheOpenDialog();

private:
    // Valid only between init and cleanup, since m_fixture is reset after each test.
    LoginDialog &login() { return *m_fixture->app->loginDialog; }
    std::unique_ptr<AppFixture> m_fixture;
};

void TestLogin::init()
{
    // The fixture comes first, then the app it holds, then the data module's db_1 is opened on the
    // fixture's test database so the app's queries see the test rows.
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->app = std::make_unique<ZudApp>();
    m_fixture->dm().db_1.open(m_fixture->db.settings());
}

void TestLogin::cleanup()
{
    // Dropping the fixture discards the app and the database, so no sign-in, message or table
    // change carries over to the next test.
    m_fixture.reset();
}

// Each row gives the credentials and the rights expected after sign-in. For example,
// "doctor"/"doc1" expects the unpost action enabled, postCF4 true and pfid 1, while "admin"
// expects only the users menu.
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
    // The login column compares regardless of case, as the hospital server's collation does.
    QTest::newRow("login typed in capitals") << "DOCTOR" << "doc1" << false << true << false << 1;
    QTest::newRow("login typed in mixed case") << "Pharma" << "rx1" << false << false << true << 0;
    QTest::newRow("pharmacy access") << "pharma" << "rx1" << false << false << true << 0;
    // Apostrophes in both boxes must still sign in; this user gets no rights and no pfid.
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
    // prepare readies the dialog before the boxes are filled.
    login().prepare();
    login().edit_username->setText(user);
    login().edit_password->setText(password);
    QTest::mouseClick(login().loginButton, Qt::LeftButton);

    QCOMPARE(login().result(), int(QDialog::Accepted));
    QVERIFY(m_fixture->messages.shown.isEmpty());
    const Session &session = m_fixture->app->session;
    // The ID is looked up with the login as typed, so the capital and mixed-case rows also depend
    // on the test database comparing LOGINNAME without regard to case.
    const qint64 id = m_fixture->db.scalar("SELECT ID FROM USERADMIN WHERE LOGINNAME = ?", {user}).toLongLong();
    const QString name = m_fixture->db.scalar("SELECT NAME FROM USERADMIN WHERE ID = ?", {id}).toString();
    QCOMPARE(session.userid, id);
    QCOMPARE(session.username, name);
    QCOMPARE(session.pfid, pfid);
    // The status bar shows the user's NAME from USERADMIN, not the login typed.
    QCOMPARE(m_fixture->main().statusUser->text(), "User : " + name);
    QCOMPARE(m_fixture->main().usersAction->isEnabled(), usersMenu);
    QCOMPARE(m_fixture->main().unpostAction->isEnabled(), unpost);
    // postCF4 follows the same right as the unpost action.
    QCOMPARE(m_fixture->dm().postCF4, unpost);
    QCOMPARE(m_fixture->dm().pharmacyLoc, pharmacy);
    QVERIFY(m_fixture->dm().isSignedIn());
    // tb_TempID holds the signed-in user's ID.
    QCOMPARE(m_fixture->dm().tb_TempID[u"ID"].asLargeInt(), id);
}

// Credentials that must all fail with the same message.
void TestLogin::failedSignInKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "doctor" << "DOC1";
    // The login matches regardless of case but the password does not, so "Doc1" fails even though
    // "DOCTOR" is accepted.
    QTest::newRow("login in another case, password in another case") << "DOCTOR" << "Doc1";
    QTest::newRow("removed user") << "gone" << "gone1";
    QTest::newRow("empty name") << "" << "";
    // The quotes fail like any wrong login and do not sign in.
    QTest::newRow("quote in the name cannot open the statement") << "' OR '1'='1" << "' OR '1'='1";
}

void TestLogin::failedSignInKeepsTheDialogOpen()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);
    login().prepare();
    // The result is set to Rejected first, so an Accepted result could only come from this click.
    login().setResult(QDialog::Rejected);
    login().edit_username->setText(user);
    login().edit_password->setText(password);
    QTest::mouseClick(login().loginButton, Qt::LeftButton);
    // Exactly one message, of the Information kind.
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Please try again. User Name and Password are case sensitive."});
    QCOMPARE(m_fixture->messages.shown[0].kind, MessageService::Kind::Information);
    QCOMPARE(login().result(), int(QDialog::Rejected));
    // A failed click does not end the program, unlike a failed close below.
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
    // reject() is closing the dialog; with valid boxes it signs in instead and the result becomes
    // Accepted.
    login().reject();
    QCOMPARE(login().result(), int(QDialog::Accepted));
    QCOMPARE(m_fixture->app->session.username, "DR. JOSE RIZAL");
    QCOMPARE(ending.count(), 0);

    // Wrong ones: the message, then the program ends.
    login().prepare();
    login().edit_username->setText("doctor");
    login().edit_password->setText("nope");
    // Closing with wrong boxes shows the same message and then ends the program: terminating is
    // emitted exactly once.
    login().reject();
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Please try again. User Name and Password are case sensitive."});
    QCOMPARE(login().result(), int(QDialog::Rejected));
    QCOMPARE(ending.count(), 1);
}

void TestLogin::physicianWithManyFeeRecordsSignsInOnce()
{
    // Three fee records for physician 1, one per admission, with JOBTITLEID and HOSPITALRECORDID
    // 1, 2 and 3.
    for (int admission = 1; admission <= 3; ++admission)
        m_fixture->db.insert("HIS_PFRECORD", {{"PHYSICIANSLISTID", 1}, {"DRNAME", "DR. JOSE RIZAL"}, {"JOBTITLEID", admission},
                                              {"HOSPITALRECORDID", admission}});
    // login() returns whether the credentials signed in.
    QVERIFY(login().login("doctor", "doc1"));
    // brw_User shows one row per fee record, yet tb_TempID receives one row and pfid stays 1: the
    // sign-in is not repeated per joined row.
    QCOMPARE(m_fixture->dm().brw_User.recordCount(), 3);
    QCOMPARE(m_fixture->dm().tb_TempID.recordCount(), 1);
    QCOMPARE(m_fixture->app->session.pfid, 1);
}

void TestLogin::keyboard()
{
    login().prepare();
    // The dialog is shown and must be the active window for the key events to reach the focused
    // box.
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
    // Both boxes take at most 10 characters and the password box hides what is typed.
    QCOMPARE(login().edit_username->maxLength(), 10);
    QCOMPARE(login().edit_password->maxLength(), 10);
    QCOMPARE(login().edit_password->echoMode(), QLineEdit::Password);
}

void TestLogin::changePassword()
{
    // A removed user cannot sign in but may change the password with F3.
    for (const auto &[user, oldPassword] : {std::pair{"gone", "gone1"}, {"doctor", "doc1"}}) {
        // Messages are cleared each pass so the comparison below sees only this pass.
        m_fixture->messages.clear();
        login().prepare();
        login().edit_username->setText(user);
        login().edit_password->setText(oldPassword);
        // The step fills both password boxes and clicks the change button. setText is not typing,
        // so a FocusOut is sent to the confirmation as leaving that box would send one.
        m_fixture->dialogs.steps << [](QDialog &dialog) {
            auto &change = static_cast<ChangePasswordDialog &>(dialog);
            change.newPasswordEdit->setText("n3w-pass");
            change.confirmPasswordEdit->setText("n3w-pass");
            QFocusEvent focusOut(QEvent::FocusOut);
            QCoreApplication::sendEvent(change.confirmPasswordEdit, &focusOut);
            QTest::mouseClick(change.changeButton, Qt::LeftButton);
            return dialog.result();
        };
        // F3 in the password box opens the change-password dialog for the user in the boxes.
        QTest::keyClick(login().edit_password, Qt::Key_F3);
        QCOMPARE(m_fixture->app->changePasswordDialog->windowTitle(), "Change your password");
        QCOMPARE(m_fixture->messages.texts(), QStringList{"You have successfully changed your password."});
        // The new password is read back from USERADMIN for the same login.
        QCOMPARE(m_fixture->db.scalar("SELECT LOGINPASSWORD FROM USERADMIN WHERE LOGINNAME = ?", {user}).toString(), "n3w-pass");
    }
    // The removed user still cannot sign in with the new password; its message is cleared before
    // the doctor signs in.
    QVERIFY(!login().login("gone", "n3w-pass"));
    m_fixture->messages.clear();
    QVERIFY(login().login("doctor", "n3w-pass"));
}

void TestLogin::changePasswordOfUnknownUser()
{
    login().prepare();
    login().edit_username->setText("doctor");
    login().edit_password->setText("wrong");
    // F3 with credentials that do not match refuses with a message and opens no dialog, here
    // pressed from the name box.
    QTest::keyClick(login().edit_username, Qt::Key_F3);
    QCOMPARE(m_fixture->messages.texts(), QStringList{"User and password not valid."});
    QVERIFY(m_fixture->dialogs.opened.isEmpty());
}

void TestLogin::confirmationMustMatch()
{
    // The change dialog is driven directly, without the login dialog.
    ChangePasswordDialog &change = *m_fixture->app->changePasswordDialog;
    const QString mismatch = "Confirm password does not match. Please enter again.";
    change.prepare();
    change.show();
    QVERIFY(QTest::qWaitForWindowActive(&change));
    // The button starts disabled while both boxes are empty.
    QVERIFY(!change.changeButton->isEnabled());
    change.newPasswordEdit->setFocus();
    QTest::keyClicks(change.newPasswordEdit, "secret1");
    QVERIFY(!change.changeButton->isEnabled());
    change.confirmPasswordEdit->setFocus();
    QVERIFY(m_fixture->messages.shown.isEmpty()); // only leaving the confirmation complains
    QTest::keyClicks(change.confirmPasswordEdit, "secret2");
    // Moving the focus out of the confirmation while it reads "secret2" against "secret1" raises
    // the mismatch message once.
    change.newPasswordEdit->setFocus();
    QCOMPARE(m_fixture->messages.texts(), QStringList{mismatch});
    QVERIFY(!change.changeButton->isEnabled());

    // Made equal, the button is enabled at once, without leaving the box.
    change.confirmPasswordEdit->setFocus();
    // Backspace removes the "2" and the "1" makes the confirmation read "secret1", equal to the
    // new password.
    QTest::keyClick(change.confirmPasswordEdit, Qt::Key_Backspace);
    QTest::keyClicks(change.confirmPasswordEdit, "1");
    QVERIFY(change.changeButton->isEnabled());
    QCOMPARE(change.newPasswordEdit->maxLength(), 10); // a longer password would never sign in

    // The focus leaving the dialog with a mismatch says nothing.
    QTest::keyClicks(change.confirmPasswordEdit, "9");
    QVERIFY(!change.changeButton->isEnabled());
    m_fixture->messages.clear();
    // Another window takes activation and gives it back; the focus leaving the window is not
    // leaving the box, so no message may appear.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    change.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&change));
    change.reject();
    QVERIFY(m_fixture->messages.shown.isEmpty());
}

// A new password is taken only as the confirmation repeats it at that moment.
void TestLogin::unconfirmedPasswordIsNeverTaken()
{
    login().prepare();
    login().edit_username->setText("doctor");
    login().edit_password->setText("doc1");
    m_fixture->dialogs.steps << [](QDialog &dialog) {
        auto &change = static_cast<ChangePasswordDialog &>(dialog);
        change.show();
        // If the dialog never becomes active the step returns Rejected, so the password check
        // below fails.
        if (!QTest::qWaitForWindowActive(&change))
            return int(QDialog::Rejected);
        change.newPasswordEdit->setFocus();
        QTest::keyClicks(change.newPasswordEdit, "first1");
        change.confirmPasswordEdit->setFocus();
        QTest::keyClicks(change.confirmPasswordEdit, "first1");
        // The new password changed, the box not left: the button (and so its Alt+C) takes nothing.
        change.newPasswordEdit->setFocus();
        change.newPasswordEdit->selectAll();
        QTest::keyClicks(change.newPasswordEdit, "other2");
        QTest::mouseClick(change.changeButton, Qt::LeftButton);
        // If the first click closed or accepted the dialog, the step returns Accepted and the old
        // "first1" would be stored, failing the check below.
        if (change.isHidden() || change.result() == QDialog::Accepted)
            return int(QDialog::Accepted); // taken: the fault
        // Confirmed as it now reads, the button takes it.
        change.confirmPasswordEdit->setFocus();
        change.confirmPasswordEdit->selectAll();
        QTest::keyClicks(change.confirmPasswordEdit, "other2");
        QTest::mouseClick(change.changeButton, Qt::LeftButton);
        return change.result();
    };
    QTest::keyClick(login().edit_password, Qt::Key_F3);
    // Only the password confirmed as it finally read, "other2", may be stored.
    QCOMPARE(m_fixture->db.scalar("SELECT LOGINPASSWORD FROM USERADMIN WHERE LOGINNAME = 'doctor'").toString(), "other2");
    QCOMPARE(m_fixture->messages.texts(), QStringList{"You have successfully changed your password."});
}

// The database refuses the new password: the user is told, nothing claims success or stays
// pending, and changing it again once the cause is gone writes it once.
void TestLogin::refusedPasswordChange()
{
    // changeTo signs the doctor in the boxes, queues a step that sets both boxes to the given
    // password and clicks change, then presses F3.
    const auto changeTo = [this](const QString &password) {
        login().prepare();
        login().edit_username->setText("doctor");
        login().edit_password->setText("doc1");
        m_fixture->dialogs.steps << [password](QDialog &dialog) {
            auto &change = static_cast<ChangePasswordDialog &>(dialog);
            change.newPasswordEdit->setText(password);
            change.confirmPasswordEdit->setText(password);
            QTest::mouseClick(change.changeButton, Qt::LeftButton);
            return dialog.result();
        };
        QTest::keyClick(login().edit_password, Qt::Key_F3);
    };
    QStringList updates;
    // The trace collects every UPDATE USERADMIN statement db_1 runs, to count writes later.
    m_fixture->dm().db_1.setTrace([&updates](const QString &sql, const QSqlQuery &) {
        if (sql.startsWith("UPDATE USERADMIN"))
            updates << sql;
    });
    // The test database refuses UPDATE on USERADMIN, so the change fails.
    m_fixture->db.refuseWrites("USERADMIN", {"UPDATE"});
    changeTo("n3w-pass");
    // Exactly one message, of the Error kind, whose text starts with the write-failure wording and
    // names the refusal for USERADMIN.
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    QCOMPARE(m_fixture->messages.shown[0].kind, MessageService::Kind::Error);
    const QString text = m_fixture->messages.shown[0].text;
    QVERIFY2(text.startsWith(m_fixture->db.failureStart(DbError::Action::Write)) && text.contains(TestDb::refusalText("USERADMIN")),
             qPrintable(text));
    QCOMPARE(m_fixture->db.scalar("SELECT LOGINPASSWORD FROM USERADMIN WHERE LOGINNAME = 'doctor'").toString(), "doc1");
    // The refused change must not stay pending in qry_User, or the next change would send it too.
    QVERIFY(!m_fixture->dm().qry_User.hasPendingUpdates());

    m_fixture->db.allowWrites("USERADMIN");
    m_fixture->messages.clear();
    updates.clear();
    changeTo("n3w-pass");
    QCOMPARE(m_fixture->messages.texts(), QStringList{"You have successfully changed your password."});
    // After writes are allowed again, a single UPDATE is run: the refused one is not replayed.
    QCOMPARE(updates.size(), 1);
    QCOMPARE(m_fixture->db.scalar("SELECT LOGINPASSWORD FROM USERADMIN WHERE LOGINNAME = 'doctor'").toString(), "n3w-pass");
}

void TestLogin::escapeKeepsTheDialog()
{
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);
    login().prepare();
    login().show();
    QVERIFY(QTest::qWaitForWindowActive(&login()));
    // Escape is pressed both in the name box and on the dialog itself; the dialog stays shown, the
    // program does not end and no message appears.
    QTest::keyClick(login().edit_username, Qt::Key_Escape);
    QTest::keyClick(&login(), Qt::Key_Escape);
    QVERIFY(login().isVisible());
    QCOMPARE(ending.count(), 0);
    QVERIFY(m_fixture->messages.shown.isEmpty());
    // Hidden so it is not left shown at the end of the test.
    login().hide();
}

void TestLogin::databaseErrorWhileClosingKeepsTheDialog()
{
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);
    login().prepare();
    login().setResult(QDialog::Rejected);
    login().edit_username->setText("doctor");
    login().edit_password->setText("doc1");
    // Renaming the table makes the sign-in lookup fail with a database error.
    m_fixture->db.exec("ALTER TABLE USERADMIN RENAME TO USERADMIN_MOVED");
    // Closing with valid boxes during the error shows one Error message, keeps the dialog Rejected
    // and neither signs in nor ends the program.
    login().reject();
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    QCOMPARE(m_fixture->messages.shown[0].kind, MessageService::Kind::Error);
    QCOMPARE(ending.count(), 0);
    QCOMPARE(login().result(), int(QDialog::Rejected));
    QVERIFY(!m_fixture->dm().isSignedIn());

    // With the table restored, closing again signs in.
    m_fixture->db.exec("ALTER TABLE USERADMIN_MOVED RENAME TO USERADMIN");
    login().reject(); // the database answers again: the boxes sign in
    QCOMPARE(login().result(), int(QDialog::Accepted));
    QCOMPARE(ending.count(), 0);
}

void TestLogin::wrongLoginSelectsTheName()
{
    login().prepare();
    login().show();
    QVERIFY(QTest::qWaitForWindowActive(&login()));
    QTest::keyClicks(login().edit_username, "doctor");
    QTest::keyClick(login().edit_username, Qt::Key_Return);
    QTest::keyClicks(login().edit_password, "wrong");
    QTest::keyClick(login().edit_password, Qt::Key_Return);
    // After a wrong sign-in the focus returns to the name box with the whole name selected.
    QVERIFY(login().edit_username->hasFocus());
    QCOMPARE(login().edit_username->selectedText(), "doctor");
    QTest::keyClicks(login().edit_username, "admin"); // typing replaces the name
    QCOMPARE(login().edit_username->text(), "admin");
    login().hide();
    // The message is checked after hiding the dialog; it is the same failed sign-in message.
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Please try again. User Name and Password are case sensitive."});
}

void TestLogin::logOffShowsNothingOfTheUserWhoLeft()
{
    // One inpatient admitted two days ago and not cancelled, so it appears in the inpatient list.
    const QDateTime now = QDateTime::currentDateTime();
    m_fixture->db.insert("HIS_HOSPITALRECORD", {{"LASTNAME", "SANTOS"}, {"FIRSTNAME", "MARIA"}, {"CANCELLED", "N"},
                                                {"DATETIMEADMITTED", now.addDays(-2)}});
    // The app is rebuilt so start signs in a new one that loads the patient just inserted.
    m_fixture->app.reset();
    m_fixture->start("doctor", "doc1");
    MainWindow &main = m_fixture->main();
    QCOMPARE(m_fixture->dm().brw_IpdList.recordCount(), 1);

    // These start at values the checks reject, so the test passes only if the step below runs and
    // records what the main window shows behind the login dialog.
    int rowsBehindLogin = -1;
    QString statusBehindLogin = "not shown";
    bool menusBehindLogin = true;
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        rowsBehindLogin = main.inpatientTable->model()->rowCount();
        statusBehindLogin = main.statusUser->text();
        menusBehindLogin = main.usersAction->isEnabled() || main.unpostAction->isEnabled() || main.checkDatabaseAction->isEnabled();
        // After recording, the step signs in as admin through the fixture's helper.
        return AppFixture::signIn("admin", "admin1")(dialog);
    };
    // Log off must empty the list, clear the status and disable the menus while the login dialog
    // waits.
    main.logOffAction->trigger();
    QCOMPARE(rowsBehindLogin, 0);
    QCOMPARE(statusBehindLogin, QString());
    QVERIFY(!menusBehindLogin);
    // The one who signs in gets the rights of their own and the list again.
    QCOMPARE(main.statusUser->text(), "User : ADMIN ONLY");
    QVERIFY(main.usersAction->isEnabled());
    QVERIFY(!main.unpostAction->isEnabled());
    QCOMPARE(main.inpatientTable->model()->rowCount(), 1);
}

void TestLogin::endingUnattendedLeavesTheOpenDialog_data()
{
    // One row with the database working, one with the USERADMIN table renamed away.
    QTest::addColumn<bool>("databaseAnswers");
    QTest::newRow("database answers") << true;
    QTest::newRow("database errs, as when closing keeps the dialog") << false;
}

// The workstation ends the program while the login dialog waits: the program ends at once, and
// neither the boxes' contents nor a database error keep it.
void TestLogin::endingUnattendedLeavesTheOpenDialog()
{
    QFETCH(bool, databaseAnswers);
    login().prepare();
    login().edit_username->setText("doctor");
    login().edit_password->setText("doc1");
    if (!databaseAnswers)
        m_fixture->db.exec("ALTER TABLE USERADMIN RENAME TO USERADMIN_MOVED");
    int dialogResult = -1;
    // The outer timer runs once the event loop starts and opens the dialog with exec(); the inner
    // timer, queued just before, fires inside the dialog's own loop and ends the program
    // unattended.
    QTimer::singleShot(0, &login(), [&] {
        QTimer::singleShot(0, &login(), [] { AppExit::endUnattended(); });
        dialogResult = login().exec();
    });
    // A watchdog ends the loop with 1 after ten seconds if the dialog is still waiting.
    QTimer::singleShot(10000, &login(), [] { QCoreApplication::exit(1); }); // the fault: still waiting
    // The loop must return 0, meaning the unattended end, not the watchdog, stopped it.
    QCOMPARE(QCoreApplication::exec(), 0);
    // The dialog's exec returns Rejected, nobody is signed in, and no message appears even when
    // the database errs.
    QCOMPARE(dialogResult, int(QDialog::Rejected));
    QVERIFY(!m_fixture->dm().isSignedIn());
    QVERIFY(m_fixture->messages.shown.isEmpty());
}

// QTEST_MAIN supplies main, creating the application object and running every test slot.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
