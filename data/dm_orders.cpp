// Doctor's orders of an admission (HIS_DOCTORSORDER).
#include "Tdm_1.h"

#include "DbError.h"
#include "schema/Schema.h"

namespace {
// The table name is used both for the schema lookup and as the update target.
const QString ordersTable = QStringLiteral("HIS_DOCTORSORDER");
} // namespace

void Tdm_1::defineOrderDatasets()
{
    // All three order datasets share one set of field definitions read from the schema; they
    // differ only in their sort order.
    const FieldDefs order = Schema::fieldsOf(ordersTable);
    qry_DocOrder.define("qry_DocOrder", {"SELECT *", "FROM HIS_DOCTORSORDER", "", "ORDER BY ID"}, order);
    // Only qry_DocOrder is given an update target here, with ID as its key.
    qry_DocOrder.setUpdateTarget(ordersTable, "ID");
    brw_DocOrder.define("brw_DocOrder", {"SELECT *", "FROM HIS_DOCTORSORDER", "", "ORDER BY DATEORDERED"}, order);
    brw_docorders.define("brw_docorders", {"SELECT *", "FROM HIS_DOCTORSORDER", "", "ORDER BY ID"}, order);

    // These in-memory tables take string columns of the given lengths.
    tb_OrderType.define("tb_OrderType", {str("ORDER", 20), str("TYPE", 1)});
    tb_DocOrders.define("tb_DocOrders", {str("DESCRIPTION", 2000), str("DATETIME", 500)});
    tb_DocOrdersCont.define("tb_DocOrdersCont", {str("DESCRIPTION", 1000), str("DATETIME", 500)});
}

void Tdm_1::refreshOrders(qint64 refid)
{
    requery(qry_DocOrder, 2, QStringLiteral("where CANCELLED = 'N' and HOSPITALRECNO = :id"), {{"id", refid}});
    requery(brw_docordersUsers, 2, QStringLiteral("WHERE CANCELLED ='N'"));
}

void Tdm_1::openOrderPhysicians(qint64 refid)
{
    requery(brw_PFList, 2, QStringLiteral("where HOSPITALRECORDID = :id"), {{"id", refid}});
}

void Tdm_1::fillOrderTypes()
{
    tb_OrderType.close();
    tb_OrderType.open();
    // Two types are listed, shown text and stored code: a phone order is "P" and a doctor's order
    // is "D".
    for (const auto &[shown, code] : {std::pair{"PHONE ORDER", "P"}, std::pair{"DOCTOR'S ORDER", "D"}}) {
        tb_OrderType.append();
        tb_OrderType[u"ORDER"] = QString::fromLatin1(shown);
        tb_OrderType[u"TYPE"] = QString::fromLatin1(code);
        tb_OrderType.post();
    }
}

// An order linked to a physician is a doctor's order that awaits validation (VALIDATE N); any
// other order is a phone order, already marked validated.
void Tdm_1::startOrder(bool linkedToPhysician)
{
    qry_DocOrder.append();
    qry_DocOrder[u"ORDERTYPE"] = linkedToPhysician ? QStringLiteral("D") : QStringLiteral("P");
    qry_DocOrder[u"VALIDATE"] = linkedToPhysician ? QStringLiteral("N") : QStringLiteral("Y");
    // Both times come from the local clock, whereas the creation and update times are taken from
    // the server.
    const QDateTime now = QDateTime::currentDateTime();
    qry_DocOrder[u"DATEORDERED"] = now;
    qry_DocOrder[u"ORDERVALIDATEDDATETIME"] = now;
    qry_DocOrder[u"STATUS"] = QStringLiteral("SAVED");
    qry_DocOrder[u"EXCLUDE"] = QStringLiteral("N");
}

void Tdm_1::applyOrder(qint64 refid)
{
    // The row is posted before applying, so the pending change is what applyUpdates writes.
    qry_DocOrder.post();
    try {
        qry_DocOrder.applyUpdates();
    } catch (const StaleRowError &) {
        throw; // changed elsewhere: the edit stays, for the user to settle
    } catch (const DbError &) {
        // The list shows what the database holds: a refused order is not listed as if saved, and
        // the next attempt does not write it along with its own.
        try {
            refreshOrders(refid);
        } catch (const DbError &) { // the refusal is the failure to report
        }
        throw;
    }
}

void Tdm_1::saveNewOrder(qint64 refid, qint32 userId)
{
    // The admission id is written as a double.
    qry_DocOrder[u"HOSPITALRECNO"] = double(refid);
    qry_DocOrder[u"CREATEDBY"] = userId;
    qry_DocOrder[u"CANCELLED"] = QStringLiteral("N");
    // The user who saves a validated new order is recorded as its validator.
    if (qry_DocOrder[u"VALIDATE"].isY())
        qry_DocOrder[u"ORDERVALIDATEBY"] = userId;
    qry_DocOrder[u"CREATEDDATETIME"] = serverNow(brw_ST);
    applyOrder(refid);
    // The orders are read again after a successful write, so the list shows the saved order as the
    // database holds it.
    refreshOrders(refid);
}

void Tdm_1::saveOrderEdit(qint64 refid, qint32 userId)
{
    qry_DocOrder[u"UPDATEDBY"] = userId;
    // Whoever saves a validated order answers for its validation, again on every save.
    if (qry_DocOrder[u"VALIDATE"].isY())
        qry_DocOrder[u"ORDERVALIDATEBY"] = userId;
    qry_DocOrder[u"UPDATEDATETIME"] = serverNow(brw_ST);
    applyOrder(refid);
    // The id is read before refreshing, because the reload gives a new result; locate then brings
    // the cursor back to the edited order.
    const qint64 id = qry_DocOrder[u"ID"].asLargeInt();
    refreshOrders(refid);
    qry_DocOrder.locate(u"ID", id);
}
