#pragma once

#include "Config.h"
#include "DbError.h"
#include "SqlEngine.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantMap>

// A fresh database with the whole schema, and a temporary folder that goes with it. Fixtures are
// written through its own connection, as the hospital information system would.
//
// The engine is SQLite (a file in the folder) unless ZUD_TEST_ENGINE=postgres: then a database of
// its own on the PostgreSQL server that ZUD_TEST_PG_HOST (host or socket folder), ZUD_TEST_PG_PORT
// and ZUD_TEST_PG_USER name (scripts/pg-cluster.sh starts one), made for it and dropped after it.
class TestDb {
public:
    TestDb();
    ~TestDb();
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    // The engine the tests of this run use, and its name as the database check reports it.
    static SqlEngine engine();
    static QString engineName();
    // The start of the program's message for a failure of `action` on this database: "Could not
    // read from the database file <path>." on SQLite, "Could not read from the database." on a
    // server.
    QString failureStart(DbError::Action action) const;

    QString path() const { return m_dir.filePath(QStringLiteral("test.sqlite")); } // SQLite
    QString folder() const { return m_dir.path(); }
    DbSettings settings() const; // what a config.txt naming this database gives
    // Writes a config.txt for this database into `folder`.
    void writeConfig(const QString &folder) const;

    QSqlDatabase &db() { return m_db; }
    // Opens the fixture's own connection again, after the server it was on restarted.
    void reconnect();
    // Fixtures need no durability: their writes stop waiting for the disk.
    void skipDurability();
    // Inserts one row and returns its identity (or the last insert id).
    qint64 insert(const QString &table, const QVariantMap &values);
    void exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    // Makes the database refuse writes to `table` (as a server would refuse them: a constraint, a
    // lost permission), for every connection to it, until allowWrites; `operations` is any of
    // "INSERT", "UPDATE", "DELETE". `when`, if given, limits the refusal to rows that meet it (a
    // condition on NEW.<column>); the refusal says `text`, refusalText(table) if none is given.
    void refuseWrites(const QString &table,
                      const QStringList &operations = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")},
                      const QString &when = {}, const QString &text = {});
    void allowWrites(const QString &table);
    // The text the refusal carries, which the driver's error message then holds.
    static QString refusalText(const QString &table) { return QStringLiteral("writes to %1 refused").arg(table); }

private:
    QTemporaryDir m_dir;
    QString m_connectionName;
    QString m_serverDatabase; // PostgreSQL: the database made for this one
    QSqlDatabase m_db;
};
