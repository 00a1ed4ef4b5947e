// The further claim and hospital forms (one row per admission each, linked by HOSPRECID), the
// referral records, the ICD catalogue and the admission's coded diagnoses.
#include "Tdm_1.h"

#include "DbError.h"
#include "schema/Schema.h"

#include <QScopeGuard>

namespace {

// The stamp columns of a form table: who created the row and when, who updated it last and when.
struct FormStamps {
    const char16_t *createdBy, *createdAt, *updatedBy, *updatedAt;
};

FormStamps stampsOf(const Dataset &record)
{
    const bool byId = record.hasField(u"CREATEDBYID");
    return byId ? FormStamps{u"CREATEDBYID", u"CREATEDDATETIME", u"UPDATEDBYID", u"UPDATEDDATETIME"}
                : FormStamps{u"CREATEDBY", u"CREATEDDATETIME", u"UPDATEDBY", u"UPDATEDDATETIME"};
}

// One character a box: the mark and digit columns of the CF3 printout.
FieldDefs cf3PrintFields()
{
    FieldDefs fields;
    const auto dateBoxes = [&fields](const QString &prefix) {
        for (const char *box : {"M1", "M2", "D1", "D2", "Y1", "Y2", "Y3", "Y4"})
            fields << str(prefix + QLatin1StringView(box), 1);
    };
    dateBoxes(QStringLiteral("IPC"));
    fields << str("VITAL_A", 1) << str("VITAL_B", 1);
    dateBoxes(QStringLiteral("LMP"));
    for (char letter = 'A'; letter <= 'I'; ++letter)
        fields << str(QStringLiteral("OB_") + QLatin1Char(letter), 1);
    for (char letter = 'A'; letter <= 'K'; ++letter)
        fields << str(QStringLiteral("MED_") + QLatin1Char(letter), 1);
    fields << str("ORIENT_YES", 1) << str("ORIENT_NO", 1);
    dateBoxes(QStringLiteral("EDOD"));
    for (int visit = 2; visit <= 12; ++visit) {
        for (const char *part : {"M", "D", "Y"})
            fields << str(QStringLiteral("DOV%1%2").arg(visit).arg(QLatin1StringView(part)), 10);
    }
    dateBoxes(QStringLiteral("DATEDEL"));
    fields << str("DATEDELTIMEAM", 10) << str("DATEDELTIMEPM", 10);
    dateBoxes(QStringLiteral("SCHED"));
    for (const char *mark : {"PERINEAL", "SIGNS", "BREASTFEED", "FAMPLANNING", "PROVIDED", "REFERRED", "SCHEDULE"})
        fields << str(mark, 1);
    return fields;
}

} // namespace

void Tdm_1::defineFormDatasets()
{
    const auto editing = [](Dataset &dataset, const char *name, const QStringList &lines, const QString &table,
                            const FieldDefs &calculated = {}) {
        dataset.define(QString::fromLatin1(name), lines, Schema::fieldsOf(table) << calculated);
        dataset.setUpdateTarget(table, QStringLiteral("ID"));
    };
    const QString disSum = QStringLiteral("HIS_PHICDISCHARGESUMMARY"), ob = QStringLiteral("HIS_PHICOB"),
                  medAbs = QStringLiteral("HIS_PHICMEDABSTRACT"), pcr = QStringLiteral("HIS_PHICPCR"),
                  cf3 = QStringLiteral("HIS_PHICCF3"), refForm = QStringLiteral("HIS_REFFERALFORM"),
                  refLetter = QStringLiteral("HIS_REFFERALLETTER"), icdRecord = QStringLiteral("HIS_ICDRECORD");

    editing(qry_DisSum, "qry_DisSum", {"SELECT *", "FROM HIS_PHICDISCHARGESUMMARY", "", "ORDER BY ID;"}, disSum,
            {calc(str("CREATEDBYNAME", 50))});
    qry_DisSum.setCalcRule([this](CalcRow &row) { row[u"CREATEDBYNAME"] = activeUserName(row[u"CREATEDBYID"].value()); });
    editing(qry_OB, "qry_OB", {"SELECT *", "FROM HIS_PHICOB", "", "ORDER BY ID"}, ob);
    editing(qry_MedAbs, "qry_MedAbs", {"SELECT * ", "FROM HIS_PHICMEDABSTRACT", "", ";"}, medAbs, {calc(date("DATE"))});
    qry_MedAbs.setCalcRule([this](CalcRow &row) { row[u"DATE"] = abstractDate(row); });
    editing(qry_PCR, "qry_PCR", {"SELECT *", "FROM HIS_PHICPCR", "", "ORDER BY ID"}, pcr, {calc(str("CREATEDBYNAME", 50))});
    qry_PCR.setCalcRule([this](CalcRow &row) { row[u"CREATEDBYNAME"] = activeUserName(row[u"CREATEDBY"].value()); });
    editing(qry_CF3, "qry_CF3", {"SELECT *", "FROM HIS_PHICCF3", "", "ORDER BY ID"}, cf3);

    brw_refForm.define("brw_refForm", {"SELECT *", "FROM HIS_REFFERALFORM", "", ";"}, Schema::fieldsOf(refForm));
    editing(qry_refForm, "qry_refForm", {"SELECT *", "FROM HIS_REFFERALFORM", "", ";"}, refForm);
    brw_refLetter.define("brw_refLetter", {"SELECT *", "FROM HIS_REFFERALLETTER", "", ";"}, Schema::fieldsOf(refLetter));
    editing(qry_refLetter, "qry_refLetter", {"SELECT *", "FROM HIS_REFFERALLETTER", "", ";"}, refLetter);
    brw_icdcode.define("brw_icdcode", {"SELECT ID,CODE,DESCRIPTION", "FROM HIS_ICDCODE", "", ";"},
                       columns(QStringLiteral("HIS_ICDCODE"), {"ID", "CODE", "DESCRIPTION"}));
    editing(qry_icdrecord, "qry_icdrecord", {"SELECT *", "FROM HIS_ICDRECORD", "", ";"}, icdRecord);

    tb_CF3.define("tb_CF3", cf3PrintFields());
    // A section prints whole: the medication and the brief history are longer than 1000 characters.
    tb_MedAbs.define("tb_MedAbs", {str("TITLE", 50), text("CONTENT")});
}

QVariant Tdm_1::activeUserName(const QVariant &userId) const
{
    if (!qry_User.isActive() || userId.isNull())
        return {};
    const int id = qry_User.fieldIndex(u"ID"), name = qry_User.fieldIndex(u"NAME");
    for (int row = 0; row < qry_User.recordCount(); ++row) {
        if (Values::asInt64(qry_User.valueAt(row, id)) == Values::asInt64(userId))
            return qry_User.valueAt(row, name);
    }
    return {};
}

QVariant Tdm_1::abstractDate(CalcRow &row)
{
    if (!row[u"CREATEDDATETIME"].isNull())
        return row[u"CREATEDDATETIME"].asDateTime().date();
    // A record never saved shows the server's today, read afresh; a failed reading shows none
    // rather than stopping whatever was reading the row.
    try {
        return serverNow().date();
    } catch (const DbError &) {
        return {};
    }
}

Dataset *Tdm_1::formRecord(int form)
{
    switch (form) {
    case 2:
        return &qry_DisSum;
    case 3:
        return &qry_MedAbs;
    case 4:
        return &qry_PCR;
    case 5:
        return &qry_OB;
    case 6:
        return &qry_CF3;
    default:
        return nullptr;
    }
}

Dataset *Tdm_1::printedRecord(int form)
{
    switch (form) {
    case 7:
        return &qry_refForm;
    case 8:
        return &qry_refLetter;
    default:
        return formRecord(form);
    }
}

void Tdm_1::openFormRecord(Dataset &record, qint64 refid)
{
    // The admission id is bound as the link column's own type, as the server would convert it.
    const FieldDef &link = record.fields()[record.fieldIndex(u"HOSPRECID")];
    requery(record, 2, QStringLiteral("WHERE HOSPRECID = :id"), {{"id", Values::toField(link, refid)}});
    record.edit();
}

void Tdm_1::openFormRecords(qint64 refid, bool hasSummary)
{
    for (int form = 2; form <= 6; ++form)
        openFormRecord(*formRecord(form), refid);
    // A new admission's CF3 starts with no orientation to the maternity care package.
    if (!hasSummary && qry_CF3.state() == AbstractDataset::State::Insert)
        qry_CF3[u"DEVORIENTATION"] = QStringLiteral("N");
}

void Tdm_1::stampFormRecord(Dataset &record, qint32 userId, const QDateTime &now)
{
    const FormStamps stamps = stampsOf(record);
    const bool created = record.currentRowIsNew(); // also a new row whose insert was refused
    // A record saved as it was read has not changed: its update stamps and version stay.
    if (!created && !record.isModified())
        return;
    record[created ? stamps.createdBy : stamps.updatedBy] = userId;
    record[created ? stamps.createdAt : stamps.updatedAt] = now;
}

void Tdm_1::writeFormRecord(Dataset &record, qint64 refid)
{
    // A refused write leaves the record being edited with the typing kept, for a retry.
    auto keepEditing = qScopeGuard([this, &record] { editIfOpen(record); });
    record.post();
    applyAdmissionRecord(record, refid);
    keepEditing.dismiss();
    openFormRecord(record, refid);
}

void Tdm_1::saveFormUpdate(int form, qint64 refid, qint32 userId)
{
    const QDateTime now = serverNow();
    Dataset *record = formRecord(form);
    // A stored row being edited, or one whose last write was refused and waits to be written.
    const bool refused = record && record->state() == AbstractDataset::State::Browse && record->hasPendingUpdates();
    if (!record || (record->state() != AbstractDataset::State::Edit && !refused))
        return;
    record->edit();
    stampFormRecord(*record, userId, now);
    writeFormRecord(*record, refid);
}

void Tdm_1::openHci()
{
    requery(brw_HCI, 2, QStringLiteral("WHERE ID = 1"));
}

void Tdm_1::prepareCf4(qint64 refid)
{
    openHci();
    manageCheckBox();
    requery(brw_DocOrder, 2, QStringLiteral("where CANCELLED = 'N' and HOSPITALRECNO = :id AND VALIDATE = 'Y'"), {{"id", refid}});
    for (MemTable *table : {&tb_DocOrders, &tb_DocOrdersCont, &tb_Meds}) {
        table->close();
        table->open();
    }
    for (brw_DocOrder.first(); !brw_DocOrder.eof(); brw_DocOrder.next()) {
        tb_DocOrders.append();
        tb_DocOrders[u"DATETIME"] = Values::mdy(brw_DocOrder[u"DATEORDERED"].value());
        tb_DocOrders[u"DESCRIPTION"] = brw_DocOrder[u"DOCTORSORDER"].value();
        tb_DocOrders.post();
    }
    // The lines are read in place: the drugs tab keeps its current line.
    const int generic = tb_Drugs.fieldIndex(u"GENERICDESCRIPTION"), dosage = tb_Drugs.fieldIndex(u"DOSAGEDESC"),
              total = tb_Drugs.fieldIndex(u"TOTALMEDS");
    const int lines = tb_Drugs.recordCount() + (tb_Drugs.state() == AbstractDataset::State::Insert ? 1 : 0);
    for (int line = 0; line < lines; ++line) {
        tb_Meds.append();
        tb_Meds[u"GENERIC"] = tb_Drugs.valueAt(line, generic);
        tb_Meds[u"MEDICINE"] = tb_Drugs.valueAt(line, dosage);
        tb_Meds[u"TOTALCOST"] = tb_Drugs.valueAt(line, total);
        tb_Meds.post();
    }
}
