#include "BuildInfo.h"

namespace BuildInfo {

QDateTime dateTime()
{
    // ZUD_BUILD_DATETIME comes from the build system, in ISO 8601 (2021-08-25T11:00:00).
    return QDateTime::fromString(QStringLiteral(ZUD_BUILD_DATETIME), Qt::ISODate);
}

QString stamp()
{
    return dateTime().toString(QStringLiteral("MMddyyyyHHmmss"));
}

} // namespace BuildInfo
