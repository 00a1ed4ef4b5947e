/*
 * Reads the insurer's built-in libraries.csv once into a list of entries and answers whether an id
 * of a library is active. The constructor skips the header line and blank lines, splits each line
 * with a small quote-aware CSV reader, and throws on any line without exactly four fields.
 * isActive scans the whole list each time it is asked.
 */
#include "Cf4Libraries.h"

#include "Cf4Resource.h"

#include <QStringList>

#include <stdexcept>

namespace {

// The fields of one CSV line; a field in double quotes may hold commas and doubled quotes.
QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    // A quote outside a field's quotes opens quoting and inside closes it, unless doubled. `a,"b
    // ""c"", d",e` gives the three fields a, `b "c", d` and e.
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line[k];
        if (quoted) {
            if (c == u'"' && k + 1 < line.size() && line[k + 1] == u'"') {
                field += u'"';
                ++k;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is pushed after the loop, so a line ending in a comma gets a trailing empty
    // field and an empty line gives one empty field.
    fields << field;
    return fields;
}

} // namespace

const Cf4Libraries &Cf4Libraries::insurer()
{
    // Built on the first call; a missing resource or a malformed line throws from that call.
    static const Cf4Libraries libraries(cf4Resource("libraries.csv"));
    return libraries;
}

Cf4Libraries::Cf4Libraries(const QByteArray &csv)
{
    const QStringList lines = QString::fromUtf8(csv).split(u'\n');
    // k starts at 1 to skip the header; the error message gives k + 1, the line's number counted
    // from one.
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const QString line = lines[k].trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = csvFields(line);
        if (fields.size() != 4)
            throw std::runtime_error(QStringLiteral("libraries.csv line %1 has %2 fields").arg(k + 1).arg(fields.size()).toStdString());
        // An entry counts as active only when its fourth field is exactly "1".
        m_entries.append({fields[0], fields[1], fields[2], fields[3] == u"1"});
    }
}

bool Cf4Libraries::isActive(const QString &library, const QString &id) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [&](const Entry &entry) { return entry.active && entry.library == library && entry.id == id; });
}
