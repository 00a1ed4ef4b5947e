#pragma once

#include <QDateTime>
#include <QString>

// The build, as the build system stamped it: its date-time (local time), which the update
// check compares with the version server's, and the stamp that shows it in the window titles.
namespace BuildInfo {
QDateTime dateTime();
QString stamp(); // the date-time as month, day, year, hours, minutes and seconds, digits only
} // namespace BuildInfo
