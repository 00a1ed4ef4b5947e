#pragma once

#include "Admissions.h"
#include "Pharmacy.h"
#include "TableWriter.h"

#include <QDateTime>
#include <QList>

class DemoRandom;
class QSqlDatabase;

// A pharmacy item as the admission's sales and returns add up, counting only what the medicine
// record counts: sales not cancelled, of transaction type 1 or 2, lines of SOAID 4 with a
// positive quantity; returns not cancelled, lines of SOAID 4.
struct DispensedItem {
    const PharmacyItem *item = nullptr;
    const Dose *dose = nullptr; // the condition's dose it was sold for; null for extras
    double sold = 0;
    double returned = 0;
    double price = 0;           // of the last counted sale line
};

// HIS_SALES, HIS_SALESDETAIL, HIS_SALESRETURN and HIS_SALESRETURNDETAIL of one admission: the
// supplies of the first day, the condition's medicines day by day (at most a week of them), now
// and then a branded item, an item without a drug code, a price change, half quantities,
// cancelled sales, other transaction types and SOA codes, and returns at discharge.
class SalesWriter {
public:
    SalesWriter(QSqlDatabase &db, DemoRandom &random, const Pharmacy &pharmacy, const QDateTime &now);

    // The items with a drug code as counted, ordered by item.
    QList<DispensedItem> write(const Admission &admission);

private:
    struct Line {
        const PharmacyItem *item;
        const Dose *dose;
        double quantity;
    };
    struct SoldLine {
        const PharmacyItem *item;
        qint64 lot;
        double quantity;
        double price;
    };

    QList<Line> linesOfDay(const Admission &admission, int day, const QList<const PharmacyItem *> &doseItems,
                           const PharmacyItem *extra);
    void writeReturn(const Admission &admission, const QList<SoldLine> &counted, QMap<qint64, DispensedItem> &dispensed);

    DemoRandom &m_random;
    const Pharmacy &m_pharmacy;
    const QDateTime m_now;
    TableWriter m_sales;
    TableWriter m_saleLines;
    TableWriter m_returns;
    TableWriter m_returnLines;
};
