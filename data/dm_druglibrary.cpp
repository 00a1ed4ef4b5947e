// The drug library, the default costs of pharmacy items, frequencies and routes.
#include "Tdm_1.h"

#include "schema/Schema.h"

namespace {
const QString frequencies = QStringLiteral("INV_FREQUENCY");
const QString routes = QStringLiteral("INV_ROUTE");
} // namespace

void Tdm_1::defineDrugLibraryDatasets()
{
    // Whole library tables, never filtered.
    const struct {
        Dataset &dataset;
        const char *name;
        const char *table;
    } library[] = {{brw_Medicine, "brw_Medicine", "LIB_MEDICINE"}, {brw_Generic, "brw_Generic", "LIB_GENERIC"},
                   {brw_Form, "brw_Form", "LIB_FORM"},             {brw_Strength, "brw_Strength", "LIB_STRENGTH"},
                   {brw_Unit, "brw_Unit", "LIB_UNIT"},             {brw_Package, "brw_Package", "LIB_PACKAGE"},
                   {brw_Salt, "brw_Salt", "LIB_SALT"},             {qry_Medicine, "qry_Medicine", "LIB_MEDICINE"}};
    for (const auto &entry : library) {
        const QString table = QString::fromLatin1(entry.table);
        entry.dataset.define(QString::fromLatin1(entry.name), {"SELECT *", "FROM " + table, "", ";"}, Schema::fieldsOf(table));
    }
    // Hand-typed medicines are keyed by the code the catalogue composes.
    qry_Medicine.setUpdateTarget(QStringLiteral("LIB_MEDICINE"), "DRUGCODE", false);

    brw_MaxCode.define("brw_MaxCode", {"SELECT COUNT(ISMANUAL) AS MAXMANUAL", "FROM LIB_MEDICINE", "", ";"}, {int32("MAXMANUAL")});
    brw_Cost.define("brw_Cost", {"SELECT MEDICINECODE, PRICE1", "FROM INV_DESCRIPTION", "", ";"},
                    columns(QStringLiteral("INV_DESCRIPTION"), {"MEDICINECODE", "PRICE1"}));

    brw_Frequency.define("brw_Frequency", {"SELECT * FROM ", "INV_FREQUENCY", "", "ORDER BY NAME"}, Schema::fieldsOf(frequencies));
    brw_Route.define("brw_Route", {"SELECT * ", "FROM INV_ROUTE", "", "ORDER BY NAME"}, Schema::fieldsOf(routes));
    // A new frequency's name holds 30 characters, a new route's the column's 100.
    FieldDefs newFrequency = Schema::fieldsOf(frequencies);
    for (FieldDef &field : newFrequency) {
        if (field.name == u"NAME")
            field.size = 30;
    }
    qry_Freq.define("qry_Freq", {"SELECT *", "FROM INV_FREQUENCY", "", ";"}, newFrequency);
    qry_Freq.setUpdateTarget(frequencies, "ID");
    qry_Route.define("qry_Route", {"SELECT *", "FROM INV_ROUTE", "", ";"}, Schema::fieldsOf(routes));
    qry_Route.setUpdateTarget(routes, "ID");
}

void Tdm_1::openDosingLists()
{
    const QString offered = QStringLiteral("WHERE CANCELLED = 'N' AND (NAME IS NOT NULL AND  NAME <> '')");
    requery(brw_Frequency, 2, offered);
    requery(brw_Route, 2, offered);
}
