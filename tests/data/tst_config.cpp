/*
 * Checks how Config::parse reads a settings text of "key:value" lines into DbSettings, which
 * engine, login and port it falls back to, and how sqlServerConnectionString builds the driver's
 * connection string from those settings. Each test wraps a QString in a QTextStream, so no file on
 * disk is read. keys and engineNamed vary the file's text. connectionString and
 * valuesTheDriverCannotTakeAreRefused vary single values and check either the string built or the
 * DbError thrown. Config::parseClaim is checked to read its certification key from the same text
 * by the same rules.
 */
#include "Config.h"
#include "Connection.h"
#include "DbError.h"

#include <QTest>
#include <QTextStream>

class TestConfig : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void loginDefaultsAndEngine();
    void engineNamed_data();
    void engineNamed();
    void connectionString_data();
    void connectionString();
    void valuesTheDriverCannotTakeAreRefused_data();
    void valuesTheDriverCannotTakeAreRefused();
};

// Each row gives the file's text and the server and database expected, where an empty expectation
// means the key was not taken. So the rows show that keys are case sensitive, must start the line,
// and that the value is everything after the first colon. In the 100-character row the value is 10
// blanks and 95 x's: the cut to 100 leaves 10 blanks and 90 x's, and dropping the leading blanks
// then leaves 90 x's.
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
    // The \r before each line end is not kept in the value, although other trailing blanks are, as
    // the row above shows.
    QTest::newRow("windows line ends") << "server:HOSPSRV\r\ndb:HISDB\r\n" << "HOSPSRV" << "HISDB";
    QTest::newRow("empty file") << "" << "" << "";
}

// Config::parse takes any QTextStream, here one reading the row's string from its start.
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

// A file of only server and db lines falls back to the SQL Server engine, a built-in login and
// port 0. A file naming the driver, login and port uses them.
void TestConfig::loginDefaultsAndEngine()
{
    QString hospitalFile = "server:HOSPSRV\ndb:HISDB\n";
    QTextStream hospital(&hospitalFile);
    const DbSettings existing = Config::parse(hospital);
    QCOMPARE(existing.engine(), SqlEngine::SqlServer); // an existing hospital's file keeps working
    QCOMPARE(existing.user, "sa");
    QCOMPARE(existing.password, "4190835");
    QCOMPARE(existing.portNumber(), 0); // none: the driver finds it

    // The blanks after "driver:" and "certification:" are dropped like any leading blanks, so the
    // engine name and the id still match.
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
    // Without a certification line the id is an empty string, not an error.
    QCOMPARE(Config::parseClaim(hospitalClaim).certification, "");
}

// In these rows the driver name matches regardless of letter case and trailing blanks. "postgres"
// and "PostgreSQL" pick PostgreSQL, "sqlite" picks SQLite, and a misspelt name, another name or
// none keeps SQL Server.
void TestConfig::engineNamed_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<SqlEngine>("engine");
    QTest::newRow("none") << "" << SqlEngine::SqlServer;
    QTest::newRow("sqlite") << "sqlite" << SqlEngine::SQLite;
    QTest::newRow("postgres") << "postgres" << SqlEngine::PostgreSql;
    QTest::newRow("PostgreSQL, blanks after") << "PostgreSQL  " << SqlEngine::PostgreSql;
    QTest::newRow("postgres, misspelt") << "postgre" << SqlEngine::SqlServer;
    QTest::newRow("anything else") << "mssql" << SqlEngine::SqlServer;
}

void TestConfig::engineNamed()
{
    QFETCH(QString, driver);
    QFETCH(SqlEngine, engine);
    // The server is a socket path in every row, even where SQL Server is expected, so the engine
    // follows the driver line alone.
    QString file = "server:/run/postgresql\ndb:HISDB\ndriver:" + driver + "\n";
    QTextStream stream(&file);
    QCOMPARE(Config::parse(stream).engine(), engine);
}

// The expected strings fix the order of attributes: driver, server, an optional PORT, database,
// user, password, then the TDS version, character set, application and workstation. Every value
// except the port and the fixed ones is in braces.
void TestConfig::connectionString_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");
    const QString login = "DATABASE={HISDB};UID={sa};";
    const QString rest = "TDS_Version=7.4;ClientCharset=UTF-8;APP={Quorendix};WSID={WARD-PC};";
    QTest::newRow("the hospital's two lines") << "HOSPSRV" << "" << "4190835"
                                              << "DRIVER={FreeTDS};SERVER={HOSPSRV};" + login + "PWD={4190835};" + rest;
    // Without a port FreeTDS asks the server for the instance's port, or takes the one after a comma.
    QTest::newRow("named instance") << "HISSRV\\SQLEXPRESS" << "" << "pw"
                                    << "DRIVER={FreeTDS};SERVER={HISSRV\\SQLEXPRESS};" + login + "PWD={pw};" + rest;
    // The port after the comma stays inside SERVER, and no PORT attribute is added because the
    // port line is empty.
    QTest::newRow("port after a comma") << "HOST,1450" << "" << "pw" << "DRIVER={FreeTDS};SERVER={HOST,1450};" + login + "PWD={pw};" + rest;
    // The port line " 14330" loses its leading blank and becomes an unbraced PORT=14330 between
    // SERVER and DATABASE.
    QTest::newRow("port given") << "HOST" << " 14330" << "pw" << "DRIVER={FreeTDS};SERVER={HOST};PORT=14330;" + login + "PWD={pw};" + rest;
    // Braced as they are: a ";" cannot start an attribute, and FreeTDS would not undo "}}".
    QTest::newRow("semicolons and braces") << "SRV;UID=intruder" << "" << "p;w}d}"
                                           << "DRIVER={FreeTDS};SERVER={SRV;UID=intruder};" + login + "PWD={p;w}d}};" + rest;
}

// Every file has a port line, empty or not, so an empty port must add nothing to the string.
void TestConfig::connectionString()
{
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    QString file = "server:" + server + "\ndb:HISDB\nport:" + port + "\n";
    QTextStream stream(&file);
    DbSettings settings = Config::parse(stream);
    // The password is set on the parsed settings, not written into the file. The one row that
    // expects the built-in login keeps what parsing gave.
    if (password != "4190835")
        settings.password = password;
    QCOMPARE(sqlServerConnectionString(settings, "Quorendix", "WARD-PC"), expected);
}

// Each row pairs a key, colon included, with a value the connection string must not take: a "}"
// inside a braced value, a port with a letter, or a port of 70000, out of range.
void TestConfig::valuesTheDriverCannotTakeAreRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("password") << "password:" << "se};cret";
    QTest::newRow("login") << "user:" << "cf4};PWD=x";
    QTest::newRow("database") << "db:" << "HIS};DB";
    QTest::newRow("port") << "port:" << "14x30";
    QTest::newRow("port out of range") << "port:" << "70000";
}

// Parsing accepts each value, and the refusal comes only when the string is built. The DbError
// text must name the key in double quotes, e.g. "\"password:\"", and must not contain the value,
// so the password never reaches a message.
void TestConfig::valuesTheDriverCannotTakeAreRefused()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QString file = "server:HOSPSRV\ndb:HISDB\n" + key + value + "\n";
    QTextStream stream(&file);
    const DbSettings settings = Config::parse(stream);
    try {
        sqlServerConnectionString(settings, "Quorendix", "WARD-PC");
        // Reached only if the string was built; QFAIL ends the test here.
        QFAIL("accepted");
    } catch (const DbError &refusal) {
        QVERIFY2(refusal.text().contains("\"" + key + "\""), qPrintable(refusal.text()));
        QVERIFY2(!refusal.text().contains(value), qPrintable(refusal.text())); // the key, never the value
    }
}

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
