#pragma once

#include "FieldDef.h"

#include <QDateTime>
#include <QVariant>

// Conversions between what a driver returns or a handler assigns and the value a field holds.
namespace Values {

// The value a field of `def` holds for `raw`: numbers as int/qint64/double, date-times as
// QDateTime (SQLite hands them over as ISO text), strings cut to the field's size.
// Null stays an invalid QVariant.
QVariant toField(const FieldDef &def, const QVariant &raw);

// Whether a dataset keeps a value fetched from the driver (not null) as the driver gave it: it is
// what toField would make of it (a local date-time, for one), or it is a date-time the driver gives
// as text, which stays text until it is read (most fetched dates of a large list are never looked
// at, and making a local QDateTime is costly). Any other value is kept as toField makes it.
// Always inlined: it runs for every value of every row fetched.
Q_ALWAYS_INLINE bool keptAsFetched(const FieldDef &def, const QVariant &raw)
{
    const QMetaType type = raw.data_ptr().type(); // inline, unlike metaType(): it runs for every value fetched
    switch (def.type) {
    case FieldType::String:
    case FieldType::FixedString: {
        if (type != QMetaType::fromType<QString>())
            return false;
        const QString &text = *static_cast<const QString *>(raw.constData());
        const bool padded = def.type == FieldType::FixedString && text.endsWith(u' ');
        return !padded && (def.size <= 0 || text.size() <= def.size);
    }
    case FieldType::DateTime:
        if (type == QMetaType::fromType<QDateTime>()) {
            const QDateTime &moment = *static_cast<const QDateTime *>(raw.constData());
            return moment.isValid() && moment.timeSpec() == Qt::LocalTime;
        }
        return type == QMetaType::fromType<QString>();
    case FieldType::Text:
    case FieldType::Date:
        return type == QMetaType::fromType<QString>();
    case FieldType::Int64:
        return type == QMetaType::fromType<qlonglong>();
    case FieldType::Float:
    case FieldType::Decimal:
        return type == QMetaType::fromType<double>();
    default:
        return false;
    }
}

// A kept value as the field's type: the deferred date-times converted.
inline bool isDeferred(const FieldDef &def, const QVariant &value)
{
    return (def.type == FieldType::DateTime || def.type == FieldType::Date) &&
           value.metaType() == QMetaType::fromType<QString>();
}
inline QVariant read(const FieldDef &def, const QVariant &value)
{
    return isDeferred(def, value) ? toField(def, value) : value;
}

// The hospital's date-time columns hold the workstation's local time without a zone (as SQL
// Server's DATETIME does): a value with a zone (UTC, an offset) becomes the local time it names.
QDateTime localTime(const QDateTime &value);
// A value to bind into a statement: a date-time as local time, so that no engine stores it with
// a zone or shifted by one; anything else as it is.
QVariant forBinding(const QVariant &value);

// A null of the field's type, for binding (ODBC needs the type of a null parameter).
QVariant typedNull(FieldType type);

// Reading a null gives 0, an empty text or the zero date-time, as the hospital's programs expect.
QString asString(const QVariant &value);
int asInt(const QVariant &value);
qint64 asInt64(const QVariant &value);
double asFloat(const QVariant &value);
QDateTime asDateTime(const QVariant &value);
QDateTime zeroDateTime(); // 30 December 1899 00:00

// Parses the ISO text SQLite keeps ("2021-03-07T14:15:00.000", also with a blank for the "T",
// without milliseconds, or a date alone) as local time; a text with a zone ("…Z", "…+08:00")
// gives the local time it names. An invalid QDateTime when the text is no such date.
QDateTime parseIsoDateTime(QStringView text);

// "mm/dd/yyyy", the date form of the in-patient list and the printed forms; empty for null.
QString mdy(const QDateTime &value);
// The same for a field's value, also one kept as ISO text.
QString mdy(const QVariant &value);
// "mm/dd/yyyy hh:mm AM", with the 12-hour clock.
QString mdyTime12(const QDateTime &value);

} // namespace Values
