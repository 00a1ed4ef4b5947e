/*
 * Drives the users window as the signed-in administrator: adding and editing users through the
 * credentials dialog, searching, leaving the dialog every way, refusals that bring the dialog
 * back, input length limits, password visibility and closing the window. init builds a fresh
 * AppFixture for each test and cleanup destroys it, so database changes never reach the next test.
 * No user runs the dialogs: each test queues steps on the fixture's scripted dialogs, consumed in
 * order as dialogs open, and each step returns the dialog's result. Outcomes are read from the
 * USERADMIN table through stored and from the grid's model through gridNames.
 */
#include "AppFixture.h"
#include "ClosePaths.h"
#include "DatasetGrid.h"
#include "Icons.h"
#include "InputFilter.h"
#include "SpanBar.h"
#include "ChangePasswordDialog.h"
#include "CredentialsDialog.h"
#include "UsersWindow.h"
#include "Typing.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QToolButton>

using Kind = MessageService::Kind;

namespace {

// What the credentials dialog is given, field by field; an empty text leaves a box as it is.
struct Credentials {
    // An empty text skips that box, so fill({}) saves the dialog with its loaded values unchanged.
    QString login, password, name;
    int physician = -1; // index in the physician list; -1 leaves it
    // true clicks the box once, toggling it; false leaves it as loaded.
    bool pharmacy = false, posting = false;
};

// QIcon has no content comparison, so icons are compared as rendered 16 by 16 images.
QImage imageOf(const QVariant &icon)
{
    return icon.value<QIcon>().pixmap(16, 16).toImage();
}

} // namespace

class TestUsers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addedUser_data();
    void addedUser();
    void editStampsTheUpdate();
    void searchFindsNamesContainingTheText_data();
    void searchFindsNamesContainingTheText();
    void leavingTheCredentialsLeavesTheRow_data();
    void leavingTheCredentialsLeavesTheRow();
    void refusedCredentialsComeBack_data();
    void refusedCredentialsComeBack();
    void refusedWriteKeepsWhatWasTyped();
    void boxesHoldTheirColumnsWidth_data();
    void boxesHoldTheirColumnsWidth();
    void passwordShownOnlyWithTheSwitch();
    void passwordChangeElsewhereLeavesTheGrid();
    void everyWayOutHidesTheWindow_data();
    void everyWayOutHidesTheWindow();

private:
    // Signs in as the administrator and opens the users window.
    void openUsers();
    UsersWindow &window() { return *m_fixture->app->usersWindow; }
    // A dialog step that fills the credentials as typed and presses Save.
    static ScriptedDialogs::Step fill(const Credentials &credentials);
    static ScriptedDialogs::Step cancel()
    {
        // Leaves the credentials dialog by its close button and returns whatever leave reports.
        return [](QDialog &dialog) { return leave(dialog, ClosePath::Button, static_cast<CredentialsDialog &>(dialog).closeButton); };
    }
    QStringList gridNames();
    QVariant stored(const QString &column, const QString &login)
    {
        // The column name is put into the SQL text while the login is bound as a parameter; only
        // test code supplies the column.
        return m_fixture->db.scalar(QString("SELECT %1 FROM USERADMIN WHERE LOGINNAME = ?").arg(column), {login});
    }
    int userCount() { return m_fixture->db.scalar("SELECT COUNT(*) FROM USERADMIN").toInt(); }
    void selectUser(const QString &name);

    // Recreated by init for every test and destroyed by cleanup.
    std::unique_ptr<AppFixture> m_fixture;
};

void TestUsers::init()
{
    m_fixture = std::make_unique<AppFixture>();
    // A cancelled physician with ID 2, so addedUser can check that only the one active physician
    // is offered.
    m_fixture->db.insert("HIS_PHYSICIANSLIST", {{"ID", 2}, {"NAME", "DR. REMOVED"}, {"CANCELLED", "Y"}});
}

void TestUsers::cleanup()
{
    m_fixture.reset();
}

void TestUsers::openUsers()
{
    m_fixture->start("admin", "admin1");
    // The users window is reached through the main window's action, which must be enabled for the
    // administrator.
    QVERIFY(m_fixture->main().usersAction->isEnabled());
    m_fixture->main().usersAction->trigger();
    QVERIFY(window().isVisible());
    QCOMPARE(window().windowTitle(), "Users");
}

ScriptedDialogs::Step TestUsers::fill(const Credentials &credentials)
{
    // credentials is captured by value because the step runs long after fill returns.
    return [credentials](QDialog &dialog) {
        auto &box = static_cast<CredentialsDialog &>(dialog);
        // Shown so typed keys and clicks reach laid-out widgets.
        box.show();
        for (const auto &[edit, text] : {std::pair{box.userNameEdit, credentials.login}, {box.passwordEdit, credentials.password},
                                         {box.nameEdit, credentials.name}}) {
            if (text.isEmpty())
                continue;
            // selectAll then keyClicks replaces the loaded text as if typed, so the boxes' input
            // filters and limits apply.
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        if (credentials.physician >= 0)
            box.physicianBox->setCurrentIndex(credentials.physician);
        if (credentials.pharmacy)
            QTest::mouseClick(box.pharmacyAccessBox, Qt::LeftButton, {}, QPoint(4, box.pharmacyAccessBox->height() / 2));
        if (credentials.posting)
            QTest::mouseClick(box.postRecordBox, Qt::LeftButton, {}, QPoint(4, box.postRecordBox->height() / 2));
        QTest::mouseClick(box.saveButton, Qt::LeftButton);
        // The result tells the scripted dialogs whether this showing ended with the save accepted.
        return dialog.result();
    };
}

QStringList TestUsers::gridNames()
{
    QAbstractItemModel *model = window().usersTable->model();
    QStringList names;
    // Column 1 of the grid model holds the user's name.
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 1).data().toString();
    return names;
}

void TestUsers::selectUser(const QString &name)
{
    // Fails with the missing name printed when the grid does not list it.
    const int row = gridNames().indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    QTableView *view = window().usersTable;
    view->selectRow(row);
    // The dataset's current record must follow the view's selection, since Edit works on that
    // record.
    QCOMPARE(m_fixture->dm().qry_Users[u"NAME"].asString(), name);
}

void TestUsers::addedUser_data()
{
    QTest::addColumn<int>("physician");
    QTest::addColumn<bool>("doctor");
    // -1 leaves the physician box empty; 0 picks the one active physician.
    QTest::newRow("without a physician") << -1 << false;
    QTest::newRow("with a physician") << 0 << true;
}

void TestUsers::addedUser()
{
    QFETCH(int, physician);
    QFETCH(bool, doctor);
    openUsers();
    QCOMPARE(gridNames(), QStringList({"ADMIN ONLY", "DR. JOSE RIZAL", "PHARMACY STAFF", "QUOTED NAME"}));
    // The footer's first cell counts the rows listed.
    QCOMPARE(window().grid->footer()->textAt(0), "4");
    // Only active physicians are offered.
    QComboBox *physicians = m_fixture->app->credentialsDialog->physicianBox;
    QCOMPARE(physicians->count(), 1);
    QCOMPARE(physicians->itemText(0), "DR. JOSE RIZAL");

    // Lower-case input, the row's physician, and both check boxes ticked.
    Credentials typed{"juan", "Secret1", "juan dela cruz", physician, true, true};
    m_fixture->dialogs.steps << fill(typed);
    QTest::mouseClick(window().addButton, Qt::LeftButton);

    QVERIFY(m_fixture->messages.shown.isEmpty());
    QCOMPARE(stored("NAME", "JUAN").toString(), "JUAN DELA CRUZ"); // typed in lower case, stored in capitals
    QCOMPARE(stored("LOGINPASSWORD", "JUAN").toString(), "Secret1");
    // A null PFID converts to 0, so the two checks together pin it as null without a physician and
    // 1 with one.
    QCOMPARE(stored("PFID", "JUAN").isNull(), !doctor);
    QCOMPARE(stored("PFID", "JUAN").toInt(), doctor ? 1 : 0);
    QCOMPARE(stored("PHARMACYACCESS", "JUAN").toString(), "Y");
    QCOMPARE(stored("UNPOSTZUD", "JUAN").toString(), "Y");
    QCOMPARE(stored("CANCELLED", "JUAN").toString(), "N");
    QCOMPARE(stored("CREATEDBY", "JUAN").toInt(), m_fixture->app->session.userid);
    QVERIFY(stored("CREATEDDATETIME", "JUAN").toDateTime().isValid());
    // A new user has no update stamp.
    QVERIFY(stored("UPDATEDBY", "JUAN").isNull());

    // The grid lists the new user, selected, with its icons.
    QCOMPARE(window().grid->footer()->textAt(0), "5");
    QCOMPARE(m_fixture->dm().qry_Users[u"LOGINNAME"].asString(), "JUAN");
    QCOMPARE(m_fixture->dm().qry_Users[u"ISDOCTOR"].value().toBool(), doctor);
    QAbstractItemModel *model = window().usersTable->model();
    const int row = gridNames().indexOf("JUAN DELA CRUZ");
    // Column 2 shows the doctor flag as an icon only, with no text; column 3 shows the ticked
    // pharmacy access.
    QCOMPARE(imageOf(model->index(row, 2).data(Qt::DecorationRole)), imageOf(Icons::answer(doctor)));
    QCOMPARE(imageOf(model->index(row, 3).data(Qt::DecorationRole)), imageOf(Icons::answer(true)));
    QVERIFY(model->index(row, 2).data().toString().isEmpty());
}

void TestUsers::editStampsTheUpdate()
{
    openUsers();
    // Kept to prove editing leaves the creation stamp as it was.
    const QVariant created = stored("CREATEDBY", "pharma");
    selectUser("PHARMACY STAFF");
    // Only name and physician change; the empty password text leaves the stored one, checked
    // below.
    Credentials changed;
    changed.name = "PHARMACY HEAD";
    changed.physician = 0;
    m_fixture->dialogs.steps << fill(changed);
    QTest::mouseClick(window().editButton, Qt::LeftButton);
    QCOMPARE(stored("NAME", "pharma").toString(), "PHARMACY HEAD");
    QCOMPARE(stored("PFID", "pharma").toInt(), 1);
    QCOMPARE(stored("UPDATEDBY", "pharma").toInt(), m_fixture->app->session.userid);
    QVERIFY(stored("UPDATEDDATETIME", "pharma").toDateTime().isValid());
    QCOMPARE(stored("CREATEDBY", "pharma"), created);
    QCOMPARE(stored("LOGINPASSWORD", "pharma").toString(), "rx1");
    QCOMPARE(m_fixture->dm().qry_Users[u"NAME"].asString(), "PHARMACY HEAD");
}

void TestUsers::searchFindsNamesContainingTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // Matching is on any part of the name, as the letters inside a longer word show.
    QTest::newRow("letters inside a name") << "ACY" << QStringList{"PHARMACY STAFF"};
    QTest::newRow("in several names") << "O" << QStringList({"ADMIN ONLY", "DR. JOSE RIZAL", "QUOTED NAME"});
    // Cancelled users never appear, even when the text matches them.
    QTest::newRow("removed users are not listed") << "REMOVED" << QStringList();
    QTest::newRow("empty lists every active user")
        << "" << QStringList({"ADMIN ONLY", "DR. JOSE RIZAL", "PHARMACY STAFF", "QUOTED NAME"});
    // The underscore acts as a single-character wildcard, standing for the I.
    QTest::newRow("underscore matches one character") << "R_Z" << QStringList{"DR. JOSE RIZAL"};
    // A quoted condition is matched as plain text: it finds nobody and shows no error.
    QTest::newRow("a quote is only a character") << "' OR '1'='1" << QStringList();
}

void TestUsers::searchFindsNamesContainingTheText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    openUsers();
    window().searchEdit->setText(text);
    // Return in the search box runs the search.
    QTest::keyClick(window().searchEdit, Qt::Key_Return);
    QVERIFY(m_fixture->messages.shown.isEmpty());
    QCOMPARE(gridNames(), names);
    QCOMPARE(window().grid->footer()->textAt(0), QString::number(names.size()));
    // The search button does the same.
    window().searchEdit->setText("RIZAL");
    // The search button is an action on the edit, found by its object name.
    window().searchEdit->findChild<QAction *>("searchButton")->trigger();
    QCOMPARE(gridNames(), QStringList{"DR. JOSE RIZAL"});
}

void TestUsers::leavingTheCredentialsLeavesTheRow_data()
{
    // One row per ClosePath, the same rows everyWayOutHidesTheWindow uses.
    addClosePaths();
}

void TestUsers::leavingTheCredentialsLeavesTheRow()
{
    QFETCH(ClosePath, path);
    openUsers();
    selectUser("DR. JOSE RIZAL");
    // Changes name, pharmacy access and physician, then leaves by the row's path; none of it may
    // be stored.
    m_fixture->dialogs.steps << [path](QDialog &dialog) {
        auto &box = static_cast<CredentialsDialog &>(dialog);
        box.nameEdit->setText("SOMEONE ELSE");
        box.pharmacyAccessBox->setChecked(true);
        box.physicianBox->setFocus();
        QTest::keyClick(box.physicianBox, Qt::Key_Delete); // takes the physician off
        return leave(dialog, path, box.closeButton);
    };
    QTest::mouseClick(window().editButton, Qt::LeftButton);
    // Leaving by any path must not bring up any further dialog.
    QVERIFY(m_fixture->dialogs.unexpected.isEmpty());
    QCOMPARE(stored("NAME", "doctor").toString(), "DR. JOSE RIZAL");
    QCOMPARE(stored("PHARMACYACCESS", "doctor").toString(), "N");
    QCOMPARE(stored("PFID", "doctor").toInt(), 1);
    QVERIFY(stored("UPDATEDBY", "doctor").isNull());
    // The dataset must not stay in edit mode once the dialog is abandoned.
    QVERIFY(!m_fixture->dm().qry_Users.isEditing());
    QVERIFY(gridNames().contains("DR. JOSE RIZAL"));

    // Leaving a new user adds nobody.
    const int users = userCount();
    m_fixture->dialogs.steps << [path](QDialog &dialog) {
        auto &box = static_cast<CredentialsDialog &>(dialog);
        box.userNameEdit->setText("NEWBIE");
        return leave(dialog, path, box.closeButton);
    };
    QTest::mouseClick(window().addButton, Qt::LeftButton);
    QCOMPARE(userCount(), users);
    // Still the fixture's four active users.
    QCOMPARE(gridNames().size(), 4);
}

void TestUsers::refusedCredentialsComeBack_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("empty login") << "" << "pw" << "Username cannot be empty!";
    // A login of only spaces counts as empty and is refused the same way.
    QTest::newRow("blank login") << "   " << "pw" << "Username cannot be empty!";
    QTest::newRow("empty password") << "NEWBIE" << "" << "Password cannot be empty!";
    // Logins are compared regardless of case, so the capitalised form of an existing login is
    // refused.
    QTest::newRow("login of an active user, in other letters") << "DOCTOR" << "pw" << "Username already exists!";
}

// A refusal shows its message and offers the dialog again with what was typed; nothing is
// written until the credentials are acceptable.
void TestUsers::refusedCredentialsComeBack()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    openUsers();
    const int users = userCount();
    QString offeredAgain;
    // First showing: the row's credentials, which are refused. Second showing: the same dialog
    // offered again, where the name still typed is recorded and a valid login saved.
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        auto &box = static_cast<CredentialsDialog &>(dialog);
        box.userNameEdit->setText(login);
        box.passwordEdit->setText(password);
        box.nameEdit->setText("NEW USER");
        QTest::mouseClick(box.saveButton, Qt::LeftButton);
        return dialog.result();
    };
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        auto &box = static_cast<CredentialsDialog &>(dialog);
        offeredAgain = box.nameEdit->text();
        box.userNameEdit->setText("NEWBIE");
        box.passwordEdit->setText("pw");
        QTest::mouseClick(box.saveButton, Qt::LeftButton);
        return dialog.result();
    };
    QTest::mouseClick(window().addButton, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), QStringList{refusal});
    QCOMPARE(offeredAgain, "NEW USER");
    // Exactly one user is written, from the second showing.
    QCOMPARE(userCount(), users + 1);
    QCOMPARE(stored("NAME", "NEWBIE").toString(), "NEW USER");

    // A user keeps its own login; a removed user's login may be given again.
    selectUser("DR. JOSE RIZAL");
    // Saving a user unchanged is accepted, so its own login is not counted as a duplicate.
    m_fixture->dialogs.steps << fill({});
    QTest::mouseClick(window().editButton, Qt::LeftButton);
    QVERIFY(!stored("UPDATEDBY", "doctor").isNull());
    selectUser("PHARMACY STAFF");
    // Renames the login to one a removed user holds, which is accepted.
    m_fixture->dialogs.steps << fill({"GONE", {}, {}});
    QTest::mouseClick(window().editButton, Qt::LeftButton);
    // The removed user keeps the login too: the active one is read.
    QCOMPARE(m_fixture->db.scalar("SELECT NAME FROM USERADMIN WHERE LOGINNAME = 'GONE' AND CANCELLED = 'N'").toString(), "PHARMACY STAFF");
    // The only warning is still the one from the row's refusal.
    QCOMPARE(m_fixture->messages.texts(Kind::Warning).size(), 1);
}

// A refused write shows the driver's text and offers the dialog again with what was typed;
// once the cause is gone, Save writes the user once.
void TestUsers::refusedWriteKeepsWhatWasTyped()
{
    openUsers();
    const int users = userCount();
    // Every write to USERADMIN fails until allowWrites.
    m_fixture->db.refuseWrites("USERADMIN");
    QString offeredAgain;
    m_fixture->dialogs.steps << fill({"NURSE", "pw", "NURSE JOY"});
    // The second showing re-enables writes before saving again.
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        auto &box = static_cast<CredentialsDialog &>(dialog);
        offeredAgain = box.userNameEdit->text() + '/' + box.nameEdit->text();
        m_fixture->db.allowWrites("USERADMIN");
        QTest::mouseClick(box.saveButton, Qt::LeftButton);
        return dialog.result();
    };
    QTest::mouseClick(window().addButton, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    QCOMPARE(m_fixture->messages.shown[0].kind, Kind::Error);
    // The message carries the refusal text the test database produced.
    QVERIFY(m_fixture->messages.shown[0].text.contains(TestDb::refusalText("USERADMIN")));
    QCOMPARE(offeredAgain, "NURSE/NURSE JOY");
    QCOMPARE(userCount(), users + 1);
    QCOMPARE(stored("CREATEDBY", "NURSE").toInt(), m_fixture->app->session.userid);

    // Given up after a refusal: nothing stays to be written by the next save.
    m_fixture->db.refuseWrites("USERADMIN");
    // Refused on the first showing, then cancelled on the second.
    m_fixture->dialogs.steps << fill({"TEMP", "pw", "TEMPORARY"}) << cancel();
    QTest::mouseClick(window().addButton, Qt::LeftButton);
    m_fixture->db.allowWrites("USERADMIN");
    m_fixture->dialogs.steps << fill({"LAST", "pw", "LAST ONE"});
    QTest::mouseClick(window().addButton, Qt::LeftButton);
    QCOMPARE(userCount(), users + 2);
    // TEMP was never written, not even along with LAST.
    QVERIFY(stored("NAME", "TEMP").isNull());
}

void TestUsers::boxesHoldTheirColumnsWidth_data()
{
    // One row for typed and one for pasted input.
    addTypedAndPasted();
}

void TestUsers::boxesHoldTheirColumnsWidth()
{
    QFETCH(bool, pasted);
    openUsers();
    // 15, 12 and 72 characters, beyond the login's and password's 10 and the name's 60.
    const QString login = "ñandúñandúñandú", password = "contraseña¿?", name = QString("Peñafrancia ").repeated(6);
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        auto &box = static_cast<CredentialsDialog &>(dialog);
        box.show();
        for (const auto &[edit, text] : {std::pair{box.userNameEdit, login}, {box.passwordEdit, password}, {box.nameEdit, name}})
            enterText(edit, text, pasted);
        QTest::mouseClick(box.saveButton, Qt::LeftButton);
        return dialog.result();
    };
    QTest::mouseClick(window().addButton, Qt::LeftButton);
    // Pasted text that had to be cut says so, box by box.
    const QStringList cut = {InputFilter::cutNotice(10), InputFilter::cutNotice(10), InputFilter::cutNotice(60)};
    QCOMPARE(m_fixture->messages.texts(), pasted ? cut : QStringList());
    // Logins are stored in capitals, so the first 10 characters are upper-cased for the lookup.
    const QString storedLogin = login.left(10).toUpper();
    QCOMPARE(stored("LOGINNAME", storedLogin).toString(), "ÑANDÚÑANDÚ");
    QCOMPARE(stored("LOGINPASSWORD", storedLogin).toString(), password.left(10));
    QCOMPARE(stored("NAME", storedLogin).toString(), name.left(60).toUpper());
}

void TestUsers::passwordShownOnlyWithTheSwitch()
{
    openUsers();
    CredentialsDialog &credentials = *m_fixture->app->credentialsDialog;
    selectUser("DR. JOSE RIZAL");
    QList<QLineEdit::EchoMode> modes;
    QString password;
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        // Records the echo mode before and after the show-password switch, then leaves by Escape.
        modes << credentials.passwordEdit->echoMode();
        password = credentials.passwordEdit->text();
        QTest::mouseClick(credentials.showPasswordButton, Qt::LeftButton);
        modes << credentials.passwordEdit->echoMode();
        return leave(dialog, ClosePath::Escape, credentials.closeButton);
    };
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        modes << credentials.passwordEdit->echoMode(); // hidden again on the next showing
        return leave(dialog, ClosePath::Escape, credentials.closeButton);
    };
    // The two Edit clicks consume the two queued steps in order.
    QTest::mouseClick(window().editButton, Qt::LeftButton);
    QTest::mouseClick(window().editButton, Qt::LeftButton);
    QCOMPARE(modes, QList<QLineEdit::EchoMode>({QLineEdit::Password, QLineEdit::Normal, QLineEdit::Password}));
    // The password box is loaded with the stored password.
    QCOMPARE(password, "doc1");
}

// The password change of the login dialog re-queries its own dataset: the users grid keeps what
// its last search found, and a double-click edits the user shown.
void TestUsers::passwordChangeElsewhereLeavesTheGrid()
{
    openUsers();
    // Narrows the grid first, so a re-query of it would be seen as more rows.
    window().searchEdit->setText("STAFF");
    QTest::keyClick(window().searchEdit, Qt::Key_Return);
    QCOMPARE(gridNames(), QStringList{"PHARMACY STAFF"});

    LoginDialog &login = *m_fixture->app->loginDialog;
    // The login dialog is driven directly; the queued step answers the change-password dialog that
    // F3 opens.
    login.prepare();
    login.edit_username->setText("doctor");
    login.edit_password->setText("doc1");
    m_fixture->dialogs.steps << [](QDialog &dialog) {
        auto &change = static_cast<ChangePasswordDialog &>(dialog);
        change.newPasswordEdit->setText("n3w");
        change.confirmPasswordEdit->setText("n3w");
        // A focus-out on the confirm box is delivered as leaving it would, before the change
        // button is clicked.
        QFocusEvent focusOut(QEvent::FocusOut);
        QCoreApplication::sendEvent(change.confirmPasswordEdit, &focusOut);
        QTest::mouseClick(change.changeButton, Qt::LeftButton);
        return dialog.result();
    };
    QTest::keyClick(login.edit_password, Qt::Key_F3);
    QCOMPARE(stored("LOGINPASSWORD", "doctor").toString(), "n3w");

    // The grid still shows its last search although USERADMIN changed.
    QCOMPARE(gridNames(), QStringList{"PHARMACY STAFF"});
    QString edited;
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        edited = static_cast<CredentialsDialog &>(dialog).nameEdit->text();
        return leave(dialog, ClosePath::Button, static_cast<CredentialsDialog &>(dialog).closeButton);
    };
    QTableView *view = window().usersTable;
    const QModelIndex cell = view->model()->index(0, 1);
    view->setCurrentIndex(cell);
    // Emitting doubleClicked directly edits the current row, here the only one listed.
    emit view->doubleClicked(cell);
    QCOMPARE(edited, "PHARMACY STAFF");
}

void TestUsers::everyWayOutHidesTheWindow_data()
{
    addClosePaths();
}

void TestUsers::everyWayOutHidesTheWindow()
{
    QFETCH(ClosePath, path);
    openUsers();
    // Each ClosePath is a different way out: the close button, Escape from the table, or closing
    // the window itself.
    switch (path) {
    case ClosePath::Button:
        QTest::mouseClick(window().closeButton, Qt::LeftButton);
        break;
    case ClosePath::Escape:
        QTest::keyClick(window().usersTable, Qt::Key_Escape);
        break;
    case ClosePath::CloseBox:
        window().close();
        break;
    }
    QVERIFY(!window().isVisible());
    m_fixture->main().usersAction->trigger(); // and it opens again
    QVERIFY(window().isVisible());
}

QTEST_MAIN(TestUsers)
#include "tst_users.moc"
