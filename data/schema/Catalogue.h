#pragma once

// Building blocks of the table catalogue. Internal to the schema library: each tables_*.cpp file
// describes the tables of one area with these, and Schema::tables() joins the areas.

#include "Schema.h"

#include <initializer_list>

namespace Catalogue {

// One entry of a table's column list: a single column (any FieldDef shorthand, or a ColumnDef
// from required()/primaryKey()) or a run of columns (numbered(), lettered(), ofType()).
struct Columns {
    Columns(const FieldDef &field);
    Columns(const ColumnDef &column);
    Columns(QList<ColumnDef> run);

    QList<ColumnDef> list;
};

// How a table is keyed. The identity kinds put an `ID` column first, assigned by the database.
enum class Key {
    None,       // no identity; a column may be marked primaryKey()
    Identity32, // `ID` 32-bit integer
    Identity64, // `ID` 64-bit integer, the usual key of the hospital information system's tables
};

// The table `name` with its key, columns in order and indexes (one column list each).
TableDef table(const QString &name, Key key, std::initializer_list<Columns> columns,
               std::initializer_list<QStringList> indexes = {});

ColumnDef required(const FieldDef &field);   // NOT NULL
ColumnDef primaryKey(const FieldDef &field); // natural key of a table without identity; required
ColumnDef anyCase(const FieldDef &field);    // compared regardless of case

FieldDef time(const QString &name);
FieldDef flag(const QString &name);      // Y/N flag: string of 1
FieldDef fixedFlag(const QString &name); // Y/N flag kept in a fixed one-character column

// Columns of one type, e.g. the flags of a group of check boxes; `model` gives type and size.
QList<ColumnDef> ofType(const FieldDef &model, std::initializer_list<const char *> names);
// `model`'s name followed by each number (G1 … G5) or letter (OB_A … OB_I) of the range.
QList<ColumnDef> numbered(const FieldDef &model, int first, int last);
QList<ColumnDef> lettered(const FieldDef &model, char first, char last);

// The tables of each area.
QList<TableDef> companyTables();
QList<TableDef> admissionTables();
QList<TableDef> userTables();
QList<TableDef> summaryTables();
QList<TableDef> orderTables();
QList<TableDef> pharmacyTables();
QList<TableDef> libraryTables();
QList<TableDef> formTables();

} // namespace Catalogue
