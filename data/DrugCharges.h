#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class AbstractDataset;

// What the pharmacy charged to an admission for each item, less what it took back: the numbers
// a medicine line of the record is generated with.
//
// The sales query gives one row per item and price, frequency and route, so one item may come in
// several rows; the returns query gives one quantity per item and no price. An item is netted
// once over all its rows:
//   quantity = the sum of each row's rounded quantity, less the item's rounded returns;
//   total    = what the rows sold for, less the returns valued at the item's average sale price
//              (the returns carry no price, and cannot tell which sale they undo);
//   cost     = total / quantity to 4 places, so that price times quantity gives the total back;
// and the line takes its frequency, route and descriptions from the item's latest sale.
namespace DrugCharges {

struct SoldRow {
    qint64 item = 0;
    double quantity = 0; // as sold, before rounding
    double amount = 0;
    QString name; // the name the sales query orders by
    QDateTime lastSold;
    qint64 lastSale = 0; // the latest sale's id: which of two rows sold last on the same date
};

struct Item {
    qint64 item = 0;
    double quantity = 0; // 0 or less: nothing left to record
    double total = 0;
    double cost = 0;
    int latestRow = -1; // the sales row of the item's latest sale
};

// The items of `sold` in the order of the sales query, items of one name by id; `returned` maps
// an item to the quantity taken back.
QList<Item> net(const QList<SoldRow> &sold, const QHash<qint64, double> &returned);

// The same for the datasets of the generation: `sold` with INVID, QTY, TOTAL, LASTSOLD, LASTSALE
// and the name field; `returned` with INVID and QTY.
QList<Item> net(const AbstractDataset &sold, QStringView nameField, const AbstractDataset &returned);

} // namespace DrugCharges
