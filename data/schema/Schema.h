#pragma once

#include "../FieldDef.h"
#include "../SqlEngine.h"

#include <QStringList>

class QSqlDatabase;

// The replacement schema: every table and column the program reads or writes, with the types and
// widths the hospital information system has them in. One catalogue serves the DDL of each engine
// and the field lists of the "SELECT *" datasets.
struct ColumnDef : FieldDef {
    bool identity = false; // assigned by the database on insert; never written by the program
    bool required = false; // NOT NULL
    bool primaryKey = false; // natural key of a table without identity; then also required
    // Compared regardless of case, as the hospital server's usual collation compares it; SQLite
    // and PostgreSQL declare it so (SQL Server leaves it to the database's collation).
    bool anyCase = false;
};

struct IndexDef {
    QString name;
    QStringList columns;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QList<IndexDef> indexes;

    const ColumnDef *column(QStringView columnName) const; // case-insensitive; null when absent
    QString identityColumn() const;                        // empty when the table has none
    QString keyColumn() const; // the identity column, else the primary key; empty when none
};

namespace Schema {
const QList<TableDef> &tables();
const TableDef *table(QStringView name); // case-insensitive; null when absent
FieldDefs fieldsOf(QStringView tableName); // the columns as dataset fields, in table order

// CREATE TABLE and CREATE INDEX statements, one a string, without a terminating ";".
QStringList createStatements(SqlEngine engine);
// The statements as one script, each ended by ";" (SQLite, PostgreSQL) or ";" and "GO" (SQL Server), after a
// comment line that names the generator; db/schema holds these scripts as committed files.
QString createScript(SqlEngine engine);
// Runs the statements on an open, empty database; throws DbError with the driver's text on failure.
void create(QSqlDatabase &db, SqlEngine engine);
} // namespace Schema
