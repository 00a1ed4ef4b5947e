/*
 * Parses build date-times and compares them; an invalid date on either side is never newer.
 */
#include "VersionDate.h"

namespace VersionDate {

QDateTime parse(const QByteArray &text)
{
    return QDateTime::fromString(QString::fromUtf8(text).trimmed(), Qt::ISODateWithMs);
}

bool isNewer(const QDateTime &candidate, const QDateTime &current)
{
    return candidate.isValid() && current.isValid() && current.msecsTo(candidate) >= 1;
}

} // namespace VersionDate
