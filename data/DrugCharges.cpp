/*
 * Nets an admission's pharmacy sales against its returns, item by item. The dataset overload reads
 * the sales rows into SoldRow values and sums the returns per item, then hands both to the list
 * overload. That overload groups the rows by item, keeps the row of each item's latest sale and
 * orders the items by where their name first appears. It then subtracts the returns from each
 * item's quantity and total.
 */
#include "DrugCharges.h"

#include "AbstractDataset.h"
#include "DrugTexts.h"

#include <algorithm>
#include <cmath>

namespace DrugCharges {

namespace {

// The later date-time counts as the later sale; on equal date-times the higher sale id does.
bool soldLater(const SoldRow &a, const SoldRow &b)
{
    return a.lastSold != b.lastSold ? a.lastSold > b.lastSold : a.lastSale > b.lastSale;
}

} // namespace

QList<Item> net(const QList<SoldRow> &sold, const QHash<qint64, double> &returned)
{
    struct Sum {
        Item item;
        double quantitySold = 0; // unrounded, for the average price
        double amount = 0;
        int nameRank = 0; // where the item's name first comes in the sales query's order
    };
    QList<Sum> sums;
    QHash<qint64, qsizetype> sumOfItem;
    // Maps each trimmed, case-folded name to the order in which it first appears, so two items
    // whose names differ only in case or trailing blanks share one rank.
    QHash<QString, int> rankOfName;
    for (int row = 0; row < sold.size(); ++row) {
        const SoldRow &line = sold[row];
        auto found = sumOfItem.constFind(line.item);
        if (found == sumOfItem.cend()) {
            // Names compare as SQL Server's usual collation does: case and trailing blanks aside.
            const QString name = line.name.trimmed().toCaseFolded();
            auto rank = rankOfName.constFind(name);
            if (rank == rankOfName.cend())
                rank = rankOfName.insert(name, int(rankOfName.size()));
            Sum sum;
            sum.item.item = line.item;
            sum.item.latestRow = row;
            sum.nameRank = *rank;
            found = sumOfItem.insert(line.item, sums.size());
            sums.append(sum);
        }
        Sum &sum = sums[*found];
        // The recorded quantity sums each row's rounded quantity, while quantitySold keeps the raw
        // sum so that the average price is not shifted by rounding.
        sum.item.quantity += DrugTexts::roundQuantity(line.quantity);
        sum.quantitySold += line.quantity;
        sum.amount += line.amount;
        if (soldLater(line, sold[sum.item.latestRow]))
            sum.item.latestRow = row;
    }
    // The engines order rows of equal names differently; the item ids settle it.
    std::stable_sort(sums.begin(), sums.end(), [](const Sum &a, const Sum &b) {
        return a.nameRank != b.nameRank ? a.nameRank < b.nameRank : a.item.item < b.item.item;
    });

    QList<Item> items;
    items.reserve(sums.size());
    for (Sum &sum : sums) {
        // An item without returns gets 0, and returns of items that were never sold are not looked
        // at.
        const double back = returned.value(sum.item.item);
        const double averagePrice = sum.quantitySold > 0 ? sum.amount / sum.quantitySold : 0;
        sum.item.quantity -= DrugTexts::roundQuantity(back);
        // Returns are valued at the average sale price: rows of 2 for 10 and 3 for 18 average 28 /
        // 5 = 5.6, so a return of 1 leaves a total of 22.4.
        sum.item.total = sum.amount - back * averagePrice;
        // The cost is 0 when nothing is left to record, which also keeps the division off a zero
        // quantity.
        sum.item.cost = sum.item.quantity > 0 ? std::round(sum.item.total / sum.item.quantity * 10000) / 10000 : 0;
        items.append(sum.item);
    }
    return items;
}

QList<Item> net(const AbstractDataset &sold, QStringView nameField, const AbstractDataset &returned)
{
    const auto column = [](const AbstractDataset &dataset, QStringView field) { return dataset.fieldIndex(field); };
    const int item = column(sold, u"INVID"), quantity = column(sold, u"QTY"), amount = column(sold, u"TOTAL"),
              name = column(sold, nameField), lastSold = column(sold, u"LASTSOLD"), lastSale = column(sold, u"LASTSALE");
    QList<SoldRow> rows;
    rows.reserve(sold.recordCount());
    for (int row = 0; row < sold.recordCount(); ++row) {
        rows.append({Values::asInt64(sold.valueAt(row, item)), Values::asFloat(sold.valueAt(row, quantity)),
                     Values::asFloat(sold.valueAt(row, amount)), Values::asString(sold.valueAt(row, name)),
                     sold.valueAt(row, lastSold).toDateTime(), Values::asInt64(sold.valueAt(row, lastSale))});
    }
    QHash<qint64, double> back;
    const int returnedItem = column(returned, u"INVID"), returnedQuantity = column(returned, u"QTY");
    // Several return rows of one item add up to a single quantity for that item.
    for (int row = 0; row < returned.recordCount(); ++row)
        back[Values::asInt64(returned.valueAt(row, returnedItem))] += Values::asFloat(returned.valueAt(row, returnedQuantity));
    return net(rows, back);
}

} // namespace DrugCharges
