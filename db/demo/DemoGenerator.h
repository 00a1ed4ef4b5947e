#pragma once

#include <QDate>
#include <QtGlobal>

class QSqlDatabase;

struct DemoOptions {
    int admissions = 600;
    quint32 seed = 20211;
    QDate today = QDate::currentDate(); // every date of the demo is counted back from this day
    int withSummaryPercent = 50;        // admissions whose clinical summary was begun
};

// What the generator wrote, for reports.
struct DemoCounts {
    int admissions = 0;
    int cancelled = 0;
    int inWard = 0;
    int summaries = 0;
    int posted = 0;
    int withSales = 0;
};

// Above this many admissions only those with a clinical summary get pharmacy sales, which keeps
// benchmark databases quick to build; the admissions a benchmark opens still have them.
inline constexpr int allAdmissionsWithSalesUpTo = 5000;

// Fills an open database whose schema was just created, in one transaction. Deterministic for
// equal options. Throws DbError when the database refuses a row (the transaction is rolled back).
DemoCounts generateDemo(QSqlDatabase &db, const DemoOptions &options);
