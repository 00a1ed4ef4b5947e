/*
 * Lists the admission's orders from qry_DocOrder in a grid. Ids are turned into names by searching
 * brw_DR for the physician and brw_docordersUsers for the creator, and VALIDATE is shown as an
 * icon. Adding and editing both show the order dialog on qry_DocOrder's current row. A reject
 * cancels that row and its pending updates. An accepted edit is written through
 * RecordConflict::write, and the dialog comes back while the edit is neither written nor dropped.
 * setAdmission stores the record id and asks the data module to refresh the orders, and each reset
 * of qry_DocOrder updates the footer count.
 */
#include "OrdersTab.h"

#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "DialogRunner.h"
#include "Guard.h"
#include "Icons.h"
#include "RecordConflict.h"
#include "Session.h"
#include "Tdm_1.h"
#include "DoctorOrderDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The NAME of the row of `list` whose ID is `id`; empty when none is (a removed physician, say).
QString nameOf(const AbstractDataset &list, const QVariant &id)
{
    // A null id or an inactive list gives an empty name without searching. Otherwise the search is
    // linear, and ids are compared as 64-bit integers.
    if (id.isNull() || !list.isActive())
        return {};
    const int key = list.fieldIndex(u"ID");
    for (int row = 0; row < list.recordCount(); ++row) {
        if (Values::asInt64(list.valueAt(row, key)) == Values::asInt64(id))
            return Values::asString(list.valueAt(row, list.fieldIndex(u"NAME")));
    }
    return {};
}

enum Column { Id, Date, Order, OrderedBy, CreatedBy, Validated };

QList<ColumnSpec> orderColumns(const Tdm_1 &dm)
{
    // The two icons are built once, at the first call, and are then shared by every later model.
    static const QIcon validated = Icons::answer(true), notValidated = Icons::answer(false);
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {"ID", "ID"},
        {"DATE", "DATEORDERED", centred, [](const QVariant &value) { return Values::mdy(value.toDateTime()); }},
        {"DOCTORS ORDER", "DOCTORSORDER"},
        {"ORDERED BY", "ORDERREQUESTEDBY", left, [&dm](const QVariant &value) { return nameOf(dm.brw_DR, value); }},
        {"CREATEDBY", "CREATEDBY", left, [&dm](const QVariant &value) { return nameOf(dm.brw_docordersUsers, value); }},
        {"VALIDATED", "VALIDATE", centred, {}, {},
         [](const AbstractDataset &orders, int row) -> QVariant {
             // Only "Y" shows the validated icon; any other value, blank included, shows the
             // not-validated one.
             return Values::asString(orders.valueAt(row, orders.fieldIndex(u"VALIDATE"))) == u"Y" ? validated : notValidated;
         },
         false},
    };
}

} // namespace

OrdersTab::OrdersTab(Tdm_1 &dm, const Session &session, DoctorOrderDialog &dialog, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_session(session), m_dialog(dialog)
{
    setObjectName(QStringLiteral("OrdersTab"));
    addOrderButton = new QPushButton(QStringLiteral("&Add Doctors Order"), this);
    addOrderButton->setObjectName(QStringLiteral("addOrderButton"));
    editOrderButton = new QPushButton(QStringLiteral("&Edit Doctors Order"), this);
    editOrderButton->setObjectName(QStringLiteral("editOrderButton"));
    grid = new DatasetGrid(new DatasetTableModel(dm.qry_DocOrder, orderColumns(dm)), QStringLiteral("ordersTable"), this);
    grid->fitRowsToText();
    ordersTable = grid->view();
    // Id is the first entry of Column, matching the first entry of orderColumns, so the hidden
    // column is the ID.
    ordersTable->setColumnHidden(Id, true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addOrderButton);
    buttons->addWidget(editOrderButton);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid, 1);

    connect(addOrderButton, &QPushButton::clicked, this, guard([this] { addDoctorsOrder(); }));
    connect(editOrderButton, &QPushButton::clicked, this, guard([this] { editDoctorsOrder(); }));
    connect(grid, &DatasetGrid::rowDoubleClicked, this, guard([this] { editDoctorsOrder(); }));
    connect(&dm.qry_DocOrder, &AbstractDataset::reset, this, &OrdersTab::updateFooter);
    // Called once here so the footer shows a count before the first reset arrives.
    updateFooter();
}

void OrdersTab::setAdmission(qint64 refid)
{
    m_refid = refid;
    search();
}

void OrdersTab::search()
{
    m_dm.refreshOrders(m_refid);
}

void OrdersTab::updateFooter()
{
    // The count is the number of rows in qry_DocOrder, shown across the Date to Order columns.
    grid->footer()->setSpans({{Date, Order, QStringLiteral("Number of Patients: %1").arg(m_dm.qry_DocOrder.recordCount()),
                               Qt::AlignLeft | Qt::AlignVCenter}});
}

bool OrdersTab::runDialog(const QString &title)
{
    m_dialog.setWindowTitle(title);
    m_dialog.prepareShowing();
    // An accepted dialog leaves the row as it is for the caller to save.
    if (execDialog(m_dialog) == QDialog::Accepted)
        return true;
    m_dm.qry_DocOrder.cancel();
    m_dm.qry_DocOrder.cancelUpdates(); // an edit refused before is given up too
    return false;
}

void OrdersTab::addDoctorsOrder()
{
    m_dm.openOrderPhysicians(m_refid);
    // The new order is started with whether the user has a physician id (pfid above 0).
    m_dm.startOrder(m_session.pfid > 0);
    if (runDialog(QStringLiteral("New Doctors Order")))
        m_dm.saveNewOrder(m_refid, m_session.userid);
}

void OrdersTab::editDoctorsOrder()
{
    m_dm.openOrderPhysicians(m_refid);
    Dataset &orders = m_dm.qry_DocOrder;
    // Without an active, non-empty order list there is no row to edit.
    if (!orders.isActive() || orders.isEmpty())
        return;
    orders.edit();
    // An order saved elsewhere meanwhile is overwritten only by choice; Cancel there shows the
    // dialog again with the typing.
    while (runDialog(QStringLiteral("Update Doctors Order"))) {
        const bool written = RecordConflict::write(m_dm, orders, m_refid, QStringLiteral("doctor's order"),
                                                   [this] { m_dm.saveOrderEdit(m_refid, m_session.userid); });
        // The loop ends when the write succeeded or when nothing is left pending; otherwise the
        // row is put back into edit and the dialog is shown again.
        if (written || !orders.hasPendingUpdates())
            return;
        orders.edit();
    }
}

void OrdersTab::refreshControls()
{
    // Only adding follows posting; "&Edit Doctors Order" stays enabled, so orders can still be
    // opened after posting.
    addOrderButton->setEnabled(!m_dm.summaryPosted());
}

bool OrdersTab::check()
{
    Dataset &orders = m_dm.qry_DocOrder;
    // An inactive order list passes without any warning.
    if (!orders.isActive())
        return true;
    const QString caption = QStringLiteral("COURSE IN THE WARD");
    bool passes = true;
    if (orders.isEmpty()) {
        Messages::warning(QStringLiteral("No data provided for Doctor's order!"), caption);
        passes = false;
    }
    const int validate = orders.fieldIndex(u"VALIDATE");
    for (int row = 0; row < orders.recordCount(); ++row) {
        // Only an exact "N" counts as unvalidated, and the loop stops at the first one, so this
        // warning is given at most once.
        if (Values::asString(orders.valueAt(row, validate)) == u"N") {
            Messages::warning(QStringLiteral("There is/are still invalidated Dr's order found! Pls. validate all orders."), caption);
            passes = false;
            break;
        }
    }
    // Whatever the outcome, the first order becomes current.
    orders.first();
    return passes;
}
