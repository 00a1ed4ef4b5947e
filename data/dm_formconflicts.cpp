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
        stored->define(QStringLiteral("brw_Stored_") + record->name(),
                       {QStringLiteral("SELECT F.*, U.NAME AS UPDATEDBYNAME"), QStringLiteral("FROM %1 F").arg(table),
                        QStringLiteral("LEFT JOIN USERADMIN U ON U.ID = F.%1").arg(updater), QString(), QStringLiteral(";")},
                       Schema::fieldsOf(table) << str("UPDATEDBYNAME", 60));
        m_storedRecords.insert(record, stored);
    }
}

Tdm_1::StoredChange Tdm_1::readStoredRecord(const Dataset &record, qint64 refid)
{
    Dataset &stored = *m_storedRecords.value(&record);
    requery(stored, 3, QStringLiteral("WHERE F.ID = :id"), {{"id", record.valueAsRead(record.fieldIndex(u"ID"))}});
    StoredChange change;
    if (stored.recordCount() == 0)
        return change;
    change.exists = true;
    change.contentChanged = StoredRows::contentDiffers(record, stored, formStampColumns);
    change.updaterName = stored[u"UPDATEDBYNAME"].asString().trimmed();
    change.updatedAt = stored[updateTimeColumn(record)].asDateTime();
    // The form tables keep no workstation: the one from which the writer holds the admission's
    // summary open, when they do.
    const qint64 updater = stored[updaterColumn(record)].asInteger();
    requery(qry_RecordHolder, 2, QStringLiteral("WHERE HOSPITALRECORDID = :id AND RECORDHOLDERID = :user"),
            {{"id", refid}, {"user", updater}});
    if (updater != 0 && qry_RecordHolder.recordCount() > 0)
        change.workstation = qry_RecordHolder[u"RECORDHOLDERIP"].asString().trimmed();
    return change;
}

void Tdm_1::overwriteStoredRecord(Dataset &record)
{
    record.rebaseOn(*m_storedRecords.value(&record));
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
