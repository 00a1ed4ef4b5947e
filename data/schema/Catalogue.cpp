/*
 * Turns the short field descriptions of the tables_*.cpp files into TableDef values. Each wrapper
 * copies a FieldDef into a fresh ColumnDef and sets one flag, and the run builders repeat a model
 * under new names. table() then lays out the optional identity column, the listed columns and the
 * named indexes in order.
 */
#include "Catalogue.h"

namespace Catalogue {

namespace {

ColumnDef columnOf(const FieldDef &field)
{
    ColumnDef column;
    // Only the FieldDef part is copied, so a ColumnDef passed in loses its flags:
    // anyCase(required(f)) yields a column that is not required.
    static_cast<FieldDef &>(column) = field;
    return column;
}

ColumnDef renamed(const FieldDef &model, const QString &name)
{
    ColumnDef column = columnOf(model);
    column.name = name;
    return column;
}

ColumnDef identityKey(const FieldDef &field)
{
    ColumnDef id = columnOf(field);
    id.identity = true;
    return id;
}

} // namespace

Columns::Columns(const FieldDef &field) : list{columnOf(field)} {}
Columns::Columns(const ColumnDef &column) : list{column} {}
Columns::Columns(QList<ColumnDef> run) : list(std::move(run)) {}

TableDef table(const QString &name, Key key, std::initializer_list<Columns> columns,
               std::initializer_list<QStringList> indexes)
{
    TableDef def;
    def.name = name;
    // The ID column goes in front of the listed ones, so identityColumn() and keyColumn() find it
    // first, while Key::None adds nothing. Index names join the columns with underscores, so
    // HIS_ROOMRECORD with {HOSPITALRECORDID} gives IX_HIS_ROOMRECORD_HOSPITALRECORDID.
    if (key == Key::Identity32)
        def.columns.append(identityKey(int32(QStringLiteral("ID"))));
    else if (key == Key::Identity64)
        def.columns.append(identityKey(int64(QStringLiteral("ID"))));
    for (const Columns &entry : columns)
        def.columns += entry.list;
    // Index names are unique per database in SQLite, so they carry the table's name.
    for (const QStringList &indexColumns : indexes)
        def.indexes.append({QStringLiteral("IX_%1_%2").arg(name, indexColumns.join(u'_')), indexColumns});
    return def;
}

ColumnDef required(const FieldDef &field)
{
    ColumnDef column = columnOf(field);
    column.required = true;
    return column;
}

ColumnDef anyCase(const FieldDef &field)
{
    ColumnDef column = columnOf(field);
    column.anyCase = true;
    return column;
}

// Built on required(), so a natural key is NOT NULL as well.
ColumnDef primaryKey(const FieldDef &field)
{
    ColumnDef column = required(field);
    column.primaryKey = true;
    return column;
}

FieldDef time(const QString &name) { return {name, FieldType::Time}; }
FieldDef flag(const QString &name) { return str(name, 1); }
FieldDef fixedFlag(const QString &name) { return fixedStr(name, 1); }

QList<ColumnDef> ofType(const FieldDef &model, std::initializer_list<const char *> names)
{
    QList<ColumnDef> run;
    for (const char *name : names)
        run.append(renamed(model, QString::fromLatin1(name)));
    return run;
}

// Both ends are included, and a first number greater than last gives an empty run.
QList<ColumnDef> numbered(const FieldDef &model, int first, int last)
{
    QList<ColumnDef> run;
    for (int number = first; number <= last; ++number)
        run.append(renamed(model, model.name + QString::number(number)));
    return run;
}

QList<ColumnDef> lettered(const FieldDef &model, char first, char last)
{
    QList<ColumnDef> run;
    for (char letter = first; letter <= last; ++letter)
        run.append(renamed(model, model.name + QLatin1Char(letter)));
    return run;
}

} // namespace Catalogue
