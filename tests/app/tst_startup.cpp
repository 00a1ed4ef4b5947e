#include "AppFixture.h"
#include "BuildInfo.h"
#include "DateRange.h"
#include "Workstation.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void defaultDateRange_data();
    void defaultDateRange();
    void missingConfigWarnsAndKeepsRunning();
    void unreachableDatabaseShowsTheDriversMessage();
    void startsOnTheDatabaseOfConfig();
    void exitAsksFirst();
    void workstationAddressIsDottedDecimal();
};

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
    QTemporaryDir empty;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(empty.path());
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    {
        ZudApp app;
        app.f_Main->startUp();
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown[0].kind, MessageService::Kind::Warning);
        QCOMPARE(messages.shown[0].text, "Config.txt not found. Please create a config textfile.");
        // Without a server the connection fails with the driver's own words; no login is offered.
        QCOMPARE(messages.shown[1].kind, MessageService::Kind::Error);
        QVERIFY2(messages.shown[1].text.contains("FreeTDS"), qPrintable(messages.shown[1].text));
        QVERIFY(dialogs.opened.isEmpty());
        QVERIFY(app.f_Main->Logoff1->isEnabled());
    }
    QDir::setCurrent(previous);
}

void TestStartup::unreachableDatabaseShowsTheDriversMessage()
{
    QTemporaryDir folder;
    QFile config(folder.filePath("config.txt"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("server:127.0.0.1\nport:1\ndb:HISDB\n");
    config.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    {
        ZudApp app;
        app.f_Main->startUp();
        QCOMPARE(messages.texts(MessageService::Kind::Error).size(), 1);
        QVERIFY2(messages.shown[0].text.contains("Unable to connect"), qPrintable(messages.shown[0].text));
        QVERIFY(!messages.shown[0].text.contains("4190835")); // the password never shows
        QVERIFY(dialogs.opened.isEmpty());
        QVERIFY(!app.f_Main->tmr_Update->isActive());
    }
    QDir::setCurrent(previous);
}

void TestStartup::startsOnTheDatabaseOfConfig()
{
    AppFixture fixture;
    fixture.start();
    QVERIFY2(fixture.messages.shown.isEmpty(), qPrintable(fixture.messages.texts().join('|')));
    Tf_Main &main = fixture.main();
    // The build stamp: the build's date-time as digits (14 of them), set when the program was built.
    const QString stamp = main.dateUpdated.toString("MMddyyyyHHmmss");
    QCOMPARE(main.windowTitle(), "DAVAO DOCTORS HOSPITAL Zudmarin CF4 Template V1.02 Build " + stamp);
    QCOMPARE(fixture.app->f_Login->windowTitle(), "Zudmarin CF4 Template V1.02 " + stamp);
    QCOMPARE(fixture.dialogs.opened, QStringList{"f_Login"});
    QVERIFY(main.tmr_Update->isActive());
    QCOMPARE(main.tmr_Update->interval(), 1000000);
    QVERIFY(!main.tmr_Refresh->isActive());
    QVERIFY(main.dateUpdated.isValid());
    QCOMPARE(main.dateUpdated, BuildInfo::dateTime());
    const QDateTime now = QDateTime::currentDateTime();
    QCOMPARE(main.d1, defaultRangeStart(now));
    QCOMPARE(main.deFrom->date(), defaultRangeStart(now).date());
    QCOMPARE(main.deTo->date(), defaultRangeEnd(now).date());
    QCOMPARE(main.cbFilter->currentText(), "LASTNAME");
    QCOMPARE(main.rgStatus->checkedId(), 0);
    QVERIFY(!main.TrayIcon1->isVisible());
    // Every window exists from the start, hidden.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const char *name : {"f_ChangePassword", "f_Login", "f_RFA", "f_DoctorOrder", "f_Progress", "f_Report", "f_Meds",
                             "f_Freq", "f_Route", "f_Users", "f_UserTemp", "f_Charges", "f_ChangeLogs",
                             "f_UnpostRemarks", "f_brwICD"}) {
        const auto found = std::any_of(windows.cbegin(), windows.cend(),
                                       [&](QWidget *window) { return window->objectName() == name && !window->isVisible(); });
        QVERIFY2(found, name);
    }
}

void TestStartup::exitAsksFirst()
{
    AppFixture fixture;
    fixture.start();
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);
    fixture.messages.answers = {false, true};
    fixture.main().ExitApplication1->trigger();
    QCOMPARE(ending.count(), 0);
    fixture.main().ExitApplication1->trigger();
    QCOMPARE(ending.count(), 1);
    QCOMPARE(fixture.messages.texts(MessageService::Kind::Confirmation),
             QStringList(2, "Do you want to exit application?"));
}

void TestStartup::workstationAddressIsDottedDecimal()
{
    const QString address = GetIPAddress();
    static const QRegularExpression ipv4("^(\\d{1,3}\\.){3}\\d{1,3}$");
    QVERIFY2(address.isEmpty() || ipv4.match(address).hasMatch(), qPrintable(address));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
