#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The generator reckons with wall-clock times kept in UTC, so that adding hours never meets a
// daylight-saving jump of the machine's time zone and equal options give equal data everywhere.
// TableWriter binds them as local times with the same date and time of day, which the database
// stores without a zone, as the hospital's columns hold them.
inline QDateTime wallClock(const QDate &date, const QTime &time = QTime(0, 0))
{
    return QDateTime(date, time, Qt::UTC);
}
