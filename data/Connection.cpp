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

Connection::Connection(QString name) : m_name(std::move(name)) {}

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

    bool opened = false;
    QString failure;
    {
        QSqlDatabase db;
        if (engine() == SqlEngine::SQLite) {
            // The SQLite driver would quietly create a missing file and every query would then fail.
            if (!QFileInfo::exists(settings.database))
                throw DbError(QStringLiteral("Database file not found: %1").arg(settings.database));
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(settings.database);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
            db.setDatabaseName(sqlServerConnectionString(settings, QString::fromLatin1(applicationName),
                                                         QSysInfo::machineHostName()));
            db.setUserName(settings.user);
            db.setPassword(settings.password);
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(loginTimeoutSeconds));
        }
        opened = db.open();
        if (!opened)
            failure = db.lastError().text();
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(failure);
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
    QSqlDatabase db = connection.database();
    bool begun;
    if (connection.engine() == SqlEngine::SQLite) {
        QSqlQuery begin(db);
        begun = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!begun)
            throw DbError(begin.lastError().text());
    } else {
        begun = db.transaction();
        if (!begun)
            throw DbError(db.lastError().text());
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
    QSqlDatabase db = database();
    const QList<std::function<void()>> done = std::exchange(m_afterCommit, {});
    m_transaction = false;
    if (commit && db.commit()) {
        for (const std::function<void()> &step : done)
            step();
        return;
    }
    const QString failure = commit ? db.lastError().text() : QString();
    db.rollback();
    if (commit)
        throw DbError(failure);
}
