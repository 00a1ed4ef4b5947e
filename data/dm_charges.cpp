// The charges view: every sale and return of one pharmacy item for an admission.
#include "Tdm_1.h"

bool Tdm_1::fillCharges(qint64 refid, qint64 itemId)
{
    const QVariantMap item = {{"id", refid}, {"item", itemId}};
    requery(brw_Charges, 5,
            QStringLiteral("WHERE HIS_SALES.REFID = :id AND HIS_SALES.CANCELLED = 'N' AND INV_DESCRIPTION.ID = :item"), item);
    requery(brw_Return, 5,
            QStringLiteral("WHERE HIS_SALESRETURN.REFID = :id AND HIS_SALESRETURN.CANCELLED = 'N' AND INV_DESCRIPTION.ID = :item"),
            item);
    tb_Charges.close();
    tb_Charges.open();
    if (brw_Charges.isEmpty())
        return false;

    const auto append = [this](const Dataset &source, QStringView date, QStringView order, double sign) {
        tb_Charges.append();
        for (QStringView field : {u"ITEMID", u"ID", u"DESCRIPTION", u"PRICE"})
            tb_Charges[field] = source[field].value();
        tb_Charges[u"SALESDATE"] = source[date].value();
        // A return takes back quantity and amount alike, so that both totals are what the
        // patient was charged in the end.
        tb_Charges[u"QTY"] = sign * source[u"QTY"].asFloat();
        tb_Charges[u"AMOUNT"] = sign * source[u"AMOUNT"].asFloat();
        tb_Charges[u"ORDER"] = order.toString();
        tb_Charges.post();
    };
    for (brw_Charges.first(); !brw_Charges.eof(); brw_Charges.next())
        append(brw_Charges, u"SALESDATE", u"A", 1);
    for (brw_Return.first(); !brw_Return.eof(); brw_Return.next())
        append(brw_Return, u"RETURNDATE", u"B", -1);
    tb_Charges.setIndexFieldNames(QStringLiteral("ITEMID;ORDER"));
    tb_Charges.first();
    return true;
}
