// The clinical summary (HIS_PHICCF4) and its print row.
#include "Tdm_1.h"

#include "SummaryCatalogue.h"
#include "schema/Schema.h"

namespace {

const QString summaryTable = QStringLiteral("HIS_PHICCF4");

// Texts the print row copies unchanged.
const QStringList printedTexts = {"PAIN_SITE", "PERTINENT_OTHERS_STATE", "GENALTEREDSENSORIUMTXT", "VITALHR", "VITALRR",
                                  "VITALTEMP", "HEENOTH", "CHESOTHERS", "CVSOTHERS", "ABDOTHERS", "GUOTHERS",
                                  "SKINOTHERS", "NEUROOTHERS"};

// The print row: a one-character column for each of the summary's flags but those the forms
// do not tick, and the texts and numbers of the printout.
FieldDefs printRowFields()
{
    static const QStringList unprinted = {"OBAPPLICABLE", "CF4POSTED", "NOMEDS", "OPD", "NB", "WB", "SKINDECMO", "BPSTATUS"};
    FieldDefs fields;
    for (const FieldDef &column : Schema::fieldsOf(summaryTable)) {
        const bool flag = column.size == 1 && column.type == FieldType::FixedString;
        if (flag && !column.name.startsWith(u"PMH_") && !unprinted.contains(column.name))
            fields << str(column.name, 1);
    }
    fields << str("OTHERS", 200);
    for (const char *name : {"PERTINENTMEDHISTORY", "HISTORYOFPRESENTILLNESS", "OBGYNHISTORY"})
        fields << str(name, 255);
    for (const char *name : {"GENALTEREDSENSORIUMTXT", "VITALTEMP", "VITALCR", "VITALRR", "VITALBP", "VITALHR", "PAIN_SITE",
                             "PERTINENT_OTHERS_STATE", "HEENOTH", "CHESOTHERS", "CVSOTHERS", "ABDOTHERS", "GUOTHERS",
                             "SKINOTHERS", "NEUROOTHERS", "OBGYN_G", "OBGYN_P", "OBGYN_1", "OBGYN_2", "OBGYN_3", "OBGYN_4",
                             "OBGYN_LMP", "SYSTOLIC", "DIATOLIC"})
        fields << str(name, 100);
    fields << str("OBGYN_NA", 1) << int32("CREATEDBY") << int32("UPDATEDBY") << dateTime("CREATEDDATETIME")
           << dateTime("UPDATEDDATETIME") << flt("Height") << flt("Weight") << flt("Saturation");
    return fields;
}

// The columns whose "Y" the printed form shows as a tick.
QStringList tickedColumns()
{
    QStringList columns;
    for (const SummaryCatalogue::CheckItem &sign : SummaryCatalogue::signs())
        columns << sign.column;
    for (const SummaryCatalogue::ExamSystem &system : SummaryCatalogue::examSystems()) {
        columns << system.normal.column;
        for (const SummaryCatalogue::CheckItem &finding : system.findings)
            columns << finding.column;
    }
    return columns;
}

} // namespace

void Tdm_1::defineSummaryDatasets()
{
    const FieldDefs summary = Schema::fieldsOf(summaryTable);
    qry_RFA.define("qry_RFA", {"SELECT *", "FROM HIS_PHICCF4", "", "ORDER BY ID"}, FieldDefs(summary) << calc(str("OBGYN_NAY", 1)));
    qry_RFA.setUpdateTarget(summaryTable, "ID");
    qry_RFA.setCalcRule([](CalcRow &row) {
        if (row[u"OBAPPLICABLE"].isY())
            row[u"OBGYN_NAY"] = QStringLiteral("P");
    });

    brw_RFA.define("brw_RFA",
                   {"SELECT CF4.*", "FROM HIS_PHICCF4 CF4", "INNER JOIN HIS_HOSPITALRECORD HOSP ON HOSP.ID = CF4.HOSPITALRECORDID",
                    "", "ORDER BY CF4.ID"},
                   summary);

    qry_RecordHolder.define("qry_RecordHolder",
                            {"SELECT ID, HOSPITALRECORDID, RECORDHOLDERID, RECORDHOLDERNAME,RECORDHOLDERIP,RECORDHOLDERTIME",
                             "FROM HIS_PHICCF4", "", ";"},
                            columns(summaryTable, {"ID", "HOSPITALRECORDID", "RECORDHOLDERID", "RECORDHOLDERNAME",
                                                   "RECORDHOLDERIP", "RECORDHOLDERTIME"}));
    qry_RecordHolder.setUpdateTarget(summaryTable, "ID");

    tb_RFA.define("tb_RFA", printRowFields());
}

void Tdm_1::takeListStates()
{
    m_listStates.clear();
    m_listStates.reserve(brw_RFA.recordCount());
    const int admission = brw_RFA.fieldIndex(u"HOSPITALRECORDID");
    const int posted = brw_RFA.fieldIndex(u"CF4POSTED");
    // Backwards, so that the first summary of an admission is the one that stays.
    for (int row = brw_RFA.recordCount() - 1; row >= 0; --row) {
        const bool isPosted = Values::asString(brw_RFA.valueAt(row, posted)) == u"Y";
        m_listStates[qint64(Values::asFloat(brw_RFA.valueAt(row, admission)))] = isPosted ? u'Y' : u'N';
    }
    m_listStatesTaken = true;
}

void Tdm_1::manageCheckBox()
{
    static const QStringList ticked = tickedColumns();
    tb_RFA.close();
    tb_RFA.open();
    tb_RFA.append();
    for (const QString &column : ticked) {
        if (qry_RFA[column].isY())
            tb_RFA[column] = QStringLiteral("P");
    }
    for (const QString &column : printedTexts)
        tb_RFA[column] = qry_RFA[column].value();
    tb_RFA[u"VITALBP"] = qry_RFA[u"SYSTOLIC"].asString() + u'/' + qry_RFA[u"DIALOTIC"].asString();
    tb_RFA[u"Height"] = qry_RFA[u"HEIGHT"].asFloat();
    tb_RFA[u"Weight"] = qry_RFA[u"WEIGHT"].asFloat();
    tb_RFA[u"Saturation"] = qry_RFA[u"AUTOSATURATION"].asFloat();
    tb_RFA.post();
}

bool Tdm_1::stampSummary(qint64 refid, const Holder &holder)
{
    const bool created = qry_RFA.state() == AbstractDataset::State::Insert;
    const QDateTime now = serverNow();
    if (created) {
        qry_RFA[u"CREATEDBY"] = holder.userId;
        qry_RFA[u"CREATEDDATETIME"] = now;
    } else {
        qry_RFA[u"UPDATEDBY"] = holder.userId;
        qry_RFA[u"UPDATEDDATETIME"] = now;
    }
    qry_RFA[u"SYSTOLICBP"] = qry_RFA[u"SYSTOLIC"].value();
    qry_RFA[u"DIASTOLICBP"] = qry_RFA[u"DIALOTIC"].value();
    qry_RFA[u"PAINOTH"] = qry_RFA[u"PAIN_SITE"].value();
    qry_RFA[u"SKINDECMO"] = qry_RFA[u"SKINMUSCLES"].value();
    qry_RFA[u"HOSPITALRECORDID"] = double(refid);
    qry_RFA[u"RECORDHOLDERID"] = holder.userId;
    qry_RFA[u"RECORDHOLDERNAME"] = holder.userName;
    qry_RFA[u"RECORDHOLDERIP"] = holder.address;
    qry_RFA[u"RECORDHOLDERTIME"] = now;
    return created;
}

void Tdm_1::writeSummary(qint64 refid)
{
    const QVariantMap admission = {{"id", refid}};
    qry_RFA.post();
    qry_RFA.applyUpdates();
    qry_HospRec.post();
    qry_HospRec.applyUpdates();
    requery(qry_HospRec, 3, QStringLiteral("WHERE H.ID = :id"), admission);
    qry_HospRec.edit();
    updatePatPosting(refid);
    requery(qry_RFA, 2, QStringLiteral("WHERE HOSPITALRECORDID = :id"), admission);
    qry_RFA.edit();
}

void Tdm_1::updatePatPosting(qint64 refid)
{
    requery(qry_PatRec, 2, QStringLiteral("WHERE ID = :id"), {{"id", refid}});
    if (qry_PatRec.recordCount() == 0)
        return;
    qry_PatRec.edit();
    qry_PatRec[u"CF4POSTED"] = qry_RFA[u"CF4POSTED"].value();
    qry_PatRec[u"CF4POSTEDBY"] = qry_RFA[u"CF4POSTEDBY"].asInteger();
    if (!qry_RFA[u"CF4POSTEDDATETIME"].isNull())
        qry_PatRec[u"CF4POSTEDDATETIME"] = qry_RFA[u"CF4POSTEDDATETIME"].value();
    qry_PatRec.post();
    qry_PatRec.applyUpdates();
}

void Tdm_1::postSummary(qint32 userId)
{
    const QDateTime now = serverNow();
    qry_RFA.edit();
    qry_RFA[u"CF4POSTED"] = QStringLiteral("Y");
    qry_RFA[u"CF4POSTEDBY"] = userId;
    qry_RFA[u"CF4POSTEDDATETIME"] = now;
    qry_RFA.post();
    qry_RFA.applyUpdates();
    qry_RFA.edit();
}

void Tdm_1::releaseSummaryHolder(qint64 refid)
{
    requery(qry_RecordHolder, 2, QStringLiteral("WHERE HOSPITALRECORDID = :id"), {{"id", refid}});
    for (qry_RecordHolder.first(); !qry_RecordHolder.eof(); qry_RecordHolder.next()) {
        qry_RecordHolder.edit();
        for (QStringView column : {u"RECORDHOLDERID", u"RECORDHOLDERNAME", u"RECORDHOLDERIP", u"RECORDHOLDERTIME"})
            qry_RecordHolder[column].clear();
        qry_RecordHolder.post();
    }
    qry_RecordHolder.applyUpdates();
}

bool Tdm_1::findOtherHolder(qint64 refid, qint32 userId)
{
    requery(qry_RecordHolder, 2,
            QStringLiteral("WHERE HOSPITALRECORDID = :id AND (RECORDHOLDERID <> :user AND RECORDHOLDERID IS NOT NULL) "
                           "AND (CF4POSTED = 'N' OR CF4POSTED IS NULL)"),
            {{"id", refid}, {"user", userId}});
    return qry_RecordHolder.recordCount() > 0;
}

bool Tdm_1::chooseZud()
{
    if (!brw_ZUD.locate(u"ID", qry_RFA[u"ZUDID"].value()))
        return false;
    qry_RFA.edit();
    qry_RFA[u"ZUDNAME"] = brw_ZUD[u"NAME"].value();
    qry_RFA.post();
    qry_RFA.applyUpdates();
    qry_RFA.edit();
    return true;
}

void Tdm_1::reloadSignedInUser(qint32 userId)
{
    requery(brw_user1, 2, QStringLiteral("where ID = :id"), {{"id", userId}});
}
