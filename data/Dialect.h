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
    // statement (SQL Server, PostgreSQL) yields the new identity as its result; on SQLite the
    // driver's last insert id serves.
    QString insertStatement(const QString &table, const QStringList &columns, const QString &identityColumn) const;
    bool insertYieldsIdentity() const { return m_engine != SqlEngine::SQLite; }

    // UPDATE of the given columns of the row whose key column equals the parameter after theirs,
    // and which also meets every one of `conditions` (with parameters of their own, after the key's).
    QString updateStatement(const QString &table, const QStringList &columns, const QString &keyColumn,
                            const QStringList &conditions = {}) const;
    // A condition that holds while the date-time `column` is within a millisecond of the
    // parameter given twice (the moment less and plus the slack): a stored time read back compares
    // equal although the server keeps it coarser than it hands it over (SQL Server's DATETIME
    // ticks in 1/300 s), or in another text form (SQLite).
    QString nearTimeCondition(const QString &column) const;

    // What the database check asks of the server, one row each: VERSION, EDITION, DBNAME and
    // LOGINNAME; and the columns of the table bound to the one parameter: COLUMN_NAME, DATA_TYPE
    // (SQLite: the declared type, sizes included), CHARACTER_MAXIMUM_LENGTH (-1: no limit),
    // NUMERIC_PRECISION, NUMERIC_SCALE, IS_NULLABLE ("YES", "NO") and COLUMN_DEFAULT.
    QString serverFactsStatement() const;
    QString columnsStatement() const;

private:
    SqlEngine m_engine;
};
