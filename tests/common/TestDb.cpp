#include "TestDb.h"

#include "schema/Schema.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        qFatal("prepare failed: %s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("exec failed: %s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
    return query;
}

} // namespace

TestDb::TestDb() : m_connectionName(QUuid::createUuid().toString())
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path());
    if (!m_db.open())
        qFatal("cannot open %s", qPrintable(path()));
    Schema::create(m_db, SqlEngine::SQLite);
}

TestDb::~TestDb()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

DbSettings TestDb::settings() const
{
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
    file.write(QStringLiteral("server:\ndb:%1\ndriver:sqlite\n").arg(path()).toUtf8());
}

qint64 TestDb::insert(const QString &table, const QVariantMap &values)
{
    const QStringList columns = values.keys();
    const QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(table, columns.join(u", "), QStringList(columns.size(), QStringLiteral("?")).join(u", "));
    return run(m_db, sql, values.values()).lastInsertId().toLongLong();
}

void TestDb::exec(const QString &sql, const QVariantList &values)
{
    run(m_db, sql, values);
}

QVariant TestDb::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(m_db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

void TestDb::refuseWrites(const QString &table, const QStringList &operations)
{
    for (const QString &operation : operations)
        exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, '%3'); END")
                 .arg(table, operation, refusalText(table)));
}

void TestDb::allowWrites(const QString &table)
{
    for (const char *operation : {"INSERT", "UPDATE", "DELETE"})
        exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_%1_%2").arg(table, QLatin1String(operation)));
}
