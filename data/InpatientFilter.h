#pragma once

#include <QDateTime>

// What the in-patient list search looks for.
struct InpatientFilter {
    enum class By { LastName, FirstName, HospitalRecordNumber };

    bool discharged = false; // patients discharged within the range, else admitted and still in the ward
    By by = By::LastName;
    QDateTime start;         // the range start, 00:00 of its day
    QDateTime end;           // the range end: 23:59 of its day (its last minute falls outside)
    QString text;            // matched anywhere in the chosen column; empty matches every row
};
