/*
 * Converts raw database values into the typed QVariant a field definition calls for, and formats
 * date and number values back into text. toField branches on FieldDef::type, and its date cases go
 * through toDateTime. toDateTime accepts a QDateTime, a QDate or ISO text read by
 * parseIsoDateTime, and localTime shifts any value with an explicit zone into local time. mdy and
 * mdyTime12 produce month/day/year text, and asDateTime substitutes zeroDateTime when its input is
 * null or cannot be parsed. The asInt, asInt64 and asFloat helpers turn a null into zero.
 */
#include "Values.h"

#include <QLocale>

#include <limits>

namespace Values {
namespace {

// Reads count characters starting at from as a base-10 number, such as "2024" giving 2024, and
// returns -1 at the first non-digit so callers can test for failure; callers must keep from +
// count within the text.
int digits(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = text[i];
        if (!c.isDigit())
            return -1;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// Float, Single and Decimal all map to double, and every type not listed here, such as String or
// Text, maps to QString.
QMetaType metaTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::Int32:
        return QMetaType::fromType<int>();
    case FieldType::Int64:
        return QMetaType::fromType<qint64>();
    case FieldType::Float:
    case FieldType::Single:
    case FieldType::Decimal:
        return QMetaType::fromType<double>();
    case FieldType::DateTime:
        return QMetaType::fromType<QDateTime>();
    case FieldType::Date:
        return QMetaType::fromType<QDate>();
    case FieldType::Time:
        return QMetaType::fromType<QTime>();
    case FieldType::Boolean:
        return QMetaType::fromType<bool>();
    case FieldType::Binary:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

// No real zone offset can reach this value, because two-digit hours and minutes stay within about
// ±99 hours.
constexpr qsizetype noZone = std::numeric_limits<qsizetype>::min();

// The offset a date-time text's zone suffix names ("Z", "+08:00", "-0500"), in seconds; noZone
// when the text has no such suffix.
qsizetype zoneOffsetSeconds(QStringView suffix)
{
    if (suffix == u"Z")
        return 0;
    if (suffix.size() < 5 || (suffix[0] != u'+' && suffix[0] != u'-'))
        return noZone;
    // "+08:00" puts the minutes at index 4 and must be 6 characters long, while "-0500" puts them
    // at index 3 and must be 5 long; "-0500" yields -(5*3600) = -18000.
    const qsizetype minutesAt = suffix[3] == u':' ? 4 : 3;
    if (suffix.size() != minutesAt + 2)
        return noZone;
    const int hours = digits(suffix, 1, 2), minutes = digits(suffix, minutesAt, 2);
    if (hours < 0 || minutes < 0)
        return noZone;
    return (suffix[0] == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60);
}

// Whether an ISO text carries a zone ("…Z", "…+08:00", "…-0500") after its date.
bool hasZoneSuffix(QStringView text)
{
    // Skipping the 10-character date keeps its own hyphens from counting, so any '+' or '-' after
    // it is taken as a zone sign.
    const QStringView time = text.mid(std::min<qsizetype>(10, text.size()));
    return time.endsWith(u'Z') || time.contains(u'+') || time.contains(u'-');
}

QDateTime toDateTime(const QVariant &raw)
{
    // A QDateTime is moved to local time, a QDate becomes local midnight, and any other value is
    // parsed as ISO text, which gives an invalid QDateTime when parsing fails.
    if (raw.metaType() == QMetaType::fromType<QDateTime>())
        return localTime(raw.toDateTime());
    if (raw.metaType() == QMetaType::fromType<QDate>())
        return raw.toDate().startOfDay();
    return parseIsoDateTime(raw.toString());
}

} // namespace

QDateTime parseIsoDateTime(QStringView text)
{
    // yyyy-MM-dd[(T| )hh:mm[:ss[.fraction]]][Z|(+|-)hh[:]mm]
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    // A non-digit makes digits return -1, which makes the QDate invalid and the whole result
    // empty.
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    if (!date.isValid())
        return {};
    // Text too short to hold "Thh:mm" yields the start of that day, and the character at index 10
    // is never checked.
    if (text.size() < 16)
        return date.startOfDay();
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    qsizetype at = 16;
    int second = 0;
    if (text.size() >= 19 && text[16] == u':') {
        second = digits(text, 17, 2);
        at = 19;
    }
    int msec = 0;
    if (at < text.size() && text[at] == u'.') {
        ++at;
        // The first fraction digit counts hundreds of milliseconds, so ".25" gives 200 + 50 = 250;
        // after the third digit the scale reaches 0, and any further digits add nothing.
        int scale = 100;
        for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at, scale /= 10)
            msec += scale * (text[at].unicode() - u'0');
    }
    // A non-digit hour or minute gives -1, which makes the QTime invalid, so the parse fails.
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        return {};
    // When the rest of the text is not a recognised zone, including trailing junk, the time is
    // kept as written; a value such as "…12:00Z" is built at offset 0 and then converted to local
    // time.
    const qsizetype zone = zoneOffsetSeconds(text.mid(at));
    if (zone == noZone)
        return QDateTime(date, time);
    return localTime(QDateTime(date, time, Qt::OffsetFromUTC, int(zone)));
}

QVariant toField(const FieldDef &def, const QVariant &raw)
{
    // A null input gives an untyped invalid QVariant, not typedNull(def.type).
    if (raw.isNull())
        return {};
    switch (def.type) {
    case FieldType::String:
    case FieldType::FixedString: {
        QString text = raw.toString();
        // SQL Server pads a fixed-length column with blanks; the hospital's programs read it trimmed.
        if (def.type == FieldType::FixedString) {
            qsizetype end = text.size();
            while (end > 0 && text[end - 1] == u' ')
                --end;
            text.truncate(end);
        }
        // A positive def.size caps the length, so with size 3 "abcd" becomes "abc".
        if (def.size > 0 && text.size() > def.size)
            text.truncate(def.size);
        return text;
    }
    case FieldType::Text:
        return raw.toString();
    case FieldType::Int32:
        // SQLite gives every integer as a 64-bit one.
        if (raw.metaType() == QMetaType::fromType<qlonglong>()) {
            const qlonglong value = *static_cast<const qlonglong *>(raw.constData());
            // A 64-bit value inside the int range is narrowed directly, and a value outside it
            // falls through to raw.toInt().
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                return int(value);
        }
        return raw.toInt();
    case FieldType::Int64:
        return raw.toLongLong();
    case FieldType::Float:
    case FieldType::Decimal:
        return raw.toDouble();
    case FieldType::Single:
        // The value is rounded to float precision but stored as a double.
        return double(float(raw.toDouble()));
    case FieldType::DateTime: {
        const QDateTime value = toDateTime(raw);
        return value.isValid() ? QVariant(value) : QVariant();
    }
    case FieldType::Date: {
        const QDateTime value = toDateTime(raw);
        return value.isValid() ? QVariant(value.date()) : QVariant();
    }
    case FieldType::Time:
        // Text is parsed with QTime::fromString's default Qt::TextDate format.
        return raw.metaType() == QMetaType::fromType<QTime>() ? raw : QVariant(QTime::fromString(raw.toString()));
    case FieldType::Boolean:
        return raw.toBool();
    case FieldType::Binary:
        return raw.toByteArray();
    }
    // This is reached only for a FieldType value that the switch does not handle.
    return raw;
}

QString mdy(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<QString>()) {
        // ISO text "yyyy-MM-dd…": the characters rearranged, without making a date of them
        // (unless a zone suffix may move the local date).
        const QString text = value.toString();
        if (!hasZoneSuffix(text) && text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
            QString out(10, Qt::Uninitialized);
            const QChar *from = text.constData();
            QChar *to = out.data();
            // Source indexes that turn "yyyy-MM-dd" into "MM/dd/yyyy", with -1 marking a slash.
            const int order[] = {5, 6, -1, 8, 9, -1, 0, 1, 2, 3};
            for (int i = 0; i < 10; ++i)
                to[i] = order[i] < 0 ? QChar(u'/') : from[order[i]];
            return out;
        }
    }
    // A non-text value, or text that does not match the pattern, is converted through asDateTime,
    // so anything unparsable comes out as "12/30/1899".
    return mdy(asDateTime(value));
}

QVariant typedNull(FieldType type)
{
    // Gives a null value that still carries the field's type.
    return QVariant(metaTypeOf(type));
}

QString asString(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    return value.toString();
}

int asInt(const QVariant &value) { return value.isNull() ? 0 : value.toInt(); }
qint64 asInt64(const QVariant &value) { return value.isNull() ? 0 : value.toLongLong(); }
double asFloat(const QVariant &value) { return value.isNull() ? 0.0 : value.toDouble(); }

QDateTime localTime(const QDateTime &value)
{
    // Invalid and already-local values are returned unchanged.
    if (!value.isValid() || value.timeSpec() == Qt::LocalTime)
        return value;
    return value.toLocalTime();
}

QVariant forBinding(const QVariant &value)
{
    // A date-time is bound in local time, whatever zone it carried.
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return localTime(value.toDateTime());
    return value;
}

QDateTime zeroDateTime()
{
    // The value that asDateTime falls back to when a date is missing or unreadable.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QDateTime asDateTime(const QVariant &value)
{
    if (value.isNull())
        return zeroDateTime();
    const QDateTime result = toDateTime(value);
    return result.isValid() ? result : zeroDateTime();
}

namespace {
void appendTwoDigits(QString &out, int value)
{
    // Only correct for values 0–99, which covers months, days, 12-hour hours and minutes.
    out += QChar(u'0' + value / 10);
    out += QChar(u'0' + value % 10);
}
} // namespace

QString mdy(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    QString out;
    out.reserve(10);
    appendTwoDigits(out, d.month());
    out += u'/';
    appendTwoDigits(out, d.day());
    out += u'/';
    // Years are padded to four digits, so year 987 becomes "0987".
    out += QString::number(d.year()).rightJustified(4, u'0');
    return out;
}

QString mdyTime12(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const QTime t = value.time();
    // Hour 0 becomes 12 AM and hour 13 becomes 01 PM.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    QString out = mdy(value);
    out += u' ';
    appendTwoDigits(out, hour12);
    out += u':';
    appendTwoDigits(out, t.minute());
    out += t.hour() < 12 ? u" AM" : u" PM";
    return out;
}

} // namespace Values
