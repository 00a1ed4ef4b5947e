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
            // The login travels in the connection string, braced like every other value: the
            // driver would append it unbraced.
            const QString connectionString =
                sqlServerConnectionString(settings, QString::fromLatin1(applicationName), QSysInfo::machineHostName());
            db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
            db.setDatabaseName(connectionString);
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

QSqlQuery Connection::statement(const QString &written)
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    ++m_statementCount;
    if (m_trace)
        m_trace(written, query);
    return query;
}

QSqlQuery Connection::execute(const QString &written, const QVariantList &values)
{
    QSqlQuery query = statement(written);
    if (!query.prepare(m_dialect.adapt(written)))
        throw DbError(query.lastError().text());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError(query.lastError().text());
    return query;
}

QVariant Connection::insertRow(const QString &table, const QStringList &columns, const QVariantList &values,
                               const QString &identityColumn)
{
    QSqlQuery query = execute(m_dialect.insertStatement(table, columns, identityColumn), values);
    if (identityColumn.isEmpty())
        return {};
    const QVariant id = m_dialect.insertYieldsIdentity() ? (query.next() ? query.value(0) : QVariant()) : query.lastInsertId();
    if (id.isNull())
        throw DbError(QStringLiteral("%1: the new row's %2 could not be read back").arg(table, identityColumn));
    return id;
}

int Connection::updateRow(const QString &table, const QStringList &columns, const QVariantList &values,
                          const QString &keyColumn, const QVariant &key, const QStringList &conditions,
                          const QVariantList &conditionValues)
{
    return execute(m_dialect.updateStatement(table, columns, keyColumn, conditions), QVariantList(values) << key << conditionValues)
        .numRowsAffected();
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
