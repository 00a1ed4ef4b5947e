/*
 * Looks up the catalogue the area functions build and runs its DDL: TableDef searches its columns
 * in order, tables() joins the areas once, and create() executes the generated statements.
 */
#include "Schema.h"

#include "../DbError.h"
#include "Catalogue.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

// Returns a pointer into columns, valid as long as this TableDef lives, and tables() keeps its
// TableDefs for the whole run.
const ColumnDef *TableDef::column(QStringView columnName) const
{
    for (const ColumnDef &def : columns) {
        if (columnName.compare(def.name, Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

QString TableDef::identityColumn() const
{
    for (const ColumnDef &def : columns) {
        if (def.identity)
            return def.name;
    }
    return {};
}

// The first column flagged identity or primaryKey wins, and table() places ID first, so an
// identity-keyed table never reports a natural key.
QString TableDef::keyColumn() const
{
    for (const ColumnDef &def : columns) {
        if (def.identity || def.primaryKey)
            return def.name;
    }
    return {};
}

namespace Schema {

const QList<TableDef> &tables()
{
    // Built on the first call and kept for the program's life, so the references and pointers
    // handed out stay valid. The areas are appended in this order, which is also the search order
    // of table().
    static const QList<TableDef> all = [] {
        QList<TableDef> list;
        for (auto area : {Catalogue::companyTables, Catalogue::admissionTables, Catalogue::userTables,
                          Catalogue::summaryTables, Catalogue::orderTables, Catalogue::pharmacyTables,
                          Catalogue::libraryTables, Catalogue::formTables})
            list += area();
        return list;
    }();
    return all;
}

const TableDef *table(QStringView name)
{
    for (const TableDef &def : tables()) {
        if (name.compare(def.name, Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

FieldDefs fieldsOf(QStringView tableName)
{
    FieldDefs fields;
    if (const TableDef *def = table(tableName)) {
        for (const ColumnDef &column : def->columns)
            fields.append(column);
    }
    return fields;
}

void create(QSqlDatabase &db, SqlEngine engine)
{
    // One transaction where the driver has them, so that a failure leaves no half-built schema.
    const bool transactional = db.driver()->hasFeature(QSqlDriver::Transactions);
    if (transactional && !db.transaction())
        throw DbError(db.lastError().text());
    for (const QString &statement : createStatements(engine)) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            // The query's error text is read before rolling back. Without transactions, the
            // statements already run stay applied.
            const QString driverText = query.lastError().text();
            if (transactional)
                db.rollback();
            throw DbError(driverText);
        }
    }
    if (transactional && !db.commit())
        throw DbError(db.lastError().text());
}

} // namespace Schema
