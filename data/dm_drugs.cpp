// The medicine record of an admission (HIS_PHICDRUGS), its working copy, and the pharmacy's sales
// and returns it is generated from.
#include "Tdm_1.h"

#include "DrugTexts.h"
#include "schema/Schema.h"

namespace {

// The joins from a sales line to the pharmacy item it sold.
const QStringList soldItemJoins = {
    "FROM HIS_SALESDETAIL",
    "INNER JOIN HIS_SALES ON (HIS_SALES.ID = HIS_SALESDETAIL.HEADERID)",
    "INNER JOIN INV_INVENTORY ON (HIS_SALESDETAIL.ITEMINVID =  INV_INVENTORY.ID)",
    "INNER JOIN INV_DESCRIPTION ON (INV_INVENTORY.INVDESCRIPTIONID = INV_DESCRIPTION.ID)",
};

// The joins from a return line to the pharmacy item it took back.
const QStringList returnedItemJoins = {
    "INNER JOIN HIS_SALESRETURN ON HIS_SALESRETURN.ID = HIS_SALESRETURNDETAIL.HEADERID",
    "INNER JOIN INV_INVENTORY ON HIS_SALESRETURNDETAIL.ITEMINVID = INV_INVENTORY.ID",
    "INNER JOIN INV_DESCRIPTION ON INV_DESCRIPTION.ID = INV_INVENTORY.INVDESCRIPTIONID",
};

// The latest sale of each row's item and price, frequency and route: a line generated from several
// rows takes its frequency and route from the one sold last.
const QString latestSale = QStringLiteral("MAX(HIS_SALES.SALESDATE) AS LASTSOLD, MAX(HIS_SALES.ID) AS LASTSALE");

} // namespace

// Defines the medicine datasets from fixed SQL pieces and field layouts. In each piece list the
// empty piece marks where a later requery puts its WHERE clause by index, so the pieces before it
// must keep their count. The grouped sale and return queries feed the working copy tb_Drugs.
void Tdm_1::defineDrugDatasets()
{
    // The one table name is used for both the saved-line layout and the update target, so both
    // follow the same table.
    const QString drugsTable = QStringLiteral("HIS_PHICDRUGS");
    // The saved lines are read with the table's own widths: a generic name cut on reading would
    // be written back cut by the next save.
    const FieldDefs savedLine = Schema::fieldsOf(drugsTable);

    // qry_Drugs and brw_Drugs read the same rows with the same layout. Only qry_Drugs gets an
    // update target, so only its changes can be written back.
    qry_Drugs.define("qry_Drugs", {"SELECT * ", "FROM HIS_PHICDRUGS", "", "ORDER BY ID"}, savedLine);
    // Writes go to HIS_PHICDRUGS and find their row by ID.
    qry_Drugs.setUpdateTarget(drugsTable, "ID");
    brw_Drugs.define("brw_Drugs", {"SELECT * FROM ", "HIS_PHICDRUGS", "", "ORDER BY ID"}, savedLine);
    // The LEFT JOIN keeps a line whose GENERATEDBY matches no user, with a null NAME. NAME is
    // appended to the saved layout, so the table's own columns keep their positions.
    brw_phicdrugs.define("brw_phicdrugs",
                         {"SELECT HIS_PHICDRUGS.* ,USERADMIN.NAME  FROM HIS_PHICDRUGS",
                          "LEFT JOIN USERADMIN ON HIS_PHICDRUGS.GENERATEDBY = USERADMIN.ID", "", ";"},
                         FieldDefs(savedLine) << fixedStr("NAME", 60));
    // Gives the earliest DATEGENERATED among the rows the filter selects. With no rows, MIN still
    // returns one row, holding a null.
    brw_drugs_datelastgenerated.define("brw_drugs_datelastgenerated",
                                       {"select min(DATEGENERATED) as lastgenerated", "from HIS_PHICDRUGS", "", ";"},
                                       {dateTime("lastgenerated")});
    // The active users who generated lines of the admission.
    brw_userdrugs.define("brw_userdrugs",
                         {"SELECT DISTINCT USERADMIN.ID, USERADMIN.NAME", "FROM HIS_PHICDRUGS",
                          "INNER JOIN USERADMIN ON USERADMIN.ID = HIS_PHICDRUGS.GENERATEDBY", "", "ORDER BY USERADMIN.NAME"},
                         columns(QStringLiteral("USERADMIN"), {"ID", "NAME"}));

    // An in-memory working copy of the lines. The four calculated fields are not stored; they are
    // filled per row by the rule set below. DATEGENERATED and GENERATEDBY are held as text here,
    // not as the table's own types.
    tb_Drugs.define("tb_Drugs",
                    {int32("ID"), int32("REFID"), int32("INVID"), str("NOGENERIC", 20), flt("QTY"), flt("COST"), flt("TOTAL"),
                     str("DRUGCODE", 100), str("DRUGDESCRIPTION", 255), str("GENERICDESCRIPTION", 500),
                     str("STRENGTHDESCRIPTION", 255), str("FORMDESCRIPTION", 500), str("UNITDESCRIPTION", 255),
                     str("PACKAGEDESCRIPTION", 500), fixedStr("FREQ", 50), fixedStr("ROUTE", 50), int32("FREQID"),
                     int32("ROUTEID"), str("DOSAGE", 255), str("ISMANUAL", 20), str("DATEGENERATED", 55),
                     str("GENERATEDBY", 55), calc(str("DQTY", 50)), calc(str("TOTALCOST", 100)),
                     calc(str("DOSAGEDESC", 255)), calc(str("TOTALMEDS", 100))});
    // DrugTexts::calcLine produces DQTY, TOTALCOST, DOSAGEDESC and TOTALMEDS. prepareCf4 copies
    // DOSAGEDESC and TOTALMEDS into tb_Meds, so they must be filled before that copy.
    tb_Drugs.setCalcRule(DrugTexts::calcLine);
    // Filled by prepareCf4 with one row per tb_Drugs line: GENERIC, MEDICINE from DOSAGEDESC, and
    // TOTALCOST from TOTALMEDS.
    tb_Meds.define("tb_Meds", {str("TOTAL", 1000), str("GENERIC", 1000), str("MEDICINE", 1000), str("COST", 1000),
                               str("TOTALCOST", 100)});
    tb_Meds2.define("tb_Meds2", {str("GENERIC", 1000), str("MEDICINE", 1000), str("COST", 1000)});

    // Sums the sold quantity and amount per item, price, library texts, frequency, route and
    // REFID. For example, 2 units and then 3 units of one item at 5.00 with the same frequency
    // give one row with QTY 5. A second price or frequency gives a second row. The LEFT JOINs keep
    // items with no library medicine, with null texts. The INNER JOIN to INV_ITEMUNIT drops items
    // that have no unit. LASTSOLD and LASTSALE are the maxima within each group.
    brw_Items.define(
        "brw_Items",
        QStringList{"SELECT INV_DESCRIPTION.ID AS INVID, SUM(HIS_SALESDETAIL.QTY) AS QTY, SUM(HIS_SALESDETAIL.AMOUNT) AS "
                    "TOTAL, HIS_SALESDETAIL.PRICE AS COST, LIB_MEDICINE.DRUGCODE, LIB_MEDICINE.DRUGDESCRIPTION, "
                    "LIB_GENERIC.GENERICDESCRIPTION, LIB_STRENGTH.STRENGTHDESCRIPTION, LIB_FORM.FORMDESCRIPTION, "
                    "LIB_UNIT.UNITDESCRIPTION, LIB_PACKAGE.PACKAGEDESCRIPTION, HIS_SALESDETAIL.FREQ, INV_ROUTE.NAME AS "
                    "ROUTE, HIS_SALESDETAIL.FREQID, INV_DESCRIPTION.ROUTEID, LIB_MEDICINE.ISMANUAL, INV_ITEMUNIT.NAME "
                    "AS ITEMUNIT,HIS_SALES.REFID, " + latestSale}
            << soldItemJoins
            << QStringList{"INNER JOIN INV_ITEMUNIT ON (INV_DESCRIPTION.INVUNITID = INV_ITEMUNIT.ID)",
                           "LEFT JOIN INV_ROUTE ON (INV_ROUTE.ID = INV_DESCRIPTION.ROUTEID)",
                           "LEFT JOIN LIB_MEDICINE ON (LIB_MEDICINE.DRUGCODE = INV_DESCRIPTION.MEDICINECODE)",
                           "LEFT JOIN LIB_GENERIC ON (LIB_GENERIC.GENERICCODE = LIB_MEDICINE.GENCODE)",
                           "LEFT JOIN LIB_STRENGTH ON (LIB_STRENGTH.STRENGTHCODE = LIB_MEDICINE.STRENGTHCODE)",
                           "LEFT JOIN LIB_FORM ON (LIB_FORM.FORMCODE = LIB_MEDICINE.FORMCODE)",
                           "LEFT JOIN LIB_UNIT ON (LIB_UNIT.UNITCODE = LIB_MEDICINE.UNITCODE)",
                           "LEFT JOIN LIB_PACKAGE ON (LIB_PACKAGE.PACKAGECODE = LIB_MEDICINE.PACKAGECODE)",
                           "",
                           "GROUP BY INV_DESCRIPTION.ID, HIS_SALESDETAIL.PRICE, LIB_MEDICINE.DRUGCODE, "
                           "LIB_MEDICINE.DRUGDESCRIPTION, LIB_GENERIC.GENERICDESCRIPTION, "
                           "LIB_STRENGTH.STRENGTHDESCRIPTION, LIB_FORM.FORMDESCRIPTION, LIB_UNIT.UNITDESCRIPTION, "
                           "LIB_PACKAGE.PACKAGEDESCRIPTION, HIS_SALESDETAIL.FREQ, INV_ROUTE.NAME, HIS_SALESDETAIL.FREQID, "
                           "INV_DESCRIPTION.ROUTEID, LIB_MEDICINE.ISMANUAL, INV_ITEMUNIT.NAME,HIS_SALES.REFID",
                           "ORDER BY LIB_GENERIC.GENERICDESCRIPTION"},
        {int64("INVID"), flt("QTY"), flt("TOTAL"), flt("COST"), str("DRUGCODE", 100), str("DRUGDESCRIPTION", 255),
         str("GENERICDESCRIPTION", 500), str("STRENGTHDESCRIPTION", 255), str("FORMDESCRIPTION", 500),
         str("UNITDESCRIPTION", 255), str("PACKAGEDESCRIPTION", 500), fixedStr("FREQ", 50), fixedStr("ROUTE", 50),
         int32("FREQID"), int32("ROUTEID"), str("ISMANUAL", 1), str("ITEMUNIT", 20), single("REFID"), dateTime("LASTSOLD"),
         int64("LASTSALE")});

    // Names each item by its inventory generic instead of the library texts. The INNER JOIN drops
    // items with no generic. The unit name comes out as FORMDESCRIPTION, and this query has no
    // REFID column. The grouping is otherwise the same as brw_Items, so a second price or
    // frequency still splits an item into two rows.
    brw_NoGeneric.define(
        "brw_NoGeneric",
        QStringList{"SELECT INV_DESCRIPTION.ID AS INVID, SUM(HIS_SALESDETAIL.QTY) AS QTY, SUM(HIS_SALESDETAIL.AMOUNT) AS "
                    "TOTAL, INV_GENERIC.NAME, HIS_SALESDETAIL.PRICE AS COST, HIS_SALESDETAIL.FREQ, INV_ROUTE.NAME AS "
                    "ROUTE, HIS_SALESDETAIL.FREQID, INV_DESCRIPTION.ROUTEID, INV_ITEMUNIT.NAME AS FORMDESCRIPTION, " + latestSale}
            << soldItemJoins
            << QStringList{"INNER JOIN INV_GENERIC ON (INV_GENERIC.ID = INV_DESCRIPTION.GENERICID)",
                           "INNER JOIN INV_ITEMUNIT ON (INV_ITEMUNIT.ID = INV_DESCRIPTION.INVUNITID)",
                           "LEFT JOIN INV_ROUTE ON (INV_ROUTE.ID = INV_DESCRIPTION.ROUTEID)",
                           "",
                           "GROUP BY INV_DESCRIPTION.ID, INV_GENERIC.NAME, HIS_SALESDETAIL.PRICE, HIS_SALESDETAIL.FREQ, "
                           "INV_ROUTE.NAME, HIS_SALESDETAIL.FREQID, INV_DESCRIPTION.ROUTEID, INV_ITEMUNIT.NAME",
                           "ORDER BY INV_GENERIC.NAME"},
        {int64("INVID"), flt("QTY"), flt("TOTAL"), fixedStr("NAME", 60), flt("COST"), fixedStr("FREQ", 50),
         fixedStr("ROUTE", 50), int32("FREQID"), int32("ROUTEID"), fixedStr("FORMDESCRIPTION", 20), dateTime("LASTSOLD"),
         int64("LASTSALE")});

    // Sums the returned quantity per item. The library generic is reached through LEFT JOINs, so a
    // return of an item with no library medicine still appears, with a null GENERICDESCRIPTION.
    brw_ReturnItems.define(
        "brw_ReturnItems",
        QStringList{"SELECT INV_DESCRIPTION.ID AS INVID, SUM(HIS_SALESRETURNDETAIL.QTY) AS QTY, "
                    "LIB_GENERIC.GENERICDESCRIPTION  FROM HIS_SALESRETURNDETAIL"}
            << returnedItemJoins
            << QStringList{"LEFT JOIN LIB_MEDICINE ON (LIB_MEDICINE.DRUGCODE = INV_DESCRIPTION.MEDICINECODE)",
                           "LEFT JOIN LIB_GENERIC ON (LIB_GENERIC.GENERICCODE = LIB_MEDICINE.GENCODE)", "",
                           "GROUP BY INV_DESCRIPTION.ID, LIB_GENERIC.GENERICDESCRIPTION"},
        {int64("INVID"), flt("QTY"), str("GENERICDESCRIPTION", 500)});

    // The inventory-generic form of the return totals. The inventory name is aliased to
    // GENERICDESCRIPTION so both return queries expose the same column names. Items with no
    // generic are dropped by the INNER JOIN.
    brw_RetNoGeneric.define(
        "brw_RetNoGeneric",
        QStringList{"SELECT INV_DESCRIPTION.ID AS INVID, SUM(HIS_SALESRETURNDETAIL.QTY) AS QTY, INV_GENERIC.NAME AS "
                    "GENERICDESCRIPTION  FROM HIS_SALESRETURNDETAIL"}
            << returnedItemJoins
            << QStringList{"INNER JOIN INV_GENERIC ON INV_GENERIC.ID = INV_DESCRIPTION.GENERICID", "",
                           "GROUP BY INV_DESCRIPTION.ID, INV_GENERIC.NAME"},
        {int64("INVID"), flt("QTY"), fixedStr("GENERICDESCRIPTION", 60)});

    // Lists each sales line ungrouped, in sale order, with the line's own description cut to 50
    // characters. Only items that have an inventory generic are listed, because of the INNER JOIN.
    brw_Charges.define("brw_Charges",
                       {"SELECT INV_DESCRIPTION.ID AS ITEMID, HIS_SALES.ID, HIS_SALES.SALESDATE, HIS_SALESDETAIL.DESCRIPTION, "
                        "HIS_SALESDETAIL.QTY, HIS_SALESDETAIL.PRICE, HIS_SALESDETAIL.AMOUNT FROM HIS_SALES",
                        "INNER JOIN HIS_SALESDETAIL ON HIS_SALESDETAIL.HEADERID = HIS_SALES.ID",
                        "INNER JOIN INV_INVENTORY ON INV_INVENTORY.ID = HIS_SALESDETAIL.ITEMINVID",
                        "INNER JOIN INV_DESCRIPTION ON INV_DESCRIPTION.ID = INV_INVENTORY.INVDESCRIPTIONID",
                        "INNER JOIN INV_GENERIC ON INV_GENERIC.ID = INV_DESCRIPTION.GENERICID", "", "ORDER BY HIS_SALES.ID"},
                       {int64("ITEMID"), int64("ID"), dateTime("SALESDATE"), fixedStr("DESCRIPTION", 50), flt("QTY"),
                        flt("PRICE"), flt("AMOUNT")});
    // Lists each return line ungrouped, in return order. Its columns match brw_Charges in order,
    // with RETURNDATE in place of SALESDATE. The description is taken from the inventory item, not
    // the return line.
    brw_Return.define("brw_Return",
                      {"SELECT INV_DESCRIPTION.ID AS ITEMID, HIS_SALESRETURN.ID, HIS_SALESRETURN.RETURNDATE, "
                       "INV_DESCRIPTION.DESCRIPTION, HIS_SALESRETURNDETAIL.QTY, HIS_SALESRETURNDETAIL.PRICE, "
                       "HIS_SALESRETURNDETAIL.AMOUNT FROM HIS_SALESRETURN",
                       "INNER JOIN HIS_SALESRETURNDETAIL ON HIS_SALESRETURNDETAIL.HEADERID = HIS_SALESRETURN.ID",
                       "INNER JOIN INV_INVENTORY ON INV_INVENTORY.ID = HIS_SALESRETURNDETAIL.ITEMINVID",
                       "INNER JOIN INV_DESCRIPTION ON INV_DESCRIPTION.ID = INV_INVENTORY.INVDESCRIPTIONID",
                       "INNER JOIN INV_GENERIC ON INV_GENERIC.ID = INV_DESCRIPTION.GENERICID", "",
                       "ORDER BY HIS_SALESRETURN.ID"},
                      {int64("ITEMID"), int64("ID"), dateTime("RETURNDATE"), fixedStr("DESCRIPTION", 100), flt("QTY"),
                       flt("PRICE"), flt("AMOUNT")});
    // DESCRIPTION holds a return's item description whole (100 characters; a sale's has 50).
    tb_Charges.define("tb_Charges", {int64("ID"), dateTime("SALESDATE"), fixedStr("DESCRIPTION", 100), flt("QTY"),
                                     flt("PRICE"), flt("AMOUNT"), int64("ITEMID"), str("ORDER", 20)});
}
