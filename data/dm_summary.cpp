// The clinical summary (HIS_PHICCF4) and its print row.
#include "Tdm_1.h"

#include "DbError.h"
#include "StoredRows.h"
#include "SummaryCatalogue.h"
#include "schema/Schema.h"

#include <QScopeGuard>

namespace {

const QString summaryTable = QStringLiteral("HIS_PHICCF4");

// The columns every save stamps: who wrote the summary last, and who holds it open.
const QStringList stampColumns = {"UPDATEDBY",       "UPDATEDDATETIME", "RECORDHOLDERID",
                                  "RECORDHOLDERNAME", "RECORDHOLDERIP",  "RECORDHOLDERTIME"};
const QStringList holderColumns = {"RECORDHOLDERID", "RECORDHOLDERNAME", "RECORDHOLDERIP", "RECORDHOLDERTIME"};
// The stamps and the columns the save fills itself from others.
const QStringList derivedColumns =
    QStringList(stampColumns) << "PERTINENTMEDHISTORY" << "PAINOTH" << "SYSTOLICBP" << "DIASTOLICBP" << "ZUDNAME";
// What a summary holds once started, before anyone types: nothing of the user's.
const QStringList startingColumns = QStringList(derivedColumns) << "CREATEDBY" << "CREATEDDATETIME" << "HOSPITALRECORDID"
                                                                << "OBAPPLICABLE";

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
    // The texts print whole: the print row cuts none of them (the form's boxes shrink their size or
    // go on on a continuation sheet), whatever the width of the column they come from.
    for (const char *name : {"OTHERS", "PERTINENTMEDHISTORY", "HISTORYOFPRESENTILLNESS", "OBGYNHISTORY", "GENALTEREDSENSORIUMTXT",
                             "VITALTEMP", "VITALCR", "VITALRR", "VITALBP", "VITALHR", "PAIN_SITE", "PERTINENT_OTHERS_STATE",
                             "OBGYN_G", "OBGYN_P", "OBGYN_1", "OBGYN_2", "OBGYN_3", "OBGYN_4", "OBGYN_LMP", "SYSTOLIC", "DIATOLIC",
                             "HEENOTH", "CHESOTHERS", "CVSOTHERS", "ABDOTHERS", "GUOTHERS", "SKINOTHERS", "NEUROOTHERS"})
        fields << text(name);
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
    // A save must not overwrite unseen what another workstation wrote or posted meanwhile, and it
    // names its writer and holder even where the stored row names someone else.
    qry_RFA.setVersionColumns({"UPDATEDDATETIME", "CF4POSTED"});
    qry_RFA.setAlwaysWritten(stampColumns);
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
    // A hold is cleared only while it is still the one read (not taken over meanwhile).
    qry_RecordHolder.setVersionColumns(holderColumns);

    brw_StoredRFA.define("brw_StoredRFA",
                         {"SELECT CF4.*, UPD.NAME AS UPDATEDBYNAME, PST.NAME AS POSTEDBYNAME", "FROM HIS_PHICCF4 CF4",
                          "LEFT JOIN USERADMIN UPD ON UPD.ID = CF4.UPDATEDBY",
                          "LEFT JOIN USERADMIN PST ON PST.ID = CF4.CF4POSTEDBY", "", "ORDER BY CF4.ID"},
                         FieldDefs(summary) << str("UPDATEDBYNAME", 60) << str("POSTEDBYNAME", 60));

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

bool Tdm_1::summaryModified() const
{
    return qry_RFA.isModified() || qry_HospRec.isModified();
}

bool Tdm_1::stampSummary(qint64 refid, const Holder &holder)
{
    // Holding the summary open is not a change of it: only a summary that changed is stamped as
    // updated, so that opening and closing leave its update stamps and version alone.
    const bool changed = summaryModified();
    qry_RFA.edit();
    const bool created = qry_RFA.currentRowIsNew();
    const QDateTime now = serverNow();
    if (created) {
        qry_RFA[u"CREATEDBY"] = holder.userId;
        qry_RFA[u"CREATEDDATETIME"] = now;
    } else if (changed) {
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
    {
        // A refused write leaves both records in edit mode with every change kept, for a retry.
        auto keepEditing = qScopeGuard([this] {
            editIfOpen(qry_RFA);
            editIfOpen(qry_HospRec);
        });
        // The summary, the admission's chief complaint and its posting mirror stand or fall together.
        Connection::Transaction transaction(db_1);
        qry_RFA.post();
        refuseSecondRow(qry_RFA, refid, QStringLiteral("HOSPITALRECORDID"));
        qry_RFA.applyUpdates();
        qry_HospRec.post();
        qry_HospRec.applyUpdates();
        updatePatPosting(refid);
        transaction.commit();
        keepEditing.dismiss();
    }
    const QVariantMap admission = {{"id", refid}};
    requery(qry_HospRec, 3, QStringLiteral("WHERE H.ID = :id"), admission);
    qry_HospRec.edit();
    requery(qry_RFA, 2, QStringLiteral("WHERE HOSPITALRECORDID = :id"), admission);
    qry_RFA.edit();
}

void Tdm_1::updatePatPosting(qint64 refid)
{
    // The stored summary, not the open copy: another workstation may have posted it meanwhile.
    requery(brw_StoredRFA, 4, QStringLiteral("WHERE CF4.HOSPITALRECORDID = :id"), {{"id", refid}});
    requery(qry_PatRec, 2, QStringLiteral("WHERE ID = :id"), {{"id", refid}});
    if (qry_PatRec.recordCount() == 0 || brw_StoredRFA.recordCount() == 0)
        return;
    const Dataset &summary = brw_StoredRFA;
    qry_PatRec.edit();
    qry_PatRec[u"CF4POSTED"] = summary[u"CF4POSTED"].value();
    qry_PatRec[u"CF4POSTEDBY"] = summary[u"CF4POSTEDBY"].asInteger();
    if (!summary[u"CF4POSTEDDATETIME"].isNull())
        qry_PatRec[u"CF4POSTEDDATETIME"] = summary[u"CF4POSTEDDATETIME"].value();
    qry_PatRec.post();
    qry_PatRec.applyUpdates();
}

void Tdm_1::postSummary(qint64 refid, qint32 userId)
{
    static const QStringList posting = {"CF4POSTED", "CF4POSTEDBY", "CF4POSTEDDATETIME"};
    const QDateTime now = serverNow();
    qry_RFA.edit();
    qry_RFA[u"CF4POSTED"] = QStringLiteral("Y");
    qry_RFA[u"CF4POSTEDBY"] = userId;
    qry_RFA[u"CF4POSTEDDATETIME"] = now;
    try {
        Connection::Transaction transaction(db_1);
        qry_RFA.post();
        qry_RFA.applyUpdates();
        updatePatPosting(refid);
        transaction.commit();
    } catch (...) {
        // Refused: the summary stays the draft the database holds.
        qry_RFA.edit();
        for (const QString &column : posting)
            qry_RFA[column] = qry_RFA.valueAsRead(qry_RFA.fieldIndex(column));
        qry_RFA.post();
        qry_RFA.edit();
        throw;
    }
    qry_RFA.edit();
}

void Tdm_1::editIfOpen(Dataset &record)
{
    if (record.isActive())
        record.edit();
}

void Tdm_1::clearHolds()
{
    for (int row = 0; row < qry_RecordHolder.recordCount(); ++row) {
        qry_RecordHolder.moveTo(row);
        qry_RecordHolder.edit();
        for (const QString &column : holderColumns)
            qry_RecordHolder[column].clear();
        qry_RecordHolder.post();
        try {
            qry_RecordHolder.applyUpdates();
        } catch (const StaleRowError &) {
            qry_RecordHolder.cancelUpdates(); // taken over meanwhile: no longer this hold to clear
        }
    }
}

void Tdm_1::releaseSummaryHolder(qint64 refid, const Holder &holder)
{
    requery(qry_RecordHolder, 2,
            QStringLiteral("WHERE HOSPITALRECORDID = :id AND RECORDHOLDERID = :user AND COALESCE(RECORDHOLDERIP, '') = :ip"),
            {{"id", refid}, {"user", holder.userId}, {"ip", holder.address}});
    clearHolds();
}

void Tdm_1::releaseWorkstationHolds(const QString &address, qint64 openRefid)
{
    if (address.isEmpty())
        return;
    requery(qry_RecordHolder, 2, QStringLiteral("WHERE RECORDHOLDERIP = :ip AND HOSPITALRECORDID <> :open"),
            {{"ip", address}, {"open", openRefid}});
    clearHolds();
}

bool Tdm_1::findOtherHolder(qint64 refid, const Holder &holder)
{
    requery(qry_RecordHolder, 2,
            QStringLiteral("WHERE HOSPITALRECORDID = :id AND ((RECORDHOLDERID <> :user OR COALESCE(RECORDHOLDERIP, '') <> :ip) "
                           "AND RECORDHOLDERID IS NOT NULL) AND (CF4POSTED = 'N' OR CF4POSTED IS NULL)"),
            {{"id", refid}, {"user", holder.userId}, {"ip", holder.address}});
    return qry_RecordHolder.recordCount() > 0;
}

bool Tdm_1::chooseZud()
{
    if (!brw_ZUD.locate(u"ID", qry_RFA[u"ZUDID"].value()))
        return false;
    const auto keepEditing = qScopeGuard([this] { editIfOpen(qry_RFA); });
    qry_RFA.edit();
    qry_RFA[u"ZUDNAME"] = brw_ZUD[u"NAME"].value();
    qry_RFA.post();
    qry_RFA.applyUpdates();
    return true;
}

bool Tdm_1::readStoredSummary()
{
    if (qry_RFA.currentRowIsNew()) {
        requery(brw_StoredRFA, 4, QStringLiteral("WHERE CF4.HOSPITALRECORDID = :id"), {{"id", qry_RFA[u"HOSPITALRECORDID"].value()}});
        return brw_StoredRFA.recordCount() > 0 && StoredRows::addsContent(qry_RFA, brw_StoredRFA, startingColumns);
    }
    const int id = qry_RFA.fieldIndex(u"ID");
    requery(brw_StoredRFA, 4, QStringLiteral("WHERE CF4.ID = :id"), {{"id", qry_RFA.valueAsRead(id)}});
    return brw_StoredRFA.recordCount() > 0 && StoredRows::contentDiffers(qry_RFA, brw_StoredRFA, stampColumns);
}

void Tdm_1::overwriteStoredSummary()
{
    if (qry_RFA.currentRowIsNew()) {
        // Started here with nothing of its own, it would only empty theirs: it becomes theirs.
        if (!StoredRows::addsContent(qry_RFA, brw_StoredRFA, startingColumns)) {
            reloadSummary(qint64(qry_RFA[u"HOSPITALRECORDID"].asFloat()));
            return;
        }
        // Written over theirs, it keeps who created the row.
        for (const char *stamp : {"CREATEDBY", "CREATEDDATETIME"})
            qry_RFA[QLatin1StringView(stamp)] = brw_StoredRFA[QLatin1StringView(stamp)].value();
    }
    qry_RFA.rebaseOn(brw_StoredRFA);
    qry_RFA.edit();
}

void Tdm_1::reloadSummary(qint64 refid)
{
    requery(qry_RFA, 2, QStringLiteral("WHERE HOSPITALRECORDID = :id"), {{"id", refid}});
    qry_RFA.edit();
    requery(brw_Patient, 5, QStringLiteral("WHERE D.ID = :id"), {{"id", refid}});
}

void Tdm_1::discardSummaryEdits()
{
    for (Dataset *record : {&qry_RFA, &qry_HospRec}) {
        if (!record->isActive())
            continue;
        record->cancelUpdates();
        record->edit();
    }
}

QStringList Tdm_1::summaryTextsTyped() const
{
    return StoredRows::textsTyped(qry_RFA, derivedColumns);
}

void Tdm_1::reloadSignedInUser(qint32 userId)
{
    requery(brw_user1, 2, QStringLiteral("where ID = :id"), {{"id", userId}});
}
