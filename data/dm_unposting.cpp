// Unposting a summary: back to draft on the summary and on the admission, with the reason.
#include "Tdm_1.h"

bool Tdm_1::startUnposting(qint64 refid)
{
    requery(qry_RFA, 2, QStringLiteral("WHERE HOSPITALRECORDID = :id AND CF4POSTED = 'Y'"), {{"id", refid}});
    if (qry_RFA.isEmpty())
        return false;
    qry_RFA.edit();
    return true;
}

void Tdm_1::unpostSummary(qint64 refid, const QString &remarks, qint32 userId)
{
    // The poster and time stay on the summary; the admission forgets them. The summary names
    // who unposted it as its last update.
    Connection::Transaction transaction(db_1);
    const QDateTime now = serverNow();
    qry_RFA.edit();
    qry_RFA[u"CF4POSTED"] = QStringLiteral("N");
    qry_RFA[u"UNPOSTREMARKS"] = remarks;
    qry_RFA[u"UPDATEDBY"] = userId;
    qry_RFA[u"UPDATEDDATETIME"] = now;
    qry_RFA.post();
    qry_RFA.applyUpdates();
    requery(qry_PatRec, 2, QStringLiteral("WHERE ID = :id"), {{"id", refid}});
    if (!qry_PatRec.isEmpty()) {
        qry_PatRec.edit();
        qry_PatRec[u"CF4POSTED"] = QStringLiteral("N");
        qry_PatRec[u"CF4POSTEDBY"].clear();
        qry_PatRec[u"CF4POSTEDDATETIME"].clear();
        qry_PatRec.post();
        qry_PatRec.applyUpdates();
    }
    transaction.commit();
}
