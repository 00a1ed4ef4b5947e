#include "Config.h"
#include "Connection.h"

#include <QTest>
#include <QTextStream>

class TestConfig : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void loginDefaultsAndEngine();
    void connectionStringBracesValues();
};

void TestConfig::keys_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("database");

    QTest::newRow("two lines") << "server:HOSPSRV\ndb:HISDB\n" << "HOSPSRV" << "HISDB";
    QTest::newRow("capital S is no key") << "Server:HOSPSRV\ndb:HISDB\n" << "" << "HISDB";
    QTest::newRow("key not at the first character") << " server:HOSPSRV\n" << "" << "";
    QTest::newRow("only db") << "db:HISDB" << "" << "HISDB";
    QTest::newRow("last occurrence wins") << "server:A\nserver:B\ndb:X\ndb:Y\n" << "B" << "Y";
    QTest::newRow("leading blanks dropped, trailing kept") << "server:   HOSPSRV  \n" << "HOSPSRV  " << "";
    QTest::newRow("value after the first colon") << "server:HOST:1433\n" << "HOST:1433" << "";
    // 100 characters are cut first, blanks included, and only then the leading blanks go.
    QTest::newRow("100 characters before trimming")
        << QString("server:" + QString(10, ' ') + QString(95, 'x') + "\n") << QString(90, 'x') << "";
    QTest::newRow("windows line ends") << "server:HOSPSRV\r\ndb:HISDB\r\n" << "HOSPSRV" << "HISDB";
    QTest::newRow("empty file") << "" << "" << "";
}

void TestConfig::keys()
{
    QFETCH(QString, file);
    QFETCH(QString, server);
    QFETCH(QString, database);
    QTextStream stream(&file);
    const DbSettings settings = Config::parse(stream);
    QCOMPARE(settings.server, server);
    QCOMPARE(settings.database, database);
}

void TestConfig::loginDefaultsAndEngine()
{
    QString hospitalFile = "server:HOSPSRV\ndb:HISDB\n";
    QTextStream hospital(&hospitalFile);
    const DbSettings existing = Config::parse(hospital);
    QCOMPARE(existing.engine(), SqlEngine::SqlServer); // an existing hospital's file keeps working
    QCOMPARE(existing.user, "sa");
    QCOMPARE(existing.password, "4190835");
    QCOMPARE(existing.portNumber(), 1433);

    QString ownFile = "driver: SQLite\ndb:demo.sqlite\nuser:cf4\npassword:s3cret\nport:14330\ncertification: PCB-0042\n";
    QTextStream own(&ownFile);
    const DbSettings chosen = Config::parse(own);
    QCOMPARE(chosen.engine(), SqlEngine::SQLite);
    QCOMPARE(chosen.user, "cf4");
    QCOMPARE(chosen.password, "s3cret");
    QCOMPARE(chosen.portNumber(), 14330);
    // The certification id of electronic claims is read from the same file by the same rules.
    QTextStream claim(&ownFile);
    QCOMPARE(Config::parseClaim(claim).certification, "PCB-0042");
    QTextStream hospitalClaim(&hospitalFile);
    QCOMPARE(Config::parseClaim(hospitalClaim).certification, "");
}

void TestConfig::connectionStringBracesValues()
{
    DbSettings settings;
    settings.server = "SRV;UID=intruder";
    settings.database = "HIS}DB";
    const QString text = sqlServerConnectionString(settings, "Quorendix", "WARD-PC");
    QVERIFY(text.startsWith("DRIVER={FreeTDS};SERVER={SRV;UID=intruder};PORT=1433;DATABASE={HIS}}DB};"));
    QVERIFY(text.contains("TDS_Version=7.4;ClientCharset=UTF-8;APP={Quorendix};WSID={WARD-PC}"));
    QVERIFY(!text.contains("PWD"));
}

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
