/*
 * Exercises the program's update check end to end against a local TestHttpServer. UpdateFixture
 * appends update and download servers to config.txt, starts the signed-in program and pins its
 * build time to ourBuild. Each test then serves a version string and two note texts, and drives
 * either the update timer or the System Update action. The checks follow the three answers into
 * MainWindow's exactDate, bugsfixed and updatelogs fields, the tray balloon, the change-log window
 * and the messages shown. Oversized or slow answers must be cut off within a deadline and logged
 * beside the updater, and the Update button must start the updater from the program's folder.
 */
#include "AppFixture.h"
#include "BuildInfo.h"
#include "TestHttpServer.h"
#include "ChangeLogsDialog.h"
#include "UpdateCheck.h"
#include "VersionDate.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The three requests of one check, in the order a check makes them; the cookie test relies on that
// order, since only the first answer sets a cookie.
constexpr auto versionTarget = "/ZUD/index.php?id=2";
constexpr auto bugsTarget = "/ZUD/bugsfix.php?id=2";
constexpr auto newsTarget = "/ZUD/updates.php?id=2";
// Exact texts the program must show; they are compared verbatim, so any change of wording in the
// program must be mirrored here.
constexpr auto question =
    "Note: Application will be terminated and will automatically run after a short while. Do you want to continue?";
constexpr auto notConfigured =
    "System updates are not configured on this workstation (config.txt names no update server).";
constexpr auto unexpectedAnswer = "The update server answered something unexpected.";
// The build time every fixture gives the running program. A served version equal to it is not
// newer, while one a millisecond later already is.
const QDateTime ourBuild(QDate(2021, 8, 25), QTime(11, 0));
// 4 << 30 is 4,294,967,296 bytes, far beyond the 256 KiB the program's log names as its limit, so
// such an answer must be refused rather than read.
constexpr qint64 fourGiB = qint64(4) << 30;

// This process's resident memory, in KiB.
qint64 residentKiB()
{
    // Reads the Linux proc status file of this process; returns -1 where it cannot be opened.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = status.readAll();
    const qsizetype start = text.indexOf("VmRSS:");
    // The VmRSS line holds the six-character label, spaces, a number and kB. The text after the
    // label up to the line end is trimmed, split on spaces and its first part converted, so a line
    // reading 51200 kB gives 51200.
    return text.mid(start + 6, text.indexOf('\n', start) - start - 6).simplified().split(' ').value(0).toLongLong();
}

// The program signed in, with config.txt naming a version and a download server.
class UpdateFixture {
public:
    // The download server defaults to a local port nothing listens on, so a download attempt fails
    // at once. An empty string for either server leaves its line out of config.txt.
    explicit UpdateFixture(const QString &updateServer, const QString &downloadServer = QStringLiteral("http://127.0.0.1:1"))
    {
        // config.txt sits in the test database folder and is appended to, so lines already there
        // are kept. It is written before app.start() so the started program finds the servers.
        QFile config(QDir(app.db.folder()).filePath("config.txt"));
        if (config.open(QIODevice::Append | QIODevice::Text)) {
            if (!updateServer.isEmpty())
                config.write("update:" + updateServer.toUtf8() + "\n");
            if (!downloadServer.isEmpty())
                config.write("download:" + downloadServer.toUtf8() + "\n");
        }
        config.close();
        app.start();
        // Set after start so every check compares against ourBuild, whatever start itself put
        // there.
        main().dateUpdated = ourBuild;
    }

    MainWindow &main() { return app.main(); }
    ChangeLogsDialog &changeLogs() { return *app.app->changeLogsDialog; }
    // Serves a newest build and its notes.
    void serve(TestHttpServer &server, const QByteArray &version, const QByteArray &bugs, const QByteArray &news)
    {
        // Only the bodies are given here; tests then adjust status, delay, cookie or size on the
        // same map entries.
        server.resources[versionTarget] = {version};
        server.resources[bugsTarget] = {bugs};
        server.resources[newsTarget] = {news};
    }
    // Fires the update timer once and waits for the check it starts to end.
    bool tick()
    {
        // The spy is made before the timeout is fired, so a check that finishes inside the call is
        // still recorded.
        QSignalSpy done(main().updateCheck, &UpdateCheck::finished);
        // Invoking timeout directly runs the timer's connected slots at once instead of waiting
        // out its interval.
        QMetaObject::invokeMethod(main().updateTimer, "timeout");
        // A check that ended synchronously is already in the spy; waiting for it instead would
        // stall the full 15 s and report failure.
        return !done.isEmpty() || done.wait(15000);
    }

    AppFixture app;
};

// What the change-log window showed when it opened.
struct ChangeLogsSeen {
    // Window caption, date label, first section caption, first and second notes as displayed.
    QString caption, date, firstTitle, firstNotes, secondNotes;
    int height = 0;
    bool secondSection = false;
};

// The step captures seen by reference, so seen must outlive the dialog run. It shows the window so
// that height and visibility are real, records them, then rejects so no update is started.
ScriptedDialogs::Step lookAtChangeLogs(ChangeLogsSeen &seen)
{
    return [&seen](QDialog &dialog) {
        auto &window = static_cast<ChangeLogsDialog &>(dialog);
        window.show();
        // isVisibleTo reports whether the what's-new section is shown within the window, which the
        // tests tie to the 420-pixel height of two sections.
        seen = {window.windowTitle(),         window.dateLabel->text(),       window.bugFixesCaption->text(),
                window.bugFixesMemo->toPlainText(), window.whatsNewMemo->toPlainText(), window.height(),
                window.whatsNewMemo->isVisibleTo(&window)};
        window.hide();
        return int(QDialog::Rejected);
    };
}

} // namespace

class TestUpdate : public QObject {
    Q_OBJECT
private slots:
    void timerCheckReadsTheVersionServer_data();
    void timerCheckReadsTheVersionServer();
    void requestsCarryTheAcceptHeaderAndTheServersCookies();
    void windowsKeepWorkingWhileTheServerIsSlow();
    void silentServerEndsTheCheckAtTheTimeout();
    void refusedAnswerEndsTheCheckAndIsLogged_data();
    void refusedAnswerEndsTheCheckAndIsLogged();
    void systemUpdateTellsOfARefusedAnswer();
    void systemUpdateChecksThenShowsLogsOrAsks_data();
    void systemUpdateChecksThenShowsLogsOrAsks();
    void withoutUpdateServerSystemUpdateSaysSo();
    void balloonClickWhileTheLogsShowDoesNothing();
    void updateButtonHandsOverToTheUpdater_data();
    void updateButtonHandsOverToTheUpdater();
    void buildDateIsTheOneBesideTheProgram();
};

void TestUpdate::timerCheckReadsTheVersionServer_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("notesStatus");
    QTest::addColumn<QDateTime>("exactDate"); // invalid: the earlier value stays
    QTest::addColumn<bool>("notesRead");
    QTest::addColumn<QString>("balloon"); // empty: none shown

    // The balloon gives the server's date on a 12-hour clock with AM or PM; the afternoon row's
    // 15:30 appears as 03:30 PM.
    const QString elevenAm = "New Update is Available as of 08/25/2021 11:00 AM";
    // Equal to ourBuild: the date is still stored, but it is not newer, so the notes are not
    // fetched and no balloon appears.
    QTest::newRow("same build") << QByteArray("2021-08-25T11:00:00") << 200 << 200 << ourBuild << false << QString();
    QTest::newRow("one millisecond later") << QByteArray("2021-08-25T11:00:00.001") << 200 << 200
                                           << ourBuild.addMSecs(1) << true << elevenAm;
    QTest::newRow("one second later") << QByteArray("2021-08-25T11:00:01") << 200 << 200 << ourBuild.addSecs(1) << true
                                      << elevenAm;
    QTest::newRow("afternoon, line end") << QByteArray("2021-09-01T15:30:00\r\n") << 200 << 200
                                         << QDateTime(QDate(2021, 9, 1), QTime(15, 30)) << true
                                         << "New Update is Available as of 09/01/2021 03:30 PM";
    QTest::newRow("older") << QByteArray("2021-08-01T09:00:00") << 200 << 200 << QDateTime(QDate(2021, 8, 1), QTime(9, 0))
                           << false << QString();
    // Text that is not a date, or an HTTP error status, stops the check before exactDate is
    // touched, so the earlier value stays.
    QTest::newRow("not a date") << QByteArray("<html>Down for maintenance</html>") << 200 << 200 << QDateTime() << false
                                << QString();
    QTest::newRow("HTTP error") << QByteArray("2021-09-01T15:30:00") << 500 << 200 << QDateTime() << false << QString();
    // A failure midway keeps what the steps before it set.
    QTest::newRow("notes fail") << QByteArray("2021-09-01T15:30:00") << 200 << 500
                                << QDateTime(QDate(2021, 9, 1), QTime(15, 30)) << false << QString();
}

void TestUpdate::timerCheckReadsTheVersionServer()
{
    QFETCH(QByteArray, version);
    QFETCH(int, status);
    QFETCH(int, notesStatus);
    QFETCH(QDateTime, exactDate);
    QFETCH(bool, notesRead);
    QFETCH(QString, balloon);

    TestHttpServer server;
    UpdateFixture fixture(server.url());
    fixture.serve(server, version, "Fixed the drugs total", "Prints the referral letter");
    server.resources[versionTarget].status = status;
    server.resources[bugsTarget].status = notesStatus;
    MainWindow &main = fixture.main();
    // Known earlier values let each row tell which steps of the check overwrote their field and
    // which did not.
    const QDateTime earlier(QDate(2000, 1, 1), QTime(0, 0));
    main.exactDate = earlier;
    main.bugsfixed = "earlier fixes";
    main.updatelogs = "earlier news";
    // Attached before the tick so a balloon shown during the check is counted.
    QSignalSpy balloons(&main, &MainWindow::balloonShown);

    QVERIFY(fixture.tick());
    QCOMPARE(main.exactDate, exactDate.isValid() ? exactDate : earlier);
    QCOMPARE(main.bugsfixed, notesRead ? "Fixed the drugs total" : "earlier fixes");
    QCOMPARE(main.updatelogs, notesRead ? "Prints the referral letter" : "earlier news");
    QCOMPARE(main.trayIcon->isVisible(), !balloon.isEmpty());
    if (balloon.isEmpty()) {
        QCOMPARE(balloons.count(), 0);
    } else {
        QCOMPARE(balloons.count(), 1);
        QCOMPARE(balloons[0][0].toString(), "ZUD CF4 Template");
        QCOMPARE(balloons[0][1].toString(), balloon);
    }
    // The timer's check never opens a message box, not even on errors; the joined texts are
    // printed when it does.
    QVERIFY2(fixture.app.messages.shown.isEmpty(), qPrintable(fixture.app.messages.texts().join('|')));

    // Every tick checks again, and announces a newer build again.
    QVERIFY(fixture.tick());
    QCOMPARE(balloons.count(), balloon.isEmpty() ? 0 : 2);
}

void TestUpdate::requestsCarryTheAcceptHeaderAndTheServersCookies()
{
    TestHttpServer server;
    UpdateFixture fixture(server.url());
    fixture.serve(server, "2021-09-01T15:30:00", "Fixed", "New");
    // Only the version answer sets a cookie, so the two later requests show whether the program
    // keeps it and sends it back.
    server.resources[versionTarget].setCookie = "PHPSESSID=ward7; Path=/";
    QVERIFY(fixture.tick());

    // All three are fetched because the served version is newer than ourBuild.
    QCOMPARE(server.targets(), (QList<QByteArray>{versionTarget, bugsTarget, newsTarget}));
    for (const TestHttpServer::Request &request : std::as_const(server.requests))
        QCOMPARE(request.headers.value("accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    // The cookie header carries only the name and value, without the Path attribute the server
    // gave.
    QVERIFY(!server.requests[0].headers.contains("cookie"));
    QCOMPARE(server.requests[1].headers.value("cookie"), "PHPSESSID=ward7");
    QCOMPARE(server.requests[2].headers.value("cookie"), "PHPSESSID=ward7");
}

void TestUpdate::windowsKeepWorkingWhileTheServerIsSlow()
{
    TestHttpServer server;
    UpdateFixture fixture(server.url());
    fixture.serve(server, "2021-09-01T15:30:00", "Fixed", "New");
    // A 5 s delay on the first request; a check that blocked the event loop would stop the
    // heartbeat for about that long.
    server.resources[versionTarget].delayMs = 5000;

    // The main window's own timer measures how long events wait while the server thinks.
    QElapsedTimer clock;
    qint64 last = 0, longestWait = 0;
    QTimer heartbeat;
    // Each 20 ms timeout records the gap since the previous one, so longestWait becomes the
    // largest stall the event loop had.
    heartbeat.setInterval(20);
    // The main window as context object ties the connection's lifetime to it.
    QObject::connect(&heartbeat, &QTimer::timeout, &fixture.main(), [&] {
        longestWait = std::max(longestWait, clock.elapsed() - last);
        last = clock.elapsed();
    });
    clock.start();
    heartbeat.start();
    QVERIFY(fixture.tick());
    const qint64 took = clock.elapsed();

    // The lower bound proves the delay was really waited out, so a small longestWait means the
    // loop kept turning rather than that the request was quick.
    QVERIFY2(took >= 4500, qPrintable(QString("the check took only %1 ms").arg(took)));
    QVERIFY2(longestWait < 1000, qPrintable(QString("events waited %1 ms").arg(longestWait)));
    QVERIFY(fixture.main().trayIcon->isVisible());
}

void TestUpdate::silentServerEndsTheCheckAtTheTimeout()
{
    TestHttpServer server;
    UpdateFixture fixture(server.url());
    fixture.serve(server, "2021-09-01T15:30:00", "Fixed", "New");
    server.resources[versionTarget].delayMs = 4000;
    // The server waits 4000 ms but the check gives up after 300 ms; the 3000 ms bound leaves room
    // for slow machines while still proving the check did not wait for the server.
    fixture.main().updateCheck->setTimeout(300);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(fixture.tick());
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    // This fixture never set exactDate, so it stays invalid when the version request times out.
    QVERIFY(!fixture.main().exactDate.isValid());
    QVERIFY(fixture.app.messages.shown.isEmpty());
}

void TestUpdate::refusedAnswerEndsTheCheckAndIsLogged_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("server"); // "announced", "untold": 4 GiB with or without its length; "trickle": a byte a second
    QTest::addColumn<bool>("dateRead");

    // dateRead is true only when a notes request is the refused one, because the version is always
    // read first.
    QTest::newRow("version of 4 GiB, its length announced") << QByteArray(versionTarget) << "announced" << false;
    QTest::newRow("version of 4 GiB, its length untold") << QByteArray(versionTarget) << "untold" << false;
    QTest::newRow("bug fixes of 4 GiB") << QByteArray(bugsTarget) << "untold" << true;
    QTest::newRow("what's new of 4 GiB") << QByteArray(newsTarget) << "announced" << true;
    // Trickle tests the time limit rather than the size limit.
    QTest::newRow("version a byte a second") << QByteArray(versionTarget) << "trickle" << false;
}

void TestUpdate::refusedAnswerEndsTheCheckAndIsLogged()
{
    QFETCH(QByteArray, target);
    QFETCH(QString, server);
    QFETCH(bool, dateRead);

    TestHttpServer http;
    UpdateFixture fixture(http.url());
    fixture.serve(http, "2021-09-01T15:30:00", "Fixed the drugs total", "Prints the referral letter");
    TestHttpServer::Resource &answer = http.resources[target];
    if (server == "trickle") {
        answer.byteEveryMs = 1000; // the date would take 19 s
    } else {
        // The server makes up this many bytes of body; announceLength picks whether the size is
        // given up front or only found out while reading.
        answer.madeUpBytes = fourGiB;
        answer.announceLength = server == "announced";
    }
    MainWindow &main = fixture.main();
    // 1500 ms caps how long one answer may take; the trickled 19-byte version string needs 19 s at
    // a byte a second.
    main.updateCheck->setDeadline(1500);
    QTemporaryDir programFolder;
    // The refusal log is written beside the updater path, so a temporary folder keeps it apart and
    // readable below.
    main.updaterProgram = programFolder.filePath("zud-updater");
    main.bugsfixed = "earlier fixes";
    QSignalSpy balloons(&main, &MainWindow::balloonShown);
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);
    // Measured before the check so the growth afterwards shows the 4 GiB body was never buffered.
    const qint64 memoryBefore = residentKiB();

    QElapsedTimer clock;
    clock.start();
    QVERIFY(fixture.tick());
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    // The rest of the answer was never taken: the server could hand over little, and memory stayed flat.
    QVERIFY2(http.madeUpBytesSent.value(target) < 64 << 20, qPrintable(QString::number(http.madeUpBytesSent.value(target))));
    // 64 * 1024 KiB is the same 64 MiB bound as 64 << 20 bytes for what the server sent.
    QVERIFY2(residentKiB() - memoryBefore < 64 * 1024, qPrintable(QString("grew by %1 KiB").arg(residentKiB() - memoryBefore)));

    // What came before the refused answer stands; nothing after it is read or announced.
    QCOMPARE(main.exactDate, dateRead ? QDateTime(QDate(2021, 9, 1), QTime(15, 30)) : QDateTime());
    // Bug fixes are read second, so they hold the new text only when the what's-new request, the
    // third, was the refused one.
    QCOMPARE(main.bugsfixed, target == newsTarget ? "Fixed the drugs total" : "earlier fixes");
    QCOMPARE(balloons.count(), 0);
    QVERIFY(!main.trayIcon->isVisible());
    // The timer's check shows nothing, and the program goes on.
    QVERIFY(fixture.app.messages.shown.isEmpty());
    QCOMPARE(ending.count(), 0);
    // The check must be over, not left waiting on the refused connection.
    QVERIFY(!main.updateCheck->running());

    QFile log(programFolder.filePath("zud-updater.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // The two reasons tell the deadline apart from the size limit; the logged line names the
    // request target and one of them.
    const QString reason = server == "trickle" ? "the answer was not complete in the time allowed" : "the answer is larger than 256 KiB";
    QVERIFY2(logged.contains(QString("Update check: the answer to %1 was refused: %2.").arg(QString(target), reason)), qPrintable(logged));
}

void TestUpdate::systemUpdateTellsOfARefusedAnswer()
{
    TestHttpServer http;
    UpdateFixture fixture(http.url());
    fixture.serve(http, "2021-09-01T15:30:00", "Fixed the drugs total", "Prints the referral letter");
    // An unannounced 4 GiB body makes the size limit be found while reading rather than from a
    // header.
    http.resources[versionTarget].madeUpBytes = fourGiB;
    http.resources[versionTarget].announceLength = false;
    QTemporaryDir programFolder;
    fixture.main().updaterProgram = programFolder.filePath("zud-updater");
    // A Yes is queued in case the update question were asked; the single message counted below
    // shows it is not.
    fixture.app.messages.answers = {true};
    QSignalSpy done(fixture.main().updateCheck, &UpdateCheck::finished);

    fixture.main().systemUpdateAction->trigger();
    QVERIFY(done.wait(15000));
    // Told, and not asked to update from a server that answers so.
    QCOMPARE(fixture.app.messages.texts(MessageService::Kind::Warning), QStringList{unexpectedAnswer});
    QCOMPARE(fixture.app.messages.shown.size(), 1);
    // Only the sign-in's login dialog was opened, so no change-log window appeared.
    QCOMPARE(fixture.app.dialogs.opened, QStringList{"loginDialog"});
    // No override cursor may remain once the manual check has ended, even after a refusal.
    QVERIFY(!QApplication::overrideCursor());
    // Unlike the timer's check, the manual one both warns the user and writes the log.
    QVERIFY(QFileInfo::exists(programFolder.filePath("zud-updater.log")));
}

void TestUpdate::systemUpdateChecksThenShowsLogsOrAsks_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("bugs");
    QTest::addColumn<QByteArray>("news");
    QTest::addColumn<QString>("firstTitle"); // empty: no change logs, straight to the question
    QTest::addColumn<int>("height");

    const QByteArray newer = "2021-09-01T15:30:00";
    // An unreachable server shows no error at all; the manual check goes straight to the update
    // question.
    QTest::newRow("server unreachable") << false << newer << QByteArray("Fixed") << QByteArray("New") << QString() << 0;
    QTest::newRow("not newer") << true << QByteArray("2021-08-25T11:00:00") << QByteArray("Fixed") << QByteArray("New")
                               << QString() << 0;
    // Empty notes leave nothing to show, so the question is asked just as when the build is not
    // newer.
    QTest::newRow("newer, both notes empty") << true << newer << QByteArray() << QByteArray() << QString() << 0;
    // 245 pixels is the window height with one notes section, 420 with both.
    QTest::newRow("only what's new") << true << newer << QByteArray() << QByteArray("Prints the referral letter")
                                     << "What's New" << 245;
    QTest::newRow("only bug fixes") << true << newer << QByteArray("Fixed the drugs total") << QByteArray() << "Bug Fixes"
                                    << 245;
    QTest::newRow("both") << true << newer << QByteArray("Fixed the drugs total") << QByteArray("Prints the referral letter")
                          << "Bug Fixes" << 420;
}

void TestUpdate::systemUpdateChecksThenShowsLogsOrAsks()
{
    QFETCH(bool, reachable);
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, bugs);
    QFETCH(QByteArray, news);
    QFETCH(QString, firstTitle);
    QFETCH(int, height);

    TestHttpServer server;
    // The closed local port makes the unreachable row fail at connect time.
    UpdateFixture fixture(reachable ? server.url() : QStringLiteral("http://127.0.0.1:1"));
    fixture.serve(server, version, bugs, news);
    ChangeLogsSeen seen;
    // The recording step handles the change-log window if it opens, and the queued No declines the
    // update question if it is asked instead.
    fixture.app.dialogs.steps << lookAtChangeLogs(seen);
    fixture.app.messages.answers = {false};
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);
    QSignalSpy done(fixture.main().updateCheck, &UpdateCheck::finished);

    fixture.main().systemUpdateAction->trigger();
    QVERIFY(done.wait(15000));
    QVERIFY(!QApplication::overrideCursor());
    if (firstTitle.isEmpty()) {
        // No error of any kind: only the question, answered No, which changes nothing.
        QCOMPARE(fixture.app.messages.texts(), QStringList{question});
        QCOMPARE(fixture.app.messages.shown[0].kind, MessageService::Kind::Confirmation);
        QCOMPARE(fixture.app.dialogs.opened, QStringList{"loginDialog"});
    } else {
        QCOMPARE(fixture.app.dialogs.opened, (QStringList{"loginDialog", "changeLogsDialog"}));
        QVERIFY(fixture.app.messages.shown.isEmpty());
        QCOMPARE(seen.caption, "Update Logs");
        // The window shows the date with the month spelled out and a 12-hour clock.
        QCOMPARE(seen.date, "September 01, 2021 03:30 PM");
        QCOMPARE(seen.firstTitle, firstTitle);
        // The first section holds the bug fixes, or what's new when there are no bug fixes.
        QCOMPARE(seen.firstNotes, bugs.isEmpty() ? news : bugs);
        QCOMPARE(seen.height, height);
        QCOMPARE(seen.secondSection, height == 420);
        QCOMPARE(seen.secondNotes, height == 420 ? QString(news) : QString());
    }
    // Neither path starts the updater or ends the program here.
    QCOMPARE(ending.count(), 0);
}

void TestUpdate::withoutUpdateServerSystemUpdateSaysSo()
{
    // Both servers are empty, so config.txt gets neither line.
    UpdateFixture fixture{QString(), QString()};
    // The timer's check still signals finished without a server, and it shows nothing.
    QVERIFY(fixture.tick());
    fixture.main().systemUpdateAction->trigger();
    // Only the manual action tells the user, and as information rather than a warning.
    QCOMPARE(fixture.app.messages.texts(MessageService::Kind::Information), QStringList{notConfigured});
    QCOMPARE(fixture.app.messages.shown.size(), 1);
    QVERIFY(!fixture.main().updateCheck->running());
    QVERIFY(!fixture.main().trayIcon->isVisible());
}

void TestUpdate::balloonClickWhileTheLogsShowDoesNothing()
{
    UpdateFixture fixture(QStringLiteral("http://127.0.0.1:1"));
    MainWindow &main = fixture.main();
    // A newer date and notes are preset so a balloon click has something to show without running a
    // check.
    main.exactDate = QDateTime(QDate(2021, 9, 1), QTime(15, 30));
    main.bugsfixed = "Fixed the drugs total";
    int opened = 0;
    // The step clicks the balloon again while the change-log window is open; opened must stay 1,
    // so a second window is never stacked on the first.
    fixture.app.dialogs.steps << [&](QDialog &) {
        ++opened;
        emit main.trayIcon->messageClicked();
        return int(QDialog::Rejected);
    };
    emit main.trayIcon->messageClicked();
    QCOMPARE(opened, 1);
    QCOMPARE(fixture.app.dialogs.opened, (QStringList{"loginDialog", "changeLogsDialog"}));
    QVERIFY(fixture.app.messages.shown.isEmpty());
}

void TestUpdate::updateButtonHandsOverToTheUpdater_data()
{
    QTest::addColumn<bool>("downloadConfigured");
    QTest::addColumn<bool>("updaterPresent");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("handedOver");

    QTest::newRow("yes") << true << true << true << QString(question) << true;
    QTest::newRow("no") << true << true << false << QString(question) << false;
    QTest::newRow("updater missing") << true << false << true << QString() << false;
    QTest::newRow("no download server") << false << true << true << QString(notConfigured) << false;
}

void TestUpdate::updateButtonHandsOverToTheUpdater()
{
    QFETCH(bool, downloadConfigured);
    QFETCH(bool, updaterPresent);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    QFETCH(bool, handedOver);

    // The download line is written or left out by row; the update server is a closed port because
    // no check is run.
    UpdateFixture fixture(QStringLiteral("http://127.0.0.1:1"), downloadConfigured ? QStringLiteral("http://127.0.0.1:1") : QString());
    MainWindow &main = fixture.main();
    main.exactDate = QDateTime(QDate(2021, 9, 1), QTime(15, 30));
    main.updatelogs = "Prints the referral letter";

    // An updater that notes how it was started.
    QTemporaryDir folder;
    // The script records its argument count, first argument and physical working directory; pwd -P
    // resolves symbolic links, hence canonicalPath in the comparison below.
    const QString ran = folder.filePath("ran.txt");
    main.updaterProgram = folder.filePath("zud-updater");
    if (updaterPresent) {
        QFile script(main.updaterProgram);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$# $1 $(pwd -P)\" > '" + ran.toUtf8() + "'\n");
        script.close();
        // Owner execute permission lets the program start the script directly.
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    }
    // The single answer goes to the update question.
    fixture.app.messages.answers = {answer};
    int result = -1;
    // Clicks Update inside the change-log window; result records how that window closed, Accepted
    // only when the update was handed over.
    fixture.app.dialogs.steps << [&](QDialog &dialog) {
        QTest::mouseClick(static_cast<ChangeLogsDialog &>(dialog).updateButton, Qt::LeftButton);
        result = dialog.result();
        return result;
    };
    // When the updater cannot start, the session ends and the login dialog shows again, so a
    // sign-in step is queued for it.
    if (message.isEmpty())
        fixture.app.dialogs.steps << AppFixture::signIn("doctor", "doc1");
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);
    // A balloon click opens the change-log window from the preset date and notes, without any
    // check.
    emit main.trayIcon->messageClicked();

    if (message.isEmpty()) {
        QCOMPARE(fixture.app.messages.texts(MessageService::Kind::Warning),
                 QStringList{QString("The updater (%1) could not be started. The application keeps running.").arg(main.updaterProgram)});
        // The session ended for the update: the login shows again, and the list is searched anew.
        QCOMPARE(fixture.app.dialogs.opened.last(), "loginDialog");
        // The signed-in user afterwards is the one the queued sign-in used, proving the new login
        // went through.
        QCOMPARE(fixture.app.app->session.username, "DR. JOSE RIZAL");
    } else {
        QCOMPARE(fixture.app.messages.texts(), QStringList{message});
    }
    QCOMPARE(ending.count(), handedOver ? 1 : 0);
    QCOMPARE(result, int(handedOver ? QDialog::Accepted : QDialog::Rejected));
    if (handedOver) {
        // The script runs in its own process, so its file is polled for rather than checked once.
        QTRY_VERIFY(QFileInfo::exists(ran));
        QFile noted(ran);
        QVERIFY(noted.open(QIODevice::ReadOnly));
        // One parameter, "2", in the folder the program was started in (where config.txt is).
        QCOMPARE(QString::fromUtf8(noted.readAll()).trimmed(), "1 2 " + QDir(fixture.app.db.folder()).canonicalPath());
    } else {
        // Gives a wrongly started updater time to write its file before its absence is checked.
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(ran));
    }
}

void TestUpdate::buildDateIsTheOneBesideTheProgram()
{
    // The updater reads the installed build from this file; it must say what the program says.
    QFile file(QStringLiteral(ZUD_PROGRAM_DIR "/zud-build.txt"));
    // The file is looked up in ZUD_PROGRAM_DIR, a folder the build defines, and must exist there.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(BuildInfo::dateTime().isValid());
    // Both sides are compared as QDateTime, so the file's text only has to be in a form
    // VersionDate::parse accepts.
    QCOMPARE(VersionDate::parse(file.readAll()), BuildInfo::dateTime());
}

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
