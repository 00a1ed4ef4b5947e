// What the electronic CF4 of an admission reads: the hospital, the admission, its summary, its
// validated orders and its medicine record with the drug library's codes.
#include "Tdm_1.h"

#include "Cf4Source.h"

namespace {

// Copies one row of any dataset into a Cf4Source::Row, keyed by field name and in field order,
// with each value as valueAt returns it.
Cf4Source::Row rowOf(const AbstractDataset &dataset, int row)
{
    Cf4Source::Row values;
    const FieldDefs &fields = dataset.fields();
    for (int field = 0; field < fields.size(); ++field)
        values.insert(fields[field].name, dataset.valueAt(row, field));
    return values;
}

// Space for every record is reserved up front; an empty dataset gives an empty list.
QList<Cf4Source::Row> rowsOf(const AbstractDataset &dataset)
{
    QList<Cf4Source::Row> rows;
    rows.reserve(dataset.recordCount());
    for (int row = 0; row < dataset.recordCount(); ++row)
        rows << rowOf(dataset, row);
    return rows;
}

} // namespace

// Each statement leaves an empty part for the WHERE text that readCf4Source passes: part 2 for the
// patient and the orders, part 3 for the drugs, after their join.
void Tdm_1::defineCf4Datasets()
{
    const QString admissions = QStringLiteral("HIS_HOSPITALRECORD");
    const QStringList patient = {"ID", "CASENO", "LASTNAME", "FIRSTNAME", "MIDDLENAME", "SUFFIX", "SEX", "DOB", "AGE",
                                 "OCCUPATION", "BARANGAY", "CITY", "PROVINCE", "ZIPCODE", "DATETIMEADMITTED",
                                 "DATETIMEDISCHARGED", "CHIEFCOMPLAINT", "PHICIDNO", "PHICPATIDNO", "CANCELLED"};
    brw_Cf4Patient.define("brw_Cf4Patient", {"SELECT " + patient.join(u", "), "FROM HIS_HOSPITALRECORD", "", ";"},
                          columns(admissions, patient));

    brw_Cf4Orders.define("brw_Cf4Orders", {"SELECT ID, DATEORDERED, DOCTORSORDER", "FROM HIS_DOCTORSORDER", "", "ORDER BY DATEORDERED, ID"},
                         columns(QStringLiteral("HIS_DOCTORSORDER"), {"ID", "DATEORDERED", "DOCTORSORDER"}));

    // The line's own columns come from HIS_PHICDRUGS and the codes from LIB_MEDICINE through a
    // left join on DRUGCODE, so a line with no library match still appears, with null codes.
    const QStringList line = {"ID", "GENERIC", "DRUGCODE", "QTY", "COST", "DOSSAGE", "FREQNAME", "ROUTENAME", "DATEGENERATED"};
    const QStringList library = {"GENCODE", "SALTCODE", "STRENGTHCODE", "FORMCODE", "UNITCODE", "PACKAGECODE"};
    brw_Cf4Drugs.define("brw_Cf4Drugs",
                        {"SELECT D." + line.join(u", D.") + ", M." + library.join(u", M."), "FROM HIS_PHICDRUGS D",
                         "LEFT JOIN LIB_MEDICINE M ON M.DRUGCODE = D.DRUGCODE", "", "ORDER BY D.ID"},
                        columns(QStringLiteral("HIS_PHICDRUGS"), line) << columns(QStringLiteral("LIB_MEDICINE"), library));
}

// Gathers everything for one admission. A section with no row (no company record, no admission, no
// summary) keeps its default, and orders and medicines may be empty lists.
Cf4Source Tdm_1::readCf4Source(qint64 refid)
{
    const QVariantMap admission = {{"id", refid}};
    Cf4Source source;
    // openCompanyInfo reads company ID 1 only; its first row becomes the hospital.
    openCompanyInfo();
    if (!brw_CompanyInfo.isEmpty())
        source.hospital = rowOf(brw_CompanyInfo, 0);
    requery(brw_Cf4Patient, 2, QStringLiteral("WHERE ID = :id"), admission);
    if (!brw_Cf4Patient.isEmpty())
        source.admission = rowOf(brw_Cf4Patient, 0);
    // The admission's summary as the opening of the clinical summary window finds it.
    requery(brw_RFA, 3, QStringLiteral("WHERE HOSP.ID = :id"), admission);
    if (!brw_RFA.isEmpty())
        source.summary = rowOf(brw_RFA, 0);
    // Only validated orders that are not cancelled, sorted by date and then ID as the dataset
    // defines.
    requery(brw_Cf4Orders, 2, QStringLiteral("where CANCELLED = 'N' and HOSPITALRECNO = :id AND VALIDATE = 'Y'"), admission);
    source.orders = rowsOf(brw_Cf4Orders);
    // A line with a null CANCELLED counts as not cancelled.
    requery(brw_Cf4Drugs, 3, QStringLiteral("where D.HOSPID = :id and (D.CANCELLED ='N' or D.CANCELLED is null)"), admission);
    source.medicines = rowsOf(brw_Cf4Drugs);
    return source;
}
