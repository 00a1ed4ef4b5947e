/*
 * Makes each test's database on SQLite or PostgreSQL and hides most of the difference between
 * them. Whether an instance is on a server is known only by m_serverDatabase being non-empty. The
 * constructor makes the database and then the schema. The destructor closes and removes the
 * connection, then drops a server database through a short-lived connection to the server's
 * "postgres" database. Fixture SQL goes through run() (prepared, positional binds) or direct()
 * (sent as it is). Any failure ends the whole test process with qFatal and the SQL text.
 */
#include "TestDb.h"

#include "schema/Schema.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimeZone>
#include <QUuid>

namespace {

QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        qFatal("prepare failed: %s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
    // Values bind in order to the "?" placeholders.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("exec failed: %s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
    return query;
}

// A statement sent as it is: PostgreSQL cannot prepare some (CREATE DATABASE, a function with
// its body).
void direct(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        qFatal("exec failed: %s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
}

// The server's settings for `database`, from the environment.
DbSettings serverSettings(const QString &database)
{
    DbSettings settings;
    settings.driver = QStringLiteral("postgres");
    settings.server = qEnvironmentVariable("ZUD_TEST_PG_HOST", QStringLiteral("localhost"));
    settings.port = qEnvironmentVariable("ZUD_TEST_PG_PORT");
    settings.user = qEnvironmentVariable("ZUD_TEST_PG_USER", QStringLiteral("zud"));
    settings.password = qEnvironmentVariable("ZUD_TEST_PG_PASSWORD");
    settings.database = database;
    return settings;
}

// Date-times reckoned in the machine's zone, as the program's Connection has them.
void startSession(QSqlDatabase &db)
{
    // The third argument false makes the setting last for the session, not just the current
    // transaction.
    run(db, QStringLiteral("SELECT set_config('TimeZone', ?, false)"), {QString::fromUtf8(QTimeZone::systemTimeZoneId())});
}

// Opens a PostgreSQL connection as the program's Connection does.
QSqlDatabase openServer(const QString &connectionName, const DbSettings &settings)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(settings.server);
    // Only a positive port is set; otherwise the driver keeps its default.
    if (settings.portNumber() > 0)
        db.setPort(settings.portNumber());
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    if (!db.open())
        qFatal("cannot connect to PostgreSQL on %s: %s", qPrintable(settings.server), qPrintable(db.lastError().text()));
    startSession(db);
    return db;
}

// Runs `sql` on the server's maintenance database (to make and drop the tests' own).
void onMaintenance(const QString &sql)
{
    // A fresh UUID as the connection name cannot clash with the fixture's connection or the
    // program's.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = openServer(name, serverSettings(QStringLiteral("postgres")));
        direct(db, sql);
    }
    // The inner block has already destroyed the QSqlDatabase handle, so the connection is no
    // longer in use when it is removed.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

SqlEngine TestDb::engine()
{
    // Read once per run; every later call returns the same engine.
    static const SqlEngine chosen = qEnvironmentVariable("ZUD_TEST_ENGINE") == u"postgres" ? SqlEngine::PostgreSql : SqlEngine::SQLite;
    return chosen;
}

QString TestDb::engineName()
{
    return engine() == SqlEngine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString TestDb::failureStart(DbError::Action action) const
{
    const bool write = action == DbError::Action::Write;
    const QString start = write ? QStringLiteral("Could not save to the database") : QStringLiteral("Could not read from the database");
    const QString end = write ? QStringLiteral(";") : QStringLiteral(".");
    // For example, a write on SQLite gives "Could not save to the database file <path>;".
    return engine() == SqlEngine::SQLite ? start + QStringLiteral(" file ") + path() + end : start + end;
}

TestDb::TestDb() : m_connectionName(QUuid::createUuid().toString())
{
    if (engine() == SqlEngine::PostgreSql) {
        // Id128 gives hex digits with no braces or dashes, so the name works as an unquoted
        // identifier.
        m_serverDatabase = QStringLiteral("zud_test_") + QUuid::createUuid().toString(QUuid::Id128);
        onMaintenance(QStringLiteral("CREATE DATABASE %1").arg(m_serverDatabase));
        m_db = openServer(m_connectionName, serverSettings(m_serverDatabase));
    } else {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        m_db.setDatabaseName(path());
        if (!m_db.open())
            qFatal("cannot open %s", qPrintable(path()));
    }
    // The schema is made through the fixture's own connection once it is open, on either engine.
    Schema::create(m_db, engine());
}

TestDb::~TestDb()
{
    m_db.close();
    // The handle is released before removeDatabase(), because the connection must not be in use
    // when it is removed.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    // The program's connections may still be open when a fixture ends: they are cut.
    if (!m_serverDatabase.isEmpty())
        onMaintenance(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_serverDatabase));
}

void TestDb::reconnect()
{
    m_db.close();
    if (!m_db.open())
        qFatal("cannot connect again: %s", qPrintable(m_db.lastError().text()));
    if (engine() == SqlEngine::PostgreSql)
        startSession(m_db);
}

DbSettings TestDb::settings() const
{
    if (!m_serverDatabase.isEmpty())
        return serverSettings(m_serverDatabase);
    DbSettings settings;
    settings.driver = QStringLiteral("sqlite");
    settings.database = path();
    return settings;
}

void TestDb::writeConfig(const QString &folder) const
{
    QFile file(folder + QStringLiteral("/config.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        qFatal("cannot write config.txt");
    const DbSettings given = settings();
    // On SQLite the server field is empty, and only the server settings add port, user and
    // password.
    QString text = QStringLiteral("server:%1\ndb:%2\ndriver:%3\n").arg(given.server, given.database, given.driver);
    if (!m_serverDatabase.isEmpty())
        text += QStringLiteral("port:%1\nuser:%2\npassword:%3\n").arg(given.port, given.user, given.password);
    file.write(text.toUtf8());
}

qint64 TestDb::insert(const QString &table, const QVariantMap &values)
{
    // keys() and values() of a QVariantMap come in the same sorted key order, so each column lines
    // up with its bound value.
    const QStringList columns = values.keys();
    QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(table, columns.join(u", "), QStringList(columns.size(), QStringLiteral("?")).join(u", "));
    if (m_serverDatabase.isEmpty())
        return run(m_db, sql, values.values()).lastInsertId().toLongLong();
    const TableDef *def = Schema::table(table);
    const QString identity = def ? def->identityColumn() : QString();
    // Tables that Schema does not know, or that have no identity column, give 0 on the server.
    if (identity.isEmpty()) {
        run(m_db, sql, values.values());
        return 0;
    }
    QSqlQuery inserted = run(m_db, sql + QStringLiteral(" RETURNING ") + identity, values.values());
    inserted.next();
    const qint64 id = inserted.value(0).toLongLong();
    // A fixture that gives the identity itself moves the server's count past it, as SQLite's is.
    if (values.contains(identity))
        run(m_db, QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), (SELECT MAX(%2) FROM %1))").arg(table.toLower(), identity.toLower()), {});
    return id;
}

void TestDb::skipDurability()
{
    exec(m_serverDatabase.isEmpty() ? QStringLiteral("PRAGMA synchronous = OFF") : QStringLiteral("SET synchronous_commit = off"));
}

void TestDb::exec(const QString &sql, const QVariantList &values)
{
    // Without values the statement is sent unprepared, so statements PostgreSQL cannot prepare
    // still run.
    if (values.isEmpty())
        direct(m_db, sql);
    else
        run(m_db, sql, values);
}

QVariant TestDb::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(m_db, sql, values);
    // A query with no rows gives a null QVariant.
    return query.next() ? query.value(0) : QVariant();
}

void TestDb::refuseWrites(const QString &table, const QStringList &operations, const QString &when, const QString &text)
{
    const QString refusal = text.isEmpty() ? refusalText(table) : text;
    // For example, when = "NEW.x > 0" becomes " WHEN (NEW.x > 0)".
    const QString condition = when.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(when);
    if (!m_serverDatabase.isEmpty()) {
        // One function for every table, so that refusals of the same text read the same.
        exec(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_writes() RETURNS trigger LANGUAGE plpgsql AS "
                            "$$ BEGIN RAISE EXCEPTION '%', TG_ARGV[0]; END $$"));
        // Each operation gets its own trigger, named from the table and the operation, and passes
        // the refusal text as TG_ARGV[0]. Calling again replaces a trigger.
        for (const QString &operation : operations)
            exec(QStringLiteral("CREATE OR REPLACE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 FOR EACH ROW%3 EXECUTE FUNCTION refuse_writes('%4')")
                     .arg(table, operation, condition, refusal));
        return;
    }
    // With IF NOT EXISTS, a repeat call for the same table and operation keeps the first trigger's
    // condition and text.
    for (const QString &operation : operations)
        exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS refuse_%1_%2 BEFORE %2 ON %1%3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                 .arg(table, operation, condition, refusal));
}

void TestDb::allowWrites(const QString &table)
{
    // PostgreSQL needs the table to find a trigger; SQLite trigger names hold for the whole
    // database.
    const QString on = m_serverDatabase.isEmpty() ? QString() : QStringLiteral(" ON ") + table;
    // All three operations are dropped, whichever were refused. IF EXISTS skips the triggers that
    // were never made.
    for (const char *operation : {"INSERT", "UPDATE", "DELETE"})
        exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_%1_%2%3").arg(table, QLatin1String(operation), on));
}
