/*
 * Shows every row of tb_Charges in a read-only grid whose columns come from chargeColumns, with
 * the ORDER column hidden. A row whose ORDER is "B" is treated as a return and gets a red brush on
 * its reference cell. Each reset of tb_Charges recomputes the footer, which totals the QTY and
 * AMOUNT columns. prepare sets the title and the generic name shown above the grid.
 */
#include "MedicineChargesDialog.h"

#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "DrugTexts.h"
#include "Tdm_1.h"

#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A row is a return only when its ORDER is exactly "B"; any other value, blank included, is a
// sale.
bool isReturn(const AbstractDataset &charges, int row)
{
    return Values::asString(charges.valueAt(row, charges.fieldIndex(u"ORDER"))) == u"B";
}

// A null price or amount shows as an empty cell, not as 0.
QString amountText(const QVariant &value)
{
    return value.isNull() ? QString() : DrugTexts::amount(value.toDouble());
}

QList<ColumnSpec> chargeColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Only the reference column has a per-row lambda; it gives a red brush for a return row and no
    // brush otherwise.
    return {
        {"REF NO.", "ID", Qt::AlignLeft | Qt::AlignVCenter, {},
         [](const AbstractDataset &charges, int row) -> QVariant { return isReturn(charges, row) ? QBrush(Qt::red) : QVariant(); }},
        {"DATE", "SALESDATE", Qt::AlignLeft | Qt::AlignVCenter, [](const QVariant &value) { return Values::mdyTime12(value.toDateTime()); }},
        {"ITEM DESCRIPTION", "DESCRIPTION"},
        {"QTY", "QTY", right, [](const QVariant &value) { return value.isNull() ? QString() : DrugTexts::quantity(value.toDouble()); }},
        {"PRICE", "PRICE", right, amountText},
        {"AMOUNT", "AMOUNT", right, amountText},
        {"ORDER", "ORDER"},
    };
}

// Adds the field over every row as read; an empty dataset sums to 0.
double sum(const AbstractDataset &rows, QStringView field)
{
    double total = 0;
    for (int row = 0; row < rows.recordCount(); ++row)
        total += Values::asFloat(rows.valueAt(row, rows.fieldIndex(field)));
    return total;
}

} // namespace

MedicineChargesDialog::MedicineChargesDialog(Tdm_1 &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("medicineChargesDialog"));
    setSizeGripEnabled(true);
    genericLabel = new QLabel(this);
    genericLabel->setObjectName(QStringLiteral("genericLabel"));
    genericLabel->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    grid = new DatasetGrid(new DatasetTableModel(dm.tb_Charges, chargeColumns()), QStringLiteral("chargesTable"), this);
    grid->setEmptyText(QStringLiteral("No Data to Display"));
    chargesTable = grid->view();
    chargesTable->setColumnHidden(Order, true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(genericLabel);
    layout->addWidget(grid, 1);
    resize(820, 360);

    // The footer is recomputed on each reset, so it follows every new load of the charges.
    connect(&dm.tb_Charges, &AbstractDataset::reset, this, &MedicineChargesDialog::updateFooter);
}

void MedicineChargesDialog::prepare(const QString &generic)
{
    setWindowTitle(QStringLiteral("Medicine Charges"));
    genericLabel->setText(generic);
}

void MedicineChargesDialog::updateFooter()
{
    const AbstractDataset &charges = m_dm.tb_Charges;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The quantity total is rounded to the nearest whole number and grouped in English style; for
    // example, a sum of 1234.6 shows as "1,235".
    const QString quantity = QLocale(QLocale::English).toString(qint64(std::llround(sum(charges, u"QTY"))));
    // Each span covers a single column, so each total sits under its own column.
    grid->footer()->setSpans({{Quantity, Quantity, quantity, right}, {Amount, Amount, DrugTexts::amount(sum(charges, u"AMOUNT")), right}});
}
