#pragma once

#include <QDateTime>

// The default date range of the in-patient list: from the first day of the month that was 90
// days (2160 hours) ago, at 00:00, to the last moment of the present month.
QDateTime defaultRangeStart(const QDateTime &now);
QDateTime defaultRangeEnd(const QDateTime &now);
