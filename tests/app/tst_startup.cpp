/*
 * Exercises the program's start-up path through the main window. It covers the default date range
 * derived from the current time, what happens when the config file is missing or the database
 * cannot be reached, the state a good start leaves behind, the exit confirmation, the workstation
 * address recorded for other users, and the database check run both from the menu and from the
 * command line. Most tests build an AppFixture, call start(), then trigger actions while
 * ScriptedMessages and ScriptedDialogs record each message and dialog and hand back scripted
 * answers. Tests that change the working directory restore it only after the app's scope has
 * closed.
 */
#include "AppFixture.h"
#include "BuildInfo.h"
#include "DateRange.h"
#include "Workstation.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QScopeGuard>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>

// QTest runs each private slot in turn; a slot ending in _data fills the rows for the slot of the
// same name without that suffix, which then runs once per row.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void defaultDateRange_data();
    void defaultDateRange();
    void missingConfigWarnsAndKeepsRunning();
    void unreachableDatabaseShowsTheDriversMessage();
    void startsOnTheDatabaseOfConfig();
    void exitAsksFirst();
    void workstationAddressIsTheOneOthersSee_data();
    void workstationAddressIsTheOneOthersSee();
    void checkDatabaseForAdministrators_data();
    void checkDatabaseForAdministrators();
    void checkDatabaseOnTheCommandLine();
};

// The rows fix the rule by example. 15 March 2021 gives 1 December 2020 through 31 March
// 23:59:59.999. 31 May gives 1 March, not 1 February, so the start is not a plain three-month step
// back. The leap-year row checks that the end lands on 29 February.
void TestStartup::defaultDateRange_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::newRow("15 March") << QDateTime(QDate(2021, 3, 15), QTime(10, 0)) << QDateTime(QDate(2020, 12, 1), QTime(0, 0))
                              << QDateTime(QDate(2021, 3, 31), QTime(23, 59, 59, 999));
    QTest::newRow("31 May") << QDateTime(QDate(2021, 5, 31), QTime(8, 30)) << QDateTime(QDate(2021, 3, 1), QTime(0, 0))
                            << QDateTime(QDate(2021, 5, 31), QTime(23, 59, 59, 999));
    QTest::newRow("leap February") << QDateTime(QDate(2024, 2, 10), QTime(0, 0)) << QDateTime(QDate(2023, 11, 1), QTime(0, 0))
                                   << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999));
}

// Both bounds are derived from the same fixed "now", so a row never depends on the real clock.
void TestStartup::defaultDateRange()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QCOMPARE(defaultRangeStart(now), start);
    QCOMPARE(defaultRangeEnd(now), end);
}

void TestStartup::missingConfigWarnsAndKeepsRunning()
{
    // An empty temporary directory as the current directory means no config file can be found; the
    // previous directory is saved so it can be restored for later tests.
    QTemporaryDir empty;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(empty.path());
    // Both recorders live across the whole app scope, so every message and dialog raised during
    // startUp is captured in order.
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    {
        // The inner braces destroy the app before the working directory is restored, while the
        // temporary directory still exists.
        ZudApp app;
        app.mainWindow->startUp();
        // Exactly two messages: the warning about the config file, then the connection error.
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown[0].kind, MessageService::Kind::Warning);
        QCOMPARE(messages.shown[0].text, "Config.txt not found. Please create a config textfile.");
        // Without a server the connection fails with the driver's own words; no login is offered.
        QCOMPARE(messages.shown[1].kind, MessageService::Kind::Error);
        QVERIFY2(messages.shown[1].text.contains("FreeTDS"), qPrintable(messages.shown[1].text));
        QVERIFY(dialogs.opened.isEmpty());
        // Log-off stays enabled, so the window is still usable after both failures.
        QVERIFY(app.mainWindow->logOffAction->isEnabled());
    }
    QDir::setCurrent(previous);
}

void TestStartup::unreachableDatabaseShowsTheDriversMessage()
{
    QTemporaryDir folder;
    QFile config(folder.filePath("config.txt"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // Port 1 on the loopback address is used so that the connection attempt fails rather than
    // reaching a database.
    config.write("server:127.0.0.1\nport:1\ndb:HISDB\n");
    config.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    {
        ZudApp app;
        app.mainWindow->startUp();
        // Only one error is shown, and no login dialog follows it.
        QCOMPARE(messages.texts(MessageService::Kind::Error).size(), 1);
        QVERIFY2(messages.shown[0].text.contains("Unable to connect"), qPrintable(messages.shown[0].text));
        QVERIFY(!messages.shown[0].text.contains("4190835")); // the password never shows
        QVERIFY(dialogs.opened.isEmpty());
        // The update timer stays off after a failed connection; after a good start it runs, as the
        // next test checks.
        QVERIFY(!app.mainWindow->updateTimer->isActive());
    }
    QDir::setCurrent(previous);
}

void TestStartup::startsOnTheDatabaseOfConfig()
{
    AppFixture fixture;
    // The default start signs in and must raise no message at all; the failure text lists every
    // message that was shown.
    fixture.start();
    QVERIFY2(fixture.messages.shown.isEmpty(), qPrintable(fixture.messages.texts().join('|')));
    MainWindow &main = fixture.main();
    // The build stamp: the build's date-time as digits (14 of them), set when the program was built.
    const QString stamp = main.dateUpdated.toString("MMddyyyyHHmmss");
    // The main window title and the login dialog title both carry the same 14-digit build stamp.
    QCOMPARE(main.windowTitle(), "DAVAO DOCTORS HOSPITAL Zudmarin CF4 Template V1.02 Build " + stamp);
    QCOMPARE(fixture.app->loginDialog->windowTitle(), "Zudmarin CF4 Template V1.02 " + stamp);
    // The login dialog is the only dialog opened during a good start.
    QCOMPARE(fixture.dialogs.opened, QStringList{"loginDialog"});
    QVERIFY(main.updateTimer->isActive());
    // The interval is 1,000,000 ms, which is 1000 seconds (about 16 minutes 40 seconds).
    QCOMPARE(main.updateTimer->interval(), 1000000);
    // Auto refresh starts switched off.
    QVERIFY(!main.refreshTimer->isActive());
    QVERIFY(main.dateUpdated.isValid());
    // dateUpdated is the build time, not the time of this run.
    QCOMPARE(main.dateUpdated, BuildInfo::dateTime());
    const QDateTime now = QDateTime::currentDateTime();
    // The range is derived from the real current time here, which is what the defaultDateRange
    // rows pin down.
    QCOMPARE(main.d1, defaultRangeStart(now));
    QCOMPARE(main.fromDateBox->date(), defaultRangeStart(now).date());
    QCOMPARE(main.toDateBox->date(), defaultRangeEnd(now).date());
    QCOMPARE(main.filterBox->currentText(), "LASTNAME");
    // The first status option, with id 0, is checked by default.
    QCOMPARE(main.statusGroup->checkedId(), 0);
    QVERIFY(!main.trayIcon->isVisible());
    // Every window exists from the start, hidden.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Each of these 15 named top-level windows must already exist and be hidden; the name is
    // passed as the failure message.
    for (const char *name : {"changePasswordDialog", "loginDialog", "summaryWindow", "doctorOrderDialog", "progressWindow", "reportHolder", "drugCatalogueDialog",
                             "addFrequencyDialog", "addRouteDialog", "usersWindow", "credentialsDialog", "medicineChargesDialog", "changeLogsDialog",
                             "unpostRemarksDialog", "icdSelectDialog"}) {
        const auto found = std::any_of(windows.cbegin(), windows.cend(),
                                       [&](QWidget *window) { return window->objectName() == name && !window->isVisible(); });
        QVERIFY2(found, name);
    }
}

void TestStartup::exitAsksFirst()
{
    AppFixture fixture;
    fixture.start();
    // The spy counts terminating signals, so each trigger can be checked for whether it ended the
    // program.
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);
    // The first confirmation is declined and the second accepted, so one trigger must do nothing
    // and the next must end the program.
    fixture.messages.answers = {false, true};
    fixture.main().exitAction->trigger();
    QCOMPARE(ending.count(), 0);
    fixture.main().exitAction->trigger();
    QCOMPARE(ending.count(), 1);
    // The same question is asked both times, including the time it was declined.
    QCOMPARE(fixture.messages.texts(MessageService::Kind::Confirmation),
             QStringList(2, "Do you want to exit application?"));
}

namespace {

// The first IPv4 address of this machine that is not the loopback; null when it has none.
QHostAddress ownAddress()
{
    // Returns the first match in the order allAddresses lists them.
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address;
    }
    // A default-constructed QHostAddress is null, which the caller tests with isNull.
    return {};
}

} // namespace

void TestStartup::workstationAddressIsTheOneOthersSee_data()
{
    // The rows cover no server name, the loopback address, and the machine's own address given
    // bare, with an instance suffix after a backslash, and with a comma port.
    QTest::addColumn<QString>("server"); // "own" stands for this machine's own address
    // routedThere is true only where the server is this machine's own non-loopback address, so the
    // chosen interface must be that address.
    QTest::addColumn<bool>("routedThere");
    QTest::newRow("embedded database") << "" << false;
    QTest::newRow("server on this machine") << "127.0.0.1" << false;
    QTest::newRow("server reached through an interface") << "own" << true;
    QTest::newRow("named instance") << "own\\SQLEXPRESS" << true;
    QTest::newRow("server with its port") << "own,1433" << true;
}

// Never the loopback (which the host name resolves to on Debian, the same on every workstation),
// and the address of the interface that leads to the database server.
void TestStartup::workstationAddressIsTheOneOthersSee()
{
    QFETCH(QString, server);
    QFETCH(bool, routedThere);
    const QHostAddress own = ownAddress();
    // The rows need a non-loopback address to compare against, so the test skips rather than fails
    // without one.
    if (own.isNull())
        QSKIP("this machine has no address but the loopback");
    // replace changes server in place before it is passed on.
    setDatabaseServer(server.replace("own", own.toString()));
    // The guard clears the server again however the test leaves, including an early return from a
    // failed QVERIFY.
    const auto reset = qScopeGuard([] { setDatabaseServer(QString()); });
    const QString address = GetIPAddress();
    // Checks only for four dot-separated groups of one to three digits.
    static const QRegularExpression ipv4("^(\\d{1,3}\\.){3}\\d{1,3}$");
    QVERIFY2(ipv4.match(address).hasMatch(), qPrintable(address));
    QVERIFY2(!QHostAddress(address).isLoopback(), qPrintable(address));
    // Without a route to compare against, only the shape and the non-loopback checks apply.
    if (routedThere)
        QCOMPARE(address, own.toString());
}

void TestStartup::checkDatabaseForAdministrators_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("allowed");
    // Only the administrator login gets the action enabled; the physician sees it disabled.
    QTest::newRow("administrator") << "admin" << "admin1" << true;
    QTest::newRow("physician") << "doctor" << "doc1" << false;
}

void TestStartup::checkDatabaseForAdministrators()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, allowed);
    AppFixture fixture;
    fixture.start(login, password);
    QAction *check = fixture.main().checkDatabaseAction;
    QCOMPARE(check->text(), "Check Database");
    QCOMPARE(check->isEnabled(), allowed);
    // For a user without the right, the disabled state is all there is to check.
    if (!allowed)
        return;
    QString shown;
    // The step runs when the next dialog opens: it copies the result memo's text and accepts the
    // dialog.
    fixture.dialogs.steps << [&](QDialog &dialog) {
        shown = dialog.findChild<QPlainTextEdit *>("memoResult")->toPlainText();
        return int(QDialog::Accepted);
    };
    // The row count is taken before the check and compared afterwards, to show the check writes
    // nothing to the summaries table.
    const qint64 summaries = fixture.db.scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toLongLong();
    check->trigger();
    QCOMPARE(fixture.dialogs.opened.last(), "checkDatabaseDialog");
    QVERIFY2(shown.contains("PASS  Connected: " + TestDb::engineName()), qPrintable(shown));
    // A clean test database must end with zero warnings.
    QVERIFY2(shown.endsWith("Result: PASSED, 0 warning(s)"), qPrintable(shown));
    QCOMPARE(fixture.db.scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toLongLong(), summaries);
    QVERIFY(fixture.messages.shown.isEmpty());
}

// The command IT staff run on a workstation before the ward uses it: plain lines, the exit code
// tells pass or fail, and no display is needed.
void TestStartup::checkDatabaseOnTheCommandLine()
{
    TestDb db;
    // A company row is added, and the config is written into the folder the process will run in.
    db.insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "DAVAO DOCTORS HOSPITAL"}});
    db.writeConfig(db.folder());
    // The process runs in the config folder with DISPLAY and QT_QPA_PLATFORM removed, so it must
    // work with no display. It waits up to 60 seconds. A crash returns -1, so it can never pass
    // for exit code 0 or 1.
    const auto runCheck = [&](QString &output) {
        QProcess process;
        process.setWorkingDirectory(db.folder());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(environment);
        process.start(ZUD_CF4, {"--check-db"});
        process.waitForFinished(60000);
        output = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    QString output;
    QCOMPARE(runCheck(output), 0);
    // The first output line names the config file that was read.
    QVERIFY2(output.startsWith("      Settings: " + db.folder() + "/config.txt\n"), qPrintable(output));
    QVERIFY2(output.contains("\nPASS  Connected: " + TestDb::engineName()), qPrintable(output));
    QVERIFY2(output.endsWith("      Result: PASSED, 0 warning(s)\n"), qPrintable(output));

    // Dropping one table must turn the result into exit code 1, with one FAIL line naming the
    // table.
    db.exec("DROP TABLE HIS_DOCTORSORDER");
    QCOMPARE(runCheck(output), 1);
    QVERIFY2(output.contains("\nFAIL  HIS_DOCTORSORDER: table missing\n"), qPrintable(output));
    QVERIFY2(output.endsWith("      Result: FAILED, 1 failure(s), 0 warning(s)\n"), qPrintable(output));
}

// Creates the application object and runs every slot of TestStartup.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
