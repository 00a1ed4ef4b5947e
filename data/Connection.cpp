#include "Connection.h"

#include "DbError.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <stdexcept>

namespace {

constexpr auto applicationName = "Quorendix";
constexpr int loginTimeoutSeconds = 15;

QString braced(QString value)
{
    return u'{' + value.replace(u'}', QStringLiteral("}}")) + u'}';
}

} // namespace

QString sqlServerConnectionString(const DbSettings &settings, const QString &applicationName, const QString &workstation)
{
    return QStringLiteral("DRIVER={FreeTDS};SERVER=%1;PORT=%2;DATABASE=%3;TDS_Version=7.4;ClientCharset=UTF-8;APP=%4;WSID=%5")
        .arg(braced(settings.server), QString::number(settings.portNumber()), braced(settings.database),
             braced(applicationName), braced(workstation));
}

namespace {

std::function<void(bool)> &busyHook()
{
    static std::function<void(bool)> hook;
    return hook;
}
int busyDepth = 0;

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

} // namespace

Connection::Connection(QString name) : m_name(std::move(name)) {}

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

DbError Connection::failure(DbError::Action action, const QSqlError &error) const
{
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

    const QString driver = engine() == SqlEngine::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        throw DbError(QStringLiteral("The database driver %1 is not installed on this workstation. Install the "
                                     "program's database drivers (for SQL Server: Qt's ODBC driver, unixODBC and FreeTDS).")
                          .arg(driver));
    }
    bool opened = false;
    QSqlError refusal;
    {
        QSqlDatabase db;
        if (engine() == SqlEngine::SQLite) {
            // The SQLite driver would quietly create a missing file and every query would then fail.
            if (!QFileInfo::exists(settings.database))
                throw failure(DbError::Action::Connect, QStringLiteral("No such file."));
            db = QSqlDatabase::addDatabase(driver, m_name);
            db.setDatabaseName(settings.database);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        } else {
            db = QSqlDatabase::addDatabase(driver, m_name);
            db.setDatabaseName(sqlServerConnectionString(settings, QString::fromLatin1(applicationName),
                                                         QSysInfo::machineHostName()));
            db.setUserName(settings.user);
            db.setPassword(settings.password);
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(loginTimeoutSeconds));
        }
        opened = db.open();
        if (!opened)
            refusal = db.lastError();
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(m_name);
        throw failure(DbError::Action::Connect, refusal);
    }
}

void Connection::close()
{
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

void Connection::noteStatement(const QString &sql)
{
    ++m_statementCount;
    if (m_trace)
        m_trace(sql);
}

void Connection::afterCommit(std::function<void()> done)
{
    if (m_transaction)
        m_afterCommit.append(std::move(done));
    else
        done();
}

Connection::Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    if (connection.m_transaction)
        throw std::logic_error("Connection: transactions do not nest");
    const Busy busy;
    QSqlDatabase db = connection.database();
    bool begun;
    if (connection.engine() == SqlEngine::SQLite) {
        QSqlQuery begin(db);
        begun = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!begun)
            throw connection.failure(DbError::Action::Write, begin.lastError());
    } else {
        begun = db.transaction();
        if (!begun)
            throw connection.failure(DbError::Action::Write, db.lastError());
    }
    connection.m_transaction = true;
}

Connection::Transaction::~Transaction()
{
    if (m_open)
        m_connection.endTransaction(false);
}

void Connection::Transaction::commit()
{
    m_open = false;
    m_connection.endTransaction(true);
}

void Connection::endTransaction(bool commit)
{
    const Busy busy;
    QSqlDatabase db = database();
    const QList<std::function<void()>> done = std::exchange(m_afterCommit, {});
    m_transaction = false;
    if (commit && db.commit()) {
        for (const std::function<void()> &step : done)
            step();
        return;
    }
    const QSqlError refusal = db.lastError();
    db.rollback();
    if (commit)
        throw failure(DbError::Action::Write, refusal);
}
