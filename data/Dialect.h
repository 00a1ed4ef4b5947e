#pragma once

#include "SqlEngine.h"

#include <QStringList>

// What differs between the engines. The datasets keep their SQL texts as the hospital's programs
// write them (SQL Server); `adapt` rewrites only what another engine cannot run, and every such
// rewrite is listed in Dialect.cpp.
class Dialect {
public:
    explicit Dialect(SqlEngine engine) : m_engine(engine) {}

    SqlEngine engine() const { return m_engine; }

    QString adapt(const QString &sql) const;

    // An INSERT with one positional parameter a column. When `identityColumn` is given, the
    // statement (SQL Server) yields the new identity as its result; on SQLite the driver's last
    // insert id serves.
    QString insertStatement(const QString &table, const QStringList &columns, const QString &identityColumn) const;
    bool insertYieldsIdentity() const { return m_engine == SqlEngine::SqlServer; }

    // UPDATE of the given columns of the row whose key column equals the last parameter.
    QString updateStatement(const QString &table, const QStringList &columns, const QString &keyColumn) const;

    // What the database check asks of the server, one row each: VERSION, EDITION, DBNAME and
    // LOGINNAME; and the columns of the table bound to the one parameter: COLUMN_NAME, DATA_TYPE
    // (SQLite: the declared type, sizes included), CHARACTER_MAXIMUM_LENGTH (-1: no limit),
    // NUMERIC_PRECISION, NUMERIC_SCALE, IS_NULLABLE ("YES", "NO") and COLUMN_DEFAULT.
    QString serverFactsStatement() const;
    QString columnsStatement() const;

private:
    SqlEngine m_engine;
};
