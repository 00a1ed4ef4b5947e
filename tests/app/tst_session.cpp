/*
 * Qt Test suite that drives the application through AppFixture to check what log-off, exit and
 * user-rights checks leave behind. init builds a fresh fixture for each test function and cleanup
 * destroys it, so no session, window or database state carries from one test to the next. A test
 * scripts a modal dialog by appending a function to dialogs.steps before triggering the action
 * that opens it, and scripts message boxes through messages.answers and messages.choices. It then
 * compares the recorded message texts, the opened dialogs and values read straight from the
 * database.
 */
#include "AppFixture.h"
#include "ReasonTab.h"
#include "SummaryScenario.h"
#include "MedicineChargesDialog.h"
#include "DrugCatalogueDialog.h"
#include "ReportPreview.h"
#include "ReportHolder.h"
#include "SummaryWindow.h"
#include "CredentialsDialog.h"
#include "UsersWindow.h"
#include "IcdSelectDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

using Kind = MessageService::Kind;
using SummaryScenario::typeInto;

namespace {

// Expected warning text, compared against each refused users-window action.
const QString administratorOnly = QStringLiteral("Only an administrator may do this.");
// Expected warning text for print, export and unpost attempts by a user without the posting right.
const QString postingOnly = QStringLiteral("Only users with the posting right may post, unpost, print or export a clinical summary.");

// What a user left open when logging off.
enum class LeftOpen { Summary, TypedSummary, Users, Catalogue, Charges, IcdSelection, Preview };

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void logOffLeavesNothingOfTheSession_data();
    void logOffLeavesNothingOfTheSession();
    void summaryKeptOpenStopsTheLogOff();
    void exitClosesTheSummaryFirst();
    void summaryActionsAskForTheRights();
    void savingCredentialsAsksForTheRightAgain();
    void addedLoginSignsInAsTyped();

private:
    // Both accessors dereference the fixture's windows, so they are valid only between init and
    // cleanup.
    SummaryWindow &summary() { return *m_fixture->app->summaryWindow; }
    UsersWindow &users() { return *m_fixture->app->usersWindow; }
    // The program's windows on the screen besides the main window.
    QStringList shownWindows() const;
    // Reads USERADMIN directly, so a refused add can be shown to have written no row.
    int userCount() { return m_fixture->db.scalar("SELECT COUNT(*) FROM USERADMIN").toInt(); }

    // Recreated for every test function by init and released by cleanup.
    std::unique_ptr<AppFixture> m_fixture;
};

void TestSession::init()
{
    m_fixture = std::make_unique<AppFixture>();
}

void TestSession::cleanup()
{
    m_fixture.reset();
}

QStringList TestSession::shownWindows() const
{
    QStringList shown;
    // Skips the main window and names each remaining visible window by objectName, or by class
    // name when it has none, so a failing comparison lists readable names.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != m_fixture->app->mainWindow.get())
            shown << (window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : window->objectName());
    }
    return shown;
}

void TestSession::logOffLeavesNothingOfTheSession_data()
{
    // The LeftOpen value travels as an int and is cast back in the test function.
    QTest::addColumn<int>("leftOpen");
    QTest::newRow("summary window") << int(LeftOpen::Summary);
    QTest::newRow("summary window with typing, saved") << int(LeftOpen::TypedSummary);
    QTest::newRow("users window") << int(LeftOpen::Users);
    QTest::newRow("drug catalogue") << int(LeftOpen::Catalogue);
    QTest::newRow("charges") << int(LeftOpen::Charges);
    QTest::newRow("ICD selection") << int(LeftOpen::IcdSelection);
    QTest::newRow("report preview") << int(LeftOpen::Preview);
}

// A user with the right for the window leaves it open and logs off; a user without any right
// signs in on the same workstation and finds nothing of it, and nothing of it works for them.
void TestSession::logOffLeavesNothingOfTheSession()
{
    QFETCH(int, leftOpen);
    const auto left = LeftOpen(leftOpen);
    // Seeds an unposted admission whose history reads FEVER; id locates it in every later check.
    const qint64 id = SummaryScenario::admit(m_fixture->db, true, {{"CF4POSTED", "N"}, {"HISTORYOFPRESENTILLNESS", "FEVER"}});
    const int usersBefore = userCount();
    // The users window needs an administrator; every other case signs in as the doctor and opens
    // the summary.
    if (left == LeftOpen::Users) {
        m_fixture->start("admin", "admin1");
        m_fixture->main().usersAction->trigger();
        QVERIFY(users().isVisible());
    } else {
        m_fixture->start("doctor", "doc1");
        SummaryScenario::view(*m_fixture->app, m_fixture->db, id);
        QVERIFY(summary().isOpen());
        if (left == LeftOpen::TypedSummary)
            typeInto(summary().reasonTab->historyMemo, " AND COUGH");
        // A modal window over the summary, as its own button leaves it waiting.
        QDialog *modal = left == LeftOpen::Catalogue      ? static_cast<QDialog *>(m_fixture->app->drugCatalogueDialog.get())
                         : left == LeftOpen::Charges      ? static_cast<QDialog *>(m_fixture->app->medicineChargesDialog.get())
                         : left == LeftOpen::IcdSelection ? static_cast<QDialog *>(m_fixture->app->icdSelectDialog.get())
                         : left == LeftOpen::Preview      ? static_cast<QDialog *>(&m_fixture->app->reportHolder->preview())
                                                          : nullptr;
        // open() does not block, so the test continues with the modal shown over the summary.
        if (modal) {
            modal->open();
            QVERIFY(modal->isVisible());
        }
    }
    // Something must be showing now, so the empty lists checked after log-off prove that log-off
    // closed it.
    QVERIFY(!shownWindows().isEmpty());
    m_fixture->messages.clear();

    // Sentinels: "not asked" and -1 fail the comparisons below if the login step never runs.
    QStringList windowsBehindLogin = {"not asked"};
    int rowsBehindLogin = -1;
    // Runs when the login dialog appears during log-off: it records what is visible behind it and
    // how many inpatient rows remain, then signs in with a login and password that both contain
    // apostrophes.
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        windowsBehindLogin = shownWindows();
        rowsBehindLogin = m_fixture->main().inpatientTable->model()->rowCount();
        return AppFixture::signIn("o'hara", "it's")(dialog);
    };
    m_fixture->main().logOffAction->trigger();

    QCOMPARE(windowsBehindLogin, QStringList());
    QCOMPARE(rowsBehindLogin, 0);
    QCOMPARE(m_fixture->app->session.username, "QUOTED NAME");
    QVERIFY(!summary().isOpen());
    QCOMPARE(shownWindows(), QStringList());
    if (left == LeftOpen::TypedSummary) {
        // No choice is scripted here, yet the typed text is stored, so the prompt's default
        // outcome saved it.
        QCOMPARE(m_fixture->messages.texts(Kind::Confirmation), QStringList{"Save changes to the clinical summary?"});
        QCOMPARE(SummaryScenario::stored(m_fixture->db, "HISTORYOFPRESENTILLNESS", id).toString(), "FEVER AND COUGH");
    }
    // The summary's hold is released by its close sequence.
    QVERIFY(SummaryScenario::stored(m_fixture->db, "RECORDHOLDERID", id).isNull());
    m_fixture->messages.clear();

    // Every action of the users window refuses, whatever was open before.
    users().showUsers();
    // Five refusals are expected: showUsers, search, addUser, editUser and the Add button each
    // give one warning.
    users().search();
    users().addUser();
    users().editUser();
    QTest::mouseClick(users().addButton, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), QStringList(5, administratorOnly));
    QVERIFY(!users().isVisible());
    QVERIFY(!m_fixture->dialogs.opened.contains("credentialsDialog"));
    QCOMPARE(userCount(), usersBefore);
    QVERIFY(!m_fixture->dm().qry_Users.isActive());
    m_fixture->messages.clear();

    // So do the summary's print and export, and the unposting of the list.
    m_fixture->main().statusGroup->button(1)->setChecked(true);
    m_fixture->main().search(QString());
    QVERIFY(m_fixture->dm().brw_IpdList.locate(u"ID", id));
    summary().printSelectedForm();
    emit summary().exportCf4XmlButton->clicked();
    m_fixture->main().unpostSelected();
    // One warning each from print, export and unpost.
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), QStringList(3, postingOnly));
    QCOMPARE(m_fixture->dialogs.unexpected, QStringList());
}

void TestSession::summaryKeptOpenStopsTheLogOff()
{
    const qint64 id = SummaryScenario::admit(m_fixture->db, true, {{"CF4POSTED", "N"}, {"HISTORYOFPRESENTILLNESS", "FEVER"}});
    m_fixture->start("doctor", "doc1");
    SummaryScenario::view(*m_fixture->app, m_fixture->db, id);
    typeInto(summary().reasonTab->historyMemo, " AND COUGH");
    const int rows = m_fixture->main().inpatientTable->model()->rowCount();
    m_fixture->messages.clear();
    // Choice index 2 cancels the save prompt, which must stop the whole log-off.
    m_fixture->messages.choices = {2}; // Cancel

    m_fixture->main().logOffAction->trigger();
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Save changes to the clinical summary?"});
    // Only the initial sign-in is recorded, so the login dialog was never reopened.
    QCOMPARE(m_fixture->dialogs.opened, QStringList{"loginDialog"}); // the first sign-in only
    QVERIFY(summary().isOpen());
    QVERIFY(summary().isVisible());
    QCOMPARE(m_fixture->app->session.username, "DR. JOSE RIZAL");
    // Rights, rows and typed text all stay as they were, showing the doctor's session was left
    // intact.
    QVERIFY(m_fixture->main().unpostAction->isEnabled());
    QCOMPARE(m_fixture->main().inpatientTable->model()->rowCount(), rows);
    QCOMPARE(summary().reasonTab->historyMemo->toPlainText(), "FEVER AND COUGH");
}

void TestSession::exitClosesTheSummaryFirst()
{
    const qint64 id = SummaryScenario::admit(m_fixture->db, true, {{"CF4POSTED", "N"}, {"HISTORYOFPRESENTILLNESS", "FEVER"}});
    m_fixture->start("admin", "admin1");
    m_fixture->main().usersAction->trigger();
    QVERIFY(users().isVisible());
    // The administrator logs off with the users window open and the step signs the doctor in.
    m_fixture->dialogs.steps << AppFixture::signIn("doctor", "doc1");
    m_fixture->main().logOffAction->trigger();
    SummaryScenario::view(*m_fixture->app, m_fixture->db, id);
    typeInto(summary().reasonTab->historyMemo, " AND COUGH");
    m_fixture->messages.clear();
    m_fixture->messages.answers = {true};  // exit? Yes
    m_fixture->messages.choices = {0};     // save? Yes
    // Counts AppExit's terminating signal; exit must emit it exactly once.
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);

    m_fixture->main().exitAction->trigger();
    // The exit confirmation comes first and the summary's save prompt second.
    QCOMPARE(m_fixture->messages.texts(), QStringList({"Do you want to exit application?", "Save changes to the clinical summary?"}));
    QCOMPARE(ending.count(), 1);
    QCOMPARE(shownWindows(), QStringList());
    QCOMPARE(SummaryScenario::stored(m_fixture->db, "HISTORYOFPRESENTILLNESS", id).toString(), "FEVER AND COUGH");
}

// Pharmacy access keeps to the drugs list and carries no posting right, whatever the window
// offers: the actions themselves refuse.
void TestSession::summaryActionsAskForTheRights()
{
    const qint64 id = SummaryScenario::admit(m_fixture->db, true, SummaryScenario::completeSummary());
    m_fixture->start("pharma", "rx1");
    SummaryScenario::view(*m_fixture->app, m_fixture->db, id);
    QVERIFY(summary().isOpen());
    m_fixture->messages.clear();

    // The requested form is refused and report stays CF4, which gives the pharmacy warning.
    summary().chooseForm(SummaryWindow::DischargeSummary);
    QCOMPARE(summary().report, int(SummaryWindow::CF4));
    // The box is ticked by hand; postSummary must refuse and untick it.
    summary().postedBox->setChecked(true);
    summary().postSummary();
    QVERIFY(!summary().postedBox->isChecked());
    summary().printSelectedForm();
    // The warnings come in call order: chooseForm, then postSummary, then printSelectedForm.
    QCOMPARE(m_fixture->messages.texts(Kind::Warning),
             QStringList({"Pharmacy access covers the drugs and medicines only.", postingOnly, postingOnly}));
    QCOMPARE(SummaryScenario::stored(m_fixture->db, "CF4POSTED", id).toString(), "N");
    QCOMPARE(m_fixture->dialogs.unexpected, QStringList());
}

// The credentials dialog is the last moment the right can go (a session ended under it): the
// save asks for it again, and nothing is written without it.
void TestSession::savingCredentialsAsksForTheRightAgain()
{
    m_fixture->start("admin", "admin1");
    m_fixture->main().usersAction->trigger();
    // Finds the row whose column 1 reads QUOTED NAME, or -1 when there is none.
    const int row = [&] {
        QAbstractItemModel *model = users().usersTable->model();
        for (int index = 0; index < model->rowCount(); ++index) {
            if (model->index(index, 1).data().toString() == "QUOTED NAME")
                return index;
        }
        return -1;
    }();
    QVERIFY(row >= 0);
    users().usersTable->selectRow(row);
    // Ends the session while the credentials dialog is open, then ticks Post Record and saves; the
    // save must check the right again and refuse.
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        auto &box = static_cast<CredentialsDialog &>(dialog);
        m_fixture->app->session.signOut();
        box.postRecordBox->setChecked(true); // "Post Record"
        QTest::mouseClick(box.saveButton, Qt::LeftButton);
        return dialog.result();
    };
    QTest::mouseClick(users().editButton, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), QStringList{administratorOnly});
    // The column keeps N and UPDATEDBY stays null, so nothing reached the table.
    QCOMPARE(m_fixture->db.scalar("SELECT UNPOSTZUD FROM USERADMIN WHERE NAME = 'QUOTED NAME'").toString(), "N");
    QVERIFY(m_fixture->db.scalar("SELECT UPDATEDBY FROM USERADMIN WHERE NAME = 'QUOTED NAME'").isNull());
    // Nor is any edit left queued in the users query.
    QVERIFY(!m_fixture->dm().qry_Users.hasPendingUpdates());
}

// Logins are stored in capitals and typed as the staff know them, mostly in small letters.
void TestSession::addedLoginSignsInAsTyped()
{
    m_fixture->start("admin", "admin1");
    m_fixture->main().usersAction->trigger();
    // Types the login and name in small letters and a mixed-case password.
    m_fixture->dialogs.steps << [](QDialog &dialog) {
        auto &box = static_cast<CredentialsDialog &>(dialog);
        box.show();
        QTest::keyClicks(box.userNameEdit, "drtest");
        QTest::keyClicks(box.passwordEdit, "Pw9");
        QTest::keyClicks(box.nameEdit, "dr test");
        QTest::mouseClick(box.saveButton, Qt::LeftButton);
        return dialog.result();
    };
    QTest::mouseClick(users().addButton, Qt::LeftButton);
    // Login and name are stored in capitals.
    QCOMPARE(m_fixture->db.scalar("SELECT LOGINNAME FROM USERADMIN WHERE NAME = 'DR TEST'").toString(), "DRTEST");

    // The login dialog stays open after a refusal: both tries are made in it.
    m_fixture->dialogs.steps << [](QDialog &dialog) {
        // The wrong-case password is refused, which gives the single message checked below.
        AppFixture::signIn("drtest", "pw9")(dialog); // the password compares exactly
        return AppFixture::signIn("drtest", "Pw9")(dialog);
    };
    m_fixture->main().logOffAction->trigger();
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Please try again. User Name and Password are case sensitive."});
    QCOMPARE(m_fixture->app->session.username, "DR TEST");
}

// QTEST_MAIN builds the QApplication and runs every private slot in order.
QTEST_MAIN(TestSession)
#include "tst_session.moc"
