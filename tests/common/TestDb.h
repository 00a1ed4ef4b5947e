#pragma once

#include "Config.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantMap>

// A fresh SQLite database with the whole schema, in a temporary folder that goes with it.
// Fixtures are written through its own connection, as the hospital information system would.
class TestDb {
public:
    TestDb();
    ~TestDb();
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    QString path() const { return m_dir.filePath(QStringLiteral("test.sqlite")); }
    QString folder() const { return m_dir.path(); }
    DbSettings settings() const; // what a config.txt naming this database gives
    // Writes a config.txt for this database into `folder`.
    void writeConfig(const QString &folder) const;

    QSqlDatabase &db() { return m_db; }
    // Inserts one row and returns its identity (or the last insert id).
    qint64 insert(const QString &table, const QVariantMap &values);
    void exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});

private:
    QTemporaryDir m_dir;
    QString m_connectionName;
    QSqlDatabase m_db;
};
