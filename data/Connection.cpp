#include "Connection.h"

#include "DbError.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <utility>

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

QString unusedName(const QString &name)
{
    static QHash<QString, int> made;
    const int earlier = made[name]++;
    return earlier == 0 ? name : QStringLiteral("%1#%2").arg(name).arg(earlier + 1);
}

} // namespace

Connection::Connection(QString name) : m_name(unusedName(name)) {}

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

Connection::Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    if (connection.m_inTransaction)
        return;
    QSqlDatabase db = connection.database();
    if (connection.engine() == SqlEngine::SQLite) {
        // Takes the write lock at once, so that what the transaction reads first stays true until
        // it commits (SQL Server holds such reads with the statements' lock hints).
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw DbError(begin.lastError().text());
    } else if (!db.transaction()) {
        throw DbError(db.lastError().text());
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
    QSqlDatabase db = m_connection.database();
    if (!db.commit())
        throw DbError(db.lastError().text());
    m_committed = true;
    m_connection.m_inTransaction = false;
    const QList<std::function<void()>> applied = std::exchange(m_connection.m_onCommit, {});
    for (const auto &done : applied)
        done();
}
