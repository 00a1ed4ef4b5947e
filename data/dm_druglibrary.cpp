// The drug library, the default costs of pharmacy items, frequencies and routes.
#include "Tdm_1.h"

#include "schema/Schema.h"

#include <algorithm>

namespace {
const QString frequencies = QStringLiteral("INV_FREQUENCY");
const QString routes = QStringLiteral("INV_ROUTE");
// The filter both dosing lists share: rows not cancelled whose name is neither null nor empty.
const QString offeredNames = QStringLiteral("WHERE CANCELLED = 'N' AND (NAME IS NOT NULL AND  NAME <> '')");
} // namespace

// Declares the library, cost and dosing datasets. The library and dosing tables take their fields
// from the schema, so SELECT * and the field list must describe the same table.
void Tdm_1::defineDrugLibraryDatasets()
{
    // Whole library tables, never filtered.
    const struct {
        // A reference, so define acts on the member dataset itself.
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

    // Counts the rows whose ISMANUAL is not null; addManualMedicine narrows this to 'Y' and starts
    // numbering new codes from the count.
    brw_MaxCode.define("brw_MaxCode", {"SELECT COUNT(ISMANUAL) AS MAXMANUAL", "FROM LIB_MEDICINE", "", ";"}, {int32("MAXMANUAL")});
    brw_Cost.define("brw_Cost", {"SELECT MEDICINECODE, PRICE1", "FROM INV_DESCRIPTION", "", ";"},
                    columns(QStringLiteral("INV_DESCRIPTION"), {"MEDICINECODE", "PRICE1"}));

    brw_Frequency.define("brw_Frequency", {"SELECT * FROM ", "INV_FREQUENCY", "", "ORDER BY NAME"}, Schema::fieldsOf(frequencies));
    brw_Route.define("brw_Route", {"SELECT * ", "FROM INV_ROUTE", "", "ORDER BY NAME"}, Schema::fieldsOf(routes));
    // A new frequency's name holds 30 characters, a new route's the column's 100.
    FieldDefs newFrequency = Schema::fieldsOf(frequencies);
    // Only NAME is resized; every other field keeps its schema size.
    for (FieldDef &field : newFrequency) {
        if (field.name == u"NAME")
            field.size = 30;
    }
    qry_Freq.define("qry_Freq", {"SELECT *", "FROM INV_FREQUENCY", "", ";"}, newFrequency);
    qry_Freq.setUpdateTarget(frequencies, "ID");
    qry_Route.define("qry_Route", {"SELECT *", "FROM INV_ROUTE", "", ";"}, Schema::fieldsOf(routes));
    qry_Route.setUpdateTarget(routes, "ID");
    // Only IDs are read: dosingNameTaken needs just whether a row matches.
    brw_FreqName.define("brw_FreqName", {"SELECT ID", "FROM INV_FREQUENCY", "", ";"}, columns(frequencies, {"ID"}));
    brw_RouteName.define("brw_RouteName", {"SELECT ID", "FROM INV_ROUTE", "", ";"}, columns(routes, {"ID"}));
}

void Tdm_1::openDosingLists()
{
    requery(brw_Frequency, 2, offeredNames);
    requery(brw_Route, 2, offeredNames);
}

// Reopens the seven library tables so the catalogue shows current rows. It then loads the dosing
// lists and the costs of items that are not cancelled, and begins a blank drug line last.
void Tdm_1::openCatalogue()
{
    for (Dataset *library : {&brw_Generic, &brw_Unit, &brw_Strength, &brw_Form, &brw_Package, &brw_Salt, &brw_Medicine}) {
        library->close();
        library->open();
    }
    openDosingLists();
    requery(brw_Cost, 2, QStringLiteral("WHERE CANCELLED = 'N'"));
    startNewDrug();
}

void Tdm_1::startNewDrug()
{
    // The ID = 0 filter opens qry_Drugs without loading the stored lines, before the new row is
    // appended with a quantity of 1.
    requery(qry_Drugs, 2, QStringLiteral("WHERE ID = 0"));
    qry_Drugs.append();
    qry_Drugs[u"QTY"] = 1;
}

// Adds a hand-typed medicine and returns its code, made of the first five typed characters in
// upper case and a five-digit number. With 12 manual medicines, "amoxi syrup" first tries
// "AMOXI00012", and the number rises until no row has that code.
QString Tdm_1::addManualMedicine(const QString &typed)
{
    const QString prefix = typed.left(5).toUpper(); // leading blanks included, as typed
    const QString description = typed.trimmed();
    Connection::Transaction transaction(db_1);
    db_1.holdTable(QStringLiteral("LIB_MEDICINE"));
    requery(brw_MaxCode, 2, QStringLiteral("WHERE ISMANUAL = 'Y'"));
    // The probe holds the code (SQL Server: a key-range lock until commit; SQLite: the write lock
    // of the transaction; PostgreSQL: the table held), so that a workstation counting the same
    // moment waits and moves on.
    QString code;
    // The search starts at the count of manual medicines, never below 0, and ends at the first
    // free code. arg pads to at least five digits, so 100000 gives six.
    for (int number = std::max(brw_MaxCode[u"MAXMANUAL"].asInteger(), 0);; ++number) {
        code = prefix + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
        requery(qry_Medicine, 2, QStringLiteral("WITH (UPDLOCK, HOLDLOCK) WHERE DRUGCODE = :code"), {{"code", code}});
        if (qry_Medicine.isEmpty())
            break;
    }
    // The empty result of the last probe leaves qry_Medicine ready for the new row.
    qry_Medicine.append();
    qry_Medicine[u"DRUGCODE"] = code;
    qry_Medicine[u"DRUGDESCRIPTION"] = description;
    qry_Medicine[u"GENERICNAME"] = description;
    qry_Medicine[u"ISMANUAL"] = QStringLiteral("Y");
    qry_Medicine.post();
    // The row is written inside the transaction, before commit.
    qry_Medicine.applyUpdates();
    transaction.commit();
    // brw_Medicine is reopened so that later look-ups by code or name find the new medicine.
    brw_Medicine.close();
    brw_Medicine.open();
    return code;
}

// Matches descriptions trimmed and case-insensitively. A library entry wins over a hand-typed one,
// even one found earlier; otherwise the first hand-typed match is returned, and no match gives an
// empty text.
QString Tdm_1::libraryMedicineNamed(const QString &typed) const
{
    const QString wanted = typed.trimmed();
    const int description = brw_Medicine.fieldIndex(u"DRUGDESCRIPTION");
    const int code = brw_Medicine.fieldIndex(u"DRUGCODE");
    const int manual = brw_Medicine.fieldIndex(u"ISMANUAL");
    QString handTyped;
    for (int row = 0; row < brw_Medicine.recordCount(); ++row) {
        if (Values::asString(brw_Medicine.valueAt(row, description)).trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QString found = Values::asString(brw_Medicine.valueAt(row, code));
        if (Values::asString(brw_Medicine.valueAt(row, manual)) != u"Y")
            return found;
        if (handTyped.isEmpty())
            handTyped = found;
    }
    return handTyped;
}

// Compares the code exactly, with no trimming, against every line of tb_Drugs.
bool Tdm_1::drugInRecord(const QString &code) const
{
    const int field = tb_Drugs.fieldIndex(u"DRUGCODE");
    for (int row = 0; row < tb_Drugs.recordCount(); ++row) {
        if (Values::asString(tb_Drugs.valueAt(row, field)) == code)
            return true;
    }
    return false;
}

void Tdm_1::saveNewDrug(qint64 refid, qint32 userId)
{
    qry_Drugs.edit();
    qry_Drugs[u"HOSPID"] = double(refid);
    // locate moves brw_Medicine to the coded medicine, whose flag and description are copied; for
    // a hand-typed one the description also serves as GENERIC.
    if (brw_Medicine.locate(u"DRUGCODE", qry_Drugs[u"DRUGCODE"].value())) {
        qry_Drugs[u"ISMANUAL"] = brw_Medicine[u"ISMANUAL"].value();
        qry_Drugs[u"DRUGDESCRIPTION"] = brw_Medicine[u"DRUGDESCRIPTION"].value();
        if (qry_Drugs[u"ISMANUAL"].isY())
            qry_Drugs[u"GENERIC"] = qry_Drugs[u"DRUGDESCRIPTION"].value();
    }
    // A quantity below 1, a null one read as 0 included, is raised to 1.
    if (qry_Drugs[u"QTY"].asFloat() < 1)
        qry_Drugs[u"QTY"] = 1;
    qry_Drugs[u"GENERATEDBY"] = userId;
    qry_Drugs[u"DATEGENERATED"] = lastServerTime();
    qry_Drugs.post();
    qry_Drugs.applyUpdates();
    // The new ID is read before startNewDrug reopens qry_Drugs and appends a blank row in its
    // place.
    const QVariantMap line = {{"line", qry_Drugs[u"ID"].asLargeInt()}};
    startNewDrug();

    // The new line joins the lines as the record's load would read it; the others stay as they
    // are, with what the user has not saved yet.
    requery(brw_Drugs, 2, QStringLiteral("where ID = :line"), line);
    requery(brw_user1, 2, QStringLiteral("where ID = :id"), {{"id", userId}});
    requery(brw_drugs_datelastgenerated, 2, QStringLiteral("where HOSPID = :id AND CANCELLED ='N'"), {{"id", refid}});
    brw_Drugs.first();
    // This workstation's own write: the next save expects the line stored.
    m_drugsAsRead.insert(liveDrugLines(brw_Drugs));
    // The line is appended to tb_Drugs only if the reread found it.
    if (!brw_Drugs.isEmpty())
        loadSavedDrug();
}

void Tdm_1::startDosingName(DosingList list)
{
    Dataset &name = newDosingName(list);
    // ID = 0 opens the dataset without loading names before the row the user fills is appended.
    requery(name, 2, QStringLiteral("WHERE ID = 0"));
    name.append();
}

bool Tdm_1::dosingNameTaken(DosingList list, const QString &name)
{
    Dataset &names = list == DosingList::Frequency ? brw_FreqName : brw_RouteName;
    // Both sides are trimmed and upper-cased, and only rows not cancelled count: " tid " matches a
    // stored "TID".
    requery(names, 2, QStringLiteral("WHERE UPPER(LTRIM(RTRIM(NAME))) = UPPER(:name) AND CANCELLED = 'N'"),
            {{"name", name.trimmed()}});
    return !names.isEmpty();
}

void Tdm_1::saveDosingName(DosingList list, qint32 userId)
{
    const bool frequency = list == DosingList::Frequency;
    Dataset &row = newDosingName(list);
    const QDateTime now = serverNow();
    row.edit();
    // Trimmed before posting, so the stored name and the name then put on the line agree.
    row[u"NAME"] = row[u"NAME"].asString().trimmed();
    row[u"CREATEDBY"] = userId;
    row[u"CREATEDDATETIME"] = now;
    row[u"CANCELLED"] = QStringLiteral("N");
    row.post();
    row.applyUpdates();
    const QString name = row[u"NAME"].asString();
    // The offered list is refreshed so that it includes the new name.
    requery(frequency ? brw_Frequency : brw_Route, 2, offeredNames);

    // When meds is set, the name goes to FREQNAME or ROUTENAME of qry_Drugs, which is left in
    // edit. Otherwise it goes to FREQ or ROUTE of the current tb_Drugs line, but only when that
    // row exists.
    if (meds) {
        qry_Drugs.edit();
        qry_Drugs[frequency ? u"FREQNAME" : u"ROUTENAME"] = name;
    } else if (tb_Drugs.currentRow() >= 0 && tb_Drugs.currentRow() < tb_Drugs.recordCount()) {
        tb_Drugs.edit();
        tb_Drugs[frequency ? u"FREQ" : u"ROUTE"] = name;
        tb_Drugs.post();
    }
}
