#pragma once

#include <QList>
#include <QString>

// The types the datasets read columns as, and the replacement schema declares them with.
enum class FieldType {
    String,      // character string of at most `size` characters (0: unbounded)
    FixedString, // fixed-length character column of `size` characters
    Text,        // character data without a fixed limit
    Int32,
    Int64,
    Float,       // double precision
    Single,      // single precision
    Decimal,     // exact decimal: `size` digits, `scale` after the point
    DateTime,
    Date,
    Time,
    Boolean,     // calculated fields only
    Binary,
};

// One field of a dataset (or one column of a table when it describes the schema).
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;  // characters of a string; precision of a decimal
    int scale = 0; // digits after the point of a decimal
    bool calculated = false;
};

using FieldDefs = QList<FieldDef>;

// Shorthands that keep dataset declarations to one line a field.
inline FieldDef str(const QString &name, int size = 20) { return {name, FieldType::String, size}; }
inline FieldDef fixedStr(const QString &name, int size) { return {name, FieldType::FixedString, size}; }
inline FieldDef text(const QString &name) { return {name, FieldType::Text}; }
inline FieldDef int32(const QString &name) { return {name, FieldType::Int32}; }
inline FieldDef int64(const QString &name) { return {name, FieldType::Int64}; }
inline FieldDef flt(const QString &name) { return {name, FieldType::Float}; }
inline FieldDef single(const QString &name) { return {name, FieldType::Single}; }
inline FieldDef decimal(const QString &name, int precision, int scale) { return {name, FieldType::Decimal, precision, scale}; }
inline FieldDef dateTime(const QString &name) { return {name, FieldType::DateTime}; }
inline FieldDef date(const QString &name) { return {name, FieldType::Date}; }
inline FieldDef boolean(const QString &name) { return {name, FieldType::Boolean}; }
inline FieldDef binary(const QString &name) { return {name, FieldType::Binary}; }

// Calculated fields are declared like stored ones and marked.
inline FieldDef calc(FieldDef def)
{
    def.calculated = true;
    return def;
}
