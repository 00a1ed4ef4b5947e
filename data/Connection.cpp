#include "Connection.h"

#include "DbError.h"
#include "schema/Schema.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTimeZone>

#include <utility>

namespace {

constexpr auto applicationName = "Quorendix";
constexpr int loginTimeoutSeconds = 15;

// FreeTDS reads a braced value up to the first "}" that a ";" follows, and takes every other
// character as it stands (a "}}" stays two braces). A value is therefore braced as it is and ended
// by ";", and a value holding "};" cannot be passed at all.
QString attribute(const char *name, const QString &value, const QString &origin)
{
    if (value.contains(QStringLiteral("};")))
        throw DbError(QStringLiteral("The value of %1 cannot be passed to the SQL Server driver: it holds \"};\".").arg(origin));
    return QLatin1String(name) + QStringLiteral("={") + value + QStringLiteral("};");
}

} // namespace

QString sqlServerConnectionString(const DbSettings &settings, const QString &applicationName, const QString &workstation)
{
    const auto key = [](const char *name) { return QStringLiteral("\"%1\" in config.txt").arg(QLatin1String(name)); };
    QString text = QStringLiteral("DRIVER={FreeTDS};") + attribute("SERVER", settings.server, key("server:"));
    // Sent only when given: a port in the string would keep FreeTDS from asking the server for a
    // named instance's port, and would override a port the server names after a comma.
    if (const int port = settings.portNumber(); port > 0)
        text += QStringLiteral("PORT=%1;").arg(port);
    else if (port < 0)
        throw DbError(QStringLiteral("%1 is no port number.").arg(key("port:")));
    text += attribute("DATABASE", settings.database, key("db:")) + attribute("UID", settings.user, key("user:")) +
            attribute("PWD", settings.password, key("password:")) + QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;") +
            attribute("APP", applicationName, QStringLiteral("the application name")) +
            attribute("WSID", workstation, QStringLiteral("the workstation name"));
    return text;
}

namespace {

std::function<void(bool)> &busyHook()
{
    static std::function<void(bool)> hook;
    return hook;
}
int busyDepth = 0;

QString driverName(SqlEngine engine)
{
    switch (engine) {
    case SqlEngine::SQLite: return QStringLiteral("QSQLITE");
    case SqlEngine::SqlServer: return QStringLiteral("QODBC");
    case SqlEngine::PostgreSql: return QStringLiteral("QPSQL");
    }
    Q_UNREACHABLE();
}

// The first sentence of a failure: what could not be done, and what to look at.
QString whatFailed(DbError::Action action, SqlEngine engine, const QString &file)
{
    const bool embedded = engine == SqlEngine::SQLite;
    switch (action) {
    case DbError::Action::Connect:
        return embedded ? QStringLiteral("Could not open the database file %1. Check the \"db:\" line of config.txt and "
                                         "that the file exists.")
                              .arg(file)
                        : QStringLiteral("Could not connect to the database server. Check the \"server:\" and \"db:\" "
                                         "lines of config.txt, that the server is running and that this workstation "
                                         "reaches it over the network.");
    case DbError::Action::Read:
        return embedded ? QStringLiteral("Could not read from the database file %1. Check that the file is still there "
                                         "and that this account may read it.")
                              .arg(file)
                        : QStringLiteral("Could not read from the database. Check that the database server is running "
                                         "and reachable from this workstation.");
    case DbError::Action::Write:
        return embedded ? QStringLiteral("Could not save to the database file %1; nothing was saved. Check that the file "
                                         "is still there, is not read-only, and that this account may write to its folder.")
                              .arg(file)
                        : QStringLiteral("Could not save to the database; nothing was saved. Check that the database "
                                         "server is reachable and that the program's login may change these records.");
    }
    return {};
}

QString unusedName(const QString &name)
{
    static QHash<QString, int> made;
    const int earlier = made[name]++;
    return earlier == 0 ? name : QStringLiteral("%1#%2").arg(name).arg(earlier + 1);
}

} // namespace

Connection::Connection(QString name) : m_name(unusedName(name)) {}

void Connection::setBusyHook(std::function<void(bool)> hook)
{
    busyHook() = std::move(hook);
}

Connection::Busy::Busy()
{
    if (busyDepth++ == 0 && busyHook())
        busyHook()(true);
}

Connection::Busy::~Busy()
{
    if (--busyDepth == 0 && busyHook())
        busyHook()(false);
}

bool Connection::isLost(const QSqlError &error) const
{
    if (engine() == SqlEngine::SQLite || !m_connected)
        return false;
    // The SQL Server driver keeps the connection open after a link failure.
    if (!isOpen() || DbError::isLinkFailure(error))
        return true;
    // Every refusal from a PostgreSQL server carries an SQLSTATE; a failure without one came from
    // the driver, which finds the connection closed only when it next talks to the server.
    if (engine() != SqlEngine::PostgreSql || !error.nativeErrorCode().isEmpty())
        return false;
    QSqlQuery probe(database());
    probe.exec(QStringLiteral("SELECT 1"));
    return !isOpen();
}

DbError Connection::failure(DbError::Action action, const QSqlError &error) const
{
    if (action != DbError::Action::Connect && isLost(error)) {
        m_lost = true;
        // A write outside a transaction, or a commit, may have reached the server before the
        // connection broke; inside one, the server rolls back what it was sent.
        const bool inDoubt = action == DbError::Action::Write && !m_inTransaction;
        const QString saved = action == DbError::Action::Read ? QStringLiteral(".")
                              : inDoubt ? QStringLiteral("; the changes may or may not have been saved: look at the "
                                                         "record before saving it again.")
                                        : QStringLiteral("; nothing was saved.");
        return DbError(QStringLiteral("The connection to the database was lost%1 Check that the database server is "
                                      "running and reachable from this workstation, then try again: the program "
                                      "connects again by itself.\n\n%2")
                           .arg(saved, DbError::driverWords(error)));
    }
    if (DbError::isLockWait(error)) {
        return DbError(QStringLiteral("The database is busy: another workstation is saving to it. Wait a moment and try "
                                      "again; nothing was changed.\n\n") +
                       DbError::driverWords(error));
    }
    return failure(action, DbError::driverWords(error));
}

DbError Connection::failure(DbError::Action action, const QString &driverWords) const
{
    QString text = whatFailed(action, engine(), m_file);
    if (!driverWords.isEmpty())
        text += QStringLiteral("\n\n") + driverWords;
    return DbError(text);
}

Connection::~Connection()
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

void Connection::open(const DbSettings &settings)
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    m_dialect = Dialect(settings.engine());
    m_file = engine() == SqlEngine::SQLite ? settings.database : QString();
    const Busy busy;

    const QString driver = driverName(engine());
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        throw DbError(QStringLiteral("The database driver %1 is not installed on this workstation. Install the "
                                     "program's database drivers (for SQL Server: Qt's ODBC driver, unixODBC and "
                                     "FreeTDS; for PostgreSQL: Qt's PostgreSQL driver).")
                          .arg(driver));
    }
    bool opened = false;
    QSqlError refusal;
    {
        QSqlDatabase db;
        switch (engine()) {
        case SqlEngine::SQLite:
            // The SQLite driver would quietly create a missing file and every query would then fail.
            if (!QFileInfo::exists(settings.database))
                throw failure(DbError::Action::Connect, QStringLiteral("No such file."));
            db = QSqlDatabase::addDatabase(driver, m_name);
            db.setDatabaseName(settings.database);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            break;
        case SqlEngine::SqlServer: {
            // The login travels in the connection string, braced like every other value: the
            // driver would append it unbraced.
            const QString connectionString =
                sqlServerConnectionString(settings, QString::fromLatin1(applicationName), QSysInfo::machineHostName());
            db = QSqlDatabase::addDatabase(driver, m_name);
            db.setDatabaseName(connectionString);
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(loginTimeoutSeconds));
            break;
        }
        case SqlEngine::PostgreSql: {
            // The driver quotes each value into the connection string itself. "server:" is a host,
            // or the folder of a Unix socket.
            const int port = settings.portNumber();
            if (port < 0)
                throw DbError(QStringLiteral("\"port:\" in config.txt is no port number."));
            db = QSqlDatabase::addDatabase(driver, m_name);
            db.setHostName(settings.server);
            if (port > 0)
                db.setPort(port);
            db.setDatabaseName(settings.database);
            db.setUserName(settings.user);
            db.setPassword(settings.password);
            db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=%2")
                                     .arg(loginTimeoutSeconds)
                                     .arg(QLatin1String(applicationName)));
            break;
        }
        }
        opened = db.open();
        refusal = opened ? startSession(db) : db.lastError();
        if (refusal.isValid()) {
            opened = false;
            db.close();
        }
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(m_name);
        throw failure(DbError::Action::Connect, refusal);
    }
    m_connected = true;
    m_lost = false;
}

QSqlError Connection::startSession(QSqlDatabase &db) const
{
    if (engine() != SqlEngine::PostgreSql)
        return {};
    // The driver hands a date-time over as a UTC moment, which the server stores as the session
    // zone's wall time, and reads a stored one as local time: the session reckons in the
    // workstation's zone, so the columns hold local time, as SQL Server's do.
    QSqlQuery zone(db);
    zone.prepare(QStringLiteral("SELECT set_config('TimeZone', ?, false)"));
    zone.addBindValue(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    return zone.exec() ? QSqlError() : zone.lastError();
}

void Connection::reopenIfLost()
{
    if (!m_lost)
        return;
    const Busy busy;
    QSqlDatabase db = database();
    db.close();
    const QSqlError refusal = db.open() ? startSession(db) : db.lastError();
    if (refusal.isValid()) {
        db.close();
        throw failure(DbError::Action::Connect, refusal);
    }
    m_lost = false;
}

void Connection::close()
{
    m_connected = false;
    m_lost = false;
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).close();
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery Connection::statement(const QString &written)
{
    if (!m_inTransaction)
        reopenIfLost();
    QSqlQuery query(database());
    query.setForwardOnly(true);
    ++m_statementCount;
    if (m_trace)
        m_trace(written, query);
    return query;
}

QSqlQuery Connection::execute(const QString &written, const QVariantList &values, DbError::Action action)
{
    return run(written, values, [&](const QSqlError &error) { return failure(action, error); });
}

QSqlQuery Connection::run(const QString &written, const QVariantList &values,
                          const std::function<DbError(const QSqlError &)> &failureOf)
{
    const Busy busy;
    QSqlQuery query = statement(written);
    if (!query.prepare(m_dialect.adapt(written)))
        throw failureOf(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw failureOf(query.lastError());
    return query;
}

DbError Connection::writeFailure(const QString &table, const QStringList &columns, const QVariantList &values,
                                 const QSqlError &error) const
{
    // PostgreSQL and SQL Server's older message do not say which column; the values do.
    if (!DbError::isTooLong(error))
        return failure(DbError::Action::Write, error);
    const TableDef *def = Schema::table(table);
    QStringList tooLong;
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i) {
        const ColumnDef *column = def ? def->column(columns.at(i)) : nullptr;
        const qsizetype length = values.at(i).toString().size();
        if (column && column->size > 0 && (column->type == FieldType::String || column->type == FieldType::FixedString) &&
            length > column->size)
            tooLong << QStringLiteral("%1 holds at most %2 characters, and %3 were given").arg(column->name).arg(column->size).arg(length);
    }
    if (tooLong.isEmpty()) {
        // A column narrower on this server than the program knows it: SQL Server's message 2628 names it.
        const QString named = DbError::tooLongColumn(error);
        if (named.isEmpty())
            return failure(DbError::Action::Write, error);
        tooLong << QStringLiteral("%1 holds less than was given").arg(named);
    }
    return failure(DbError::Action::Write, QStringLiteral("Too long for the database: %1.\n\n%2")
                                               .arg(tooLong.join(QStringLiteral("; ")), DbError::driverWords(error)));
}

void Connection::holdTable(const QString &table)
{
    if (engine() != SqlEngine::PostgreSql)
        return;
    // Sent as it is: PostgreSQL cannot prepare a LOCK.
    const Busy busy;
    const QString sql = QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table);
    QSqlQuery lock = statement(sql);
    if (!lock.exec(sql))
        throw failure(DbError::Action::Write, lock.lastError());
}

QVariant Connection::insertRow(const QString &table, const QStringList &columns, const QVariantList &values,
                               const QString &identityColumn)
{
    QSqlQuery query = run(m_dialect.insertStatement(table, columns, identityColumn), values,
                          [&](const QSqlError &error) { return writeFailure(table, columns, values, error); });
    if (identityColumn.isEmpty())
        return {};
    const QVariant id = m_dialect.insertYieldsIdentity() ? (query.next() ? query.value(0) : QVariant()) : query.lastInsertId();
    if (id.isNull())
        throw failure(DbError::Action::Write, QStringLiteral("%1: the new row's %2 could not be read back").arg(table, identityColumn));
    return id;
}

int Connection::updateRow(const QString &table, const QStringList &columns, const QVariantList &values,
                          const QString &keyColumn, const QVariant &key, const QStringList &conditions,
                          const QVariantList &conditionValues)
{
    return run(m_dialect.updateStatement(table, columns, keyColumn, conditions), QVariantList(values) << key << conditionValues,
               [&](const QSqlError &error) { return writeFailure(table, columns, values, error); })
        .numRowsAffected();
}

Connection::Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    if (connection.m_inTransaction)
        return;
    connection.reopenIfLost();
    const Busy busy;
    QSqlDatabase db = connection.database();
    if (connection.engine() == SqlEngine::SQLite) {
        // Takes the write lock at once, so that what the transaction reads first stays true until
        // it commits (SQL Server holds such reads with the statements' lock hints).
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw connection.failure(DbError::Action::Write, begin.lastError());
    } else if (!db.transaction()) {
        throw connection.failure(DbError::Action::Write, db.lastError());
    }
    m_outermost = true;
    connection.m_inTransaction = true;
    connection.m_transactionDoomed = false;
}

Connection::Transaction::~Transaction()
{
    if (m_committed)
        return;
    if (!m_outermost) {
        m_connection.m_transactionDoomed = true;
        return;
    }
    m_connection.database().rollback();
    m_connection.m_inTransaction = false;
    m_connection.m_onCommit.clear();
}

void Connection::Transaction::onCommit(std::function<void()> applied)
{
    m_connection.m_onCommit.append(std::move(applied));
}

void Connection::Transaction::commit()
{
    if (!m_outermost) {
        m_committed = true;
        return;
    }
    if (m_connection.m_transactionDoomed)
        throw DbError(QStringLiteral("A part of the changes failed; nothing was written."));
    const Busy busy;
    QSqlDatabase db = m_connection.database();
    if (!db.commit()) {
        // A commit whose answer never came is in doubt: it is counted as out of the transaction.
        m_connection.m_inTransaction = false;
        const QSqlError error = db.lastError();
        throw m_connection.failure(DbError::Action::Write, error);
    }
    m_committed = true;
    m_connection.m_inTransaction = false;
    const QList<std::function<void()>> applied = std::exchange(m_connection.m_onCommit, {});
    for (const auto &done : applied)
        done();
}
