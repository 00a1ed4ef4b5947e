// Form and referral records and doctor's orders written from two workstations: every write
// expects the record's update time as it was read, and a write refused as stale is settled from
// the stored row.
#include "Tdm_1.h"

#include "StoredRows.h"
#include "schema/Schema.h"

namespace {

// The stamps of the form tables under both of their spellings: not content of the record.
const QStringList formStampColumns = {"CREATEDBY",   "CREATEDBYID",     "CREATEDDATETIME", "UPDATEDBY",
                                      "UPDATEDBYID", "UPDATEDDATETIME", "UPDATEDATETIME"};

QString updaterColumn(const Dataset &record)
{
    return record.hasField(u"UPDATEDBYID") ? QStringLiteral("UPDATEDBYID") : QStringLiteral("UPDATEDBY");
}

QString creatorColumn(const Dataset &record)
{
    return record.hasField(u"CREATEDBYID") ? QStringLiteral("CREATEDBYID") : QStringLiteral("CREATEDBY");
}

// The admission id as the record's link column holds it, as the server would convert it.
QVariant admissionLink(const Dataset &record, qint64 refid, QStringView link = u"HOSPRECID")
{
    return Values::toField(record.fields()[record.fieldIndex(link)], refid);
}

// The update time (the orders' table spells it without the second D).
QString updateTimeColumn(const Dataset &record)
{
    return record.hasField(u"UPDATEDDATETIME") ? QStringLiteral("UPDATEDDATETIME") : QStringLiteral("UPDATEDATETIME");
}

} // namespace

void Tdm_1::defineStoredRecords()
{
    for (Dataset *record : {&qry_DisSum, &qry_OB, &qry_MedAbs, &qry_PCR, &qry_CF3, &qry_refForm, &qry_refLetter, &qry_DocOrder}) {
        // A record saved elsewhere since it was read is not overwritten unseen, and a write names
        // its writer even where the stored row names someone else.
        const QString updater = updaterColumn(*record), updated = updateTimeColumn(*record), table = record->updateTable();
        record->setVersionColumns({updated});
        record->setAlwaysWritten({updater, updated});
        auto *stored = new Dataset(db_1, this);
        // The writer is the last updater, or the creator of a row never updated.
        stored->define(QStringLiteral("brw_Stored_") + record->name(),
                       {QStringLiteral("SELECT F.*, U.NAME AS UPDATEDBYNAME"), QStringLiteral("FROM %1 F").arg(table),
                        QStringLiteral("LEFT JOIN USERADMIN U ON U.ID = COALESCE(F.%1, F.%2)").arg(updater, creatorColumn(*record)),
                        QString(), QStringLiteral(";")},
                       Schema::fieldsOf(table) << str("UPDATEDBYNAME", 60));
        m_storedRecords.insert(record, stored);
    }
    // An admission has one summary and one row of each form record (the newest counts of a
    // referral record): the probe that holds the admission's rows while a new one is inserted.
    for (Dataset *record : {&qry_RFA, &qry_DisSum, &qry_OB, &qry_MedAbs, &qry_PCR, &qry_CF3, &qry_refForm, &qry_refLetter}) {
        auto *existing = new Dataset(db_1, this);
        existing->define(QStringLiteral("brw_Existing_") + record->name(),
                         {QStringLiteral("SELECT ID"), QStringLiteral("FROM %1 WITH (UPDLOCK, HOLDLOCK)").arg(record->updateTable()),
                          QString(), QStringLiteral(";")},
                         columns(record->updateTable(), {"ID"}));
        m_existingRecords.insert(record, existing);
    }
}

void Tdm_1::refuseSecondRow(Dataset &record, qint64 refid, const QString &link)
{
    if (!record.currentRowIsNew())
        return;
    db_1.holdTable(record.updateTable()); // where the probe's lock cannot hold rows not yet there
    Dataset &existing = *m_existingRecords.value(&record);
    requery(existing, 2, QStringLiteral("WHERE %1 = :id").arg(link), {{"id", admissionLink(record, refid, link)}});
    if (!existing.isEmpty())
        throw StaleRowError(QStringLiteral("%1: the admission's record was started elsewhere meanwhile; nothing was written.")
                                .arg(record.updateTable()));
}

void Tdm_1::applyAdmissionRecord(Dataset &record, qint64 refid)
{
    // The probe and the insert are one transaction (SQL Server: the probe's key-range lock;
    // SQLite: the transaction's write lock), so that a workstation starting the record at the
    // same moment waits, then finds this one's row.
    Connection::Transaction transaction(db_1);
    refuseSecondRow(record, refid);
    record.applyUpdates();
    transaction.commit();
}

Tdm_1::StoredChange Tdm_1::readStoredRecord(const Dataset &record, qint64 refid)
{
    Dataset &stored = *m_storedRecords.value(&record);
    const bool started = record.currentRowIsNew();
    if (started) {
        // A new row refused: the admission's row another workstation inserted, the one a reload opens.
        const bool referral = &record == &qry_refForm || &record == &qry_refLetter;
        requery(stored, 3, referral ? QStringLiteral("WHERE F.HOSPRECID = :id ORDER BY F.ID DESC") : QStringLiteral("WHERE F.HOSPRECID = :id ORDER BY F.ID"),
                {{"id", admissionLink(record, refid)}});
    } else {
        requery(stored, 3, QStringLiteral("WHERE F.ID = :id"), {{"id", record.valueAsRead(record.fieldIndex(u"ID"))}});
    }
    StoredChange change;
    if (stored.recordCount() == 0)
        return change;
    change.exists = true;
    change.contentChanged = started ? StoredRows::addsContent(record, stored, formStampColumns)
                                    : StoredRows::contentDiffers(record, stored, formStampColumns);
    change.updaterName = stored[u"UPDATEDBYNAME"].asString().trimmed();
    const bool updated = !stored[updaterColumn(record)].isNull();
    change.updatedAt = stored[updated ? updateTimeColumn(record) : QStringLiteral("CREATEDDATETIME")].asDateTime();
    // The form tables keep no workstation: the one from which the writer holds the admission's
    // summary open, when they do.
    const qint64 updater = stored[updated ? updaterColumn(record) : creatorColumn(record)].asInteger();
    requery(qry_RecordHolder, 2, QStringLiteral("WHERE HOSPITALRECORDID = :id AND RECORDHOLDERID = :user"),
            {{"id", refid}, {"user", updater}});
    if (updater != 0 && qry_RecordHolder.recordCount() > 0)
        change.workstation = qry_RecordHolder[u"RECORDHOLDERIP"].asString().trimmed();
    return change;
}

void Tdm_1::overwriteStoredRecord(Dataset &record, qint64 refid)
{
    const Dataset &stored = *m_storedRecords.value(&record);
    if (record.currentRowIsNew()) {
        // A new row with nothing of its own would only empty theirs: it becomes theirs.
        if (!StoredRows::addsContent(record, stored, formStampColumns)) {
            reloadRecord(record, refid);
            return;
        }
        // Written over theirs, it keeps who created the row.
        record.edit();
        for (const QString &stamp : formStampColumns) {
            if (record.hasField(stamp))
                record[stamp] = stored[stamp].value();
        }
    }
    record.rebaseOn(stored);
    record.edit();
}

void Tdm_1::reloadRecord(Dataset &record, qint64 refid)
{
    if (&record == &qry_refForm || &record == &qry_refLetter) {
        openReferralRecord(record, refid);
    } else if (&record == &qry_DocOrder) {
        const QVariant order = record.valueAsRead(record.fieldIndex(u"ID"));
        refreshOrders(refid);
        record.locate(u"ID", order);
    } else {
        openFormRecord(record, refid);
    }
}

QStringList Tdm_1::textsTyped(const Dataset &record) const
{
    // What the stored row already holds is not lost by reloading (a pre-fill both made alike).
    const Dataset &stored = *m_storedRecords.value(&record);
    QStringList skipped = formStampColumns;
    if (stored.isActive() && stored.recordCount() > 0) {
        for (const FieldDef &field : record.fields()) {
            if (!field.calculated && stored.hasField(field.name) && record[field.name].asString() == stored[field.name].asString())
                skipped << field.name;
        }
    }
    return StoredRows::textsTyped(record, skipped);
}
