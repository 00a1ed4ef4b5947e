// The in-patient list and the opening of one admission.
#include "Tdm_1.h"

#include "InpatientFilter.h"

namespace {

// The list's filter over the admissions aliased `alias`: the range on the admission date for
// admitted patients (still in the ward), on the discharge date for discharged ones, and the
// search text anywhere in the chosen column (a hospital record number is matched as text).
QString inpatientFilterText(const QString &alias, const InpatientFilter &filter)
{
    using By = InpatientFilter::By;
    const QString column = filter.by == By::LastName ? QStringLiteral("LASTNAME")
                           : filter.by == By::FirstName ? QStringLiteral("FIRSTNAME")
                                                         : QStringLiteral("ID");
    return QStringLiteral("WHERE (%1.%2 BETWEEN :s AND :e) AND %1.CANCELLED = 'N' AND %1.%3 LIKE :t%4")
        .arg(alias, filter.discharged ? QStringLiteral("DATETIMEDISCHARGED") : QStringLiteral("DATETIMEADMITTED"), column,
             filter.discharged ? QString() : QStringLiteral(" AND %1.DATETIMEDISCHARGED IS NULL").arg(alias));
}

} // namespace

void Tdm_1::searchInpatients(const InpatientFilter &filter)
{
    const QVariantMap values = {{"s", filter.start}, {"e", filter.end}, {"t", u'%' + filter.text + u'%'}};
    // The list reads three columns of each summary; the whole rows (two hundred columns) would
    // be most of what a search fetches. View Patient's re-query reads them whole again.
    brw_RFA.close();
    brw_RFA.setLine(3, inpatientFilterText(QStringLiteral("HOSP"), filter), values);
    brw_RFA.openSelecting(QStringLiteral("SELECT CF4.ID, CF4.HOSPITALRECORDID, CF4.CF4POSTED"));
    takeListStates();
    brw_RFA.disableControls();
    posted = draft = empty = 0;
    if (isSignedIn()) {
        requery(brw_IpdList, 3, inpatientFilterText(QStringLiteral("D"), filter), values);
        // The rows' posting states in one pass (the grid computes the rest of a row's calculated
        // fields when it shows the row).
        const int id = brw_IpdList.fieldIndex(u"ID");
        for (int row = 0; row < brw_IpdList.recordCount(); ++row) {
            const char16_t state = listState(Values::asInt64(brw_IpdList.valueAt(row, id)));
            ++(state == u'Y' ? posted : state == u'N' ? draft : empty);
        }
    }
    brw_RFA.enableControls();
}

bool Tdm_1::findInpatient(qint64 id)
{
    requery(brw_IpdList, 3, QStringLiteral("WHERE D.ID = :id AND D.CANCELLED = 'N'"), {{"id", id}});
    return brw_IpdList.recordCount() > 0;
}

bool Tdm_1::openAdmission(qint64 id)
{
    const QVariantMap admission = {{"id", id}};
    requery(qry_User, 2, QStringLiteral("WHERE CANCELLED = 'N'"));
    requery(brw_DR, 2, QStringLiteral("WHERE CANCELLED = 'N'"));
    requery(brw_ZUD, 2, QStringLiteral("WHERE PFID > 0 AND CANCELLED = 'N'"));
    requery(brw_RFA, 3, QStringLiteral("WHERE HOSP.ID = :id"), admission);
    requery(brw_Patient, 5, QStringLiteral("WHERE D.ID = :id"), admission);
    requery(qry_RoomRec, 3, QStringLiteral("WHERE HIS_ROOMRECORD.HOSPITALRECORDID = :id"), admission);
    requery(brw_DocOrder, 2, QStringLiteral("where CANCELLED = 'N' and HOSPITALRECNO = :id"), admission);
    openDosingLists();
    requery(qry_HospRec, 3, QStringLiteral("WHERE H.ID = :id AND H.CANCELLED = 'N'"), admission);
    // Editing an empty result would start a new row, and saving it would insert an admission:
    // this program never creates one.
    if (qry_HospRec.recordCount() == 0)
        return false;
    qry_HospRec.edit();
    return true;
}

void Tdm_1::openSummary()
{
    const bool hasSummary = brw_RFA.recordCount() > 0;
    requery(qry_RFA, 2, QStringLiteral("WHERE ID = :id"), {{"id", hasSummary ? brw_RFA[u"ID"].asLargeInt() : 0}});
    if (hasSummary) {
        qry_RFA.edit();
    } else {
        qry_RFA.append();
        qry_RFA[u"OBAPPLICABLE"] = QStringLiteral("Y");
    }
}
