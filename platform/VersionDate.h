#pragma once

#include <QByteArray>
#include <QDateTime>

// The date-time that names a build, as the version server, the package and the program all write
// it: ISO 8601 (2021-08-25T11:00:00), local time unless an offset is given.
namespace VersionDate {
// Invalid when `text` (blanks around it aside) is no such date-time.
QDateTime parse(const QByteArray &text);
// A build is newer when its date-time is later by at least one millisecond.
bool isNewer(const QDateTime &candidate, const QDateTime &current);
} // namespace VersionDate
