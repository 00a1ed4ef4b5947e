/*
 * Both bounds are computed only from the moment passed in, so the caller chooses the clock.
 */
#include "DateRange.h"

QDateTime defaultRangeStart(const QDateTime &now)
{
    const QDate back = now.addSecs(-2160LL * 3600).date();
    return QDate(back.year(), back.month(), 1).startOfDay();
}

QDateTime defaultRangeEnd(const QDateTime &now)
{
    const QDate today = now.date();
    // Ends at 23:59:59.999 on the last day that daysInMonth gives, which is 28, 29, 30 or 31.
    return QDateTime(QDate(today.year(), today.month(), today.daysInMonth()), QTime(23, 59, 59, 999));
}
