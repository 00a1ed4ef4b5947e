// The medicine record's operations: loading the saved lines into tb_Drugs, generating lines from
// the pharmacy's charges, saving and cancelling lines.
//
// Load and generation send a fixed number of statements however many items the admission has:
// the saved lines and the users who generated them are read once and matched in memory.
#include "Tdm_1.h"

#include "DrugTexts.h"

#include <QSet>

#include <cmath>

namespace {

// What a line of tb_Drugs and a row of HIS_PHICDRUGS share: line field, record column.
const std::pair<QStringView, QStringView> sharedColumns[] = {
    {u"QTY", u"QTY"},
    {u"DRUGCODE", u"DRUGCODE"},
    {u"DRUGDESCRIPTION", u"DRUGDESCRIPTION"},
    {u"GENERICDESCRIPTION", u"GENERIC"},
    {u"STRENGTHDESCRIPTION", u"STRENGTH"},
    {u"FORMDESCRIPTION", u"FORM"},
    {u"UNITDESCRIPTION", u"UNIT"},
    {u"PACKAGEDESCRIPTION", u"PACKAGE"},
    {u"FREQ", u"FREQNAME"},
    {u"FREQID", u"FREQUENCYID"},
    {u"ROUTE", u"ROUTENAME"},
    {u"ROUTEID", u"ROUTEID"},
    {u"DOSAGE", u"DOSSAGE"},
    {u"INVID", u"INVID"},
};


// A new line for the sold row's item (one with a drug code): its library descriptions, its dosage,
// and the generation stamp of its saved line `savedLine` of brw_phicdrugs (or of this generation
// when it has none, -1).
void appendCodedLine(Tdm_1 &dm, double quantity, int savedLine)
{
    const Dataset &sold = dm.brw_Items;
    MemTable &lines = dm.tb_Drugs;
    lines.append();
    for (QStringView field : {u"FREQ", u"ROUTE", u"FREQID", u"ROUTEID", u"DRUGCODE", u"DRUGDESCRIPTION", u"ISMANUAL",
                              u"STRENGTHDESCRIPTION", u"FORMDESCRIPTION", u"UNITDESCRIPTION", u"PACKAGEDESCRIPTION"})
        lines[field] = sold[field].value();
    const bool hasGeneric = !sold[u"GENERICDESCRIPTION"].isNull();
    lines[u"GENERICDESCRIPTION"] = DrugTexts::cleanName(sold[hasGeneric ? u"GENERICDESCRIPTION" : u"DRUGDESCRIPTION"].asString());
    lines[u"DOSAGE"] = hasGeneric
                           ? sold[u"STRENGTHDESCRIPTION"].asString() + u' ' + sold[u"FORMDESCRIPTION"].asString() + QStringLiteral("(s)")
                           : DrugTexts::quantity(quantity) + u' ' + sold[u"ITEMUNIT"].asString() + QStringLiteral("(s)");

    // The saved line's stamp where it has one, else this generation's: the user generating now.
    const Dataset &saved = dm.brw_phicdrugs;
    const auto savedValue = [&](QStringView field) {
        return savedLine < 0 ? QVariant() : saved.valueAt(savedLine, saved.fieldIndex(field));
    };
    const QVariant date = savedValue(u"DATEGENERATED");
    lines[u"DATEGENERATED"] = DrugTexts::generationStamp(date.isNull() ? dm.lastServerTime() : date.toDateTime());
    lines[u"GENERATEDBY"] = savedValue(u"GENERATEDBY").isNull() ? dm.brw_user1[u"NAME"].asString() : Values::asString(savedValue(u"NAME"));
}

} // namespace

QDateTime Tdm_1::lastServerTime()
{
    if (!brw_ServerDateTime.isActive())
        return serverNow();
    return Values::asDateTime(brw_ServerDateTime.valueAt(0, brw_ServerDateTime.fieldIndex(u"NOW")));
}

int Tdm_1::openSavedDrugs(qint64 refid)
{
    const QVariantMap admission = {{"id", refid}};
    serverNow();
    requery(brw_Drugs, 2, QStringLiteral("where HOSPID = :id and (CANCELLED ='N' or CANCELLED is null)"), admission);
    m_drugsAsRead = liveDrugLines(brw_Drugs);
    requery(brw_userdrugs, 3, QStringLiteral("where  HIS_PHICDRUGS.HOSPID = :id AND USERADMIN.CANCELLED ='N'"), admission);
    requery(brw_drugs_datelastgenerated, 2, QStringLiteral("where HOSPID = :id AND CANCELLED ='N'"), admission);
    // The names of all who generated lines in one look-up, removed users included.
    requery(brw_user1, 2, QStringLiteral("WHERE ID IN (SELECT GENERATEDBY FROM HIS_PHICDRUGS WHERE HOSPID = :id)"), admission);
    tb_Drugs.close();
    tb_Drugs.open();
    brw_Drugs.first();
    return brw_Drugs.recordCount();
}

void Tdm_1::loadSavedDrug()
{
    tb_Drugs.append();
    for (const auto &[field, column] : sharedColumns)
        tb_Drugs[field] = brw_Drugs[column].value();
    tb_Drugs[u"ID"] = brw_Drugs[u"ID"].value();
    tb_Drugs[u"REFID"] = qint64(brw_Drugs[u"HOSPID"].asFloat());
    tb_Drugs[u"COST"] = brw_Drugs[u"COST"].value();
    tb_Drugs[u"TOTAL"] = brw_Drugs[u"QTY"].asFloat() * brw_Drugs[u"COST"].asFloat();
    tb_Drugs[u"ISMANUAL"] = brw_Drugs[u"ISMANUAL"].value();
    tb_Drugs[u"NOGENERIC"] = QStringLiteral("N");
    if (!brw_Drugs[u"GENERATEDBY"].isNull() && brw_user1.locate(u"ID", brw_Drugs[u"GENERATEDBY"].value()))
        tb_Drugs[u"GENERATEDBY"] = brw_user1[u"NAME"].value();
    if (!brw_Drugs[u"DATEGENERATED"].isNull())
        tb_Drugs[u"DATEGENERATED"] = DrugTexts::generationStamp(brw_Drugs[u"DATEGENERATED"].asDateTime());
    tb_Drugs.post();
    brw_Drugs.next();
}

void Tdm_1::loadDrugRecord(qint64 refid)
{
    for (int lines = openSavedDrugs(refid); lines > 0; --lines)
        loadSavedDrug();
    tb_Drugs.first();
}

bool Tdm_1::openDrugCharges(qint64 refid, qint32 userId)
{
    const QVariantMap admission = {{"id", refid}};
    requery(brw_Items, 13,
            QStringLiteral("where INV_DESCRIPTION.MEDICINECODE IS NOT NULL AND  HIS_SALES.REFID = :id AND HIS_SALES.CANCELLED = "
                           "'N' AND HIS_SALESDETAIL.SOAID = 4 AND HIS_SALESDETAIL.QTY > 0 AND HIS_SALES.TRANSTYPEID IN (1,2)"),
            admission);
    requery(brw_ReturnItems, 6,
            QStringLiteral("WHERE HIS_SALESRETURN.REFID = :id AND INV_DESCRIPTION.MEDICINECODE IS NOT NULL AND "
                           "HIS_SALESRETURN.CANCELLED = 'N' AND HIS_SALESRETURNDETAIL.SOAID = 4"),
            admission);
    requery(brw_RetNoGeneric, 5,
            QStringLiteral("WHERE HIS_SALESRETURN.REFID = :id AND INV_DESCRIPTION.MEDICINECODE IS NULL AND "
                           "HIS_SALESRETURN.CANCELLED = 'N' AND HIS_SALESRETURNDETAIL.SOAID = 4"),
            admission);
    requery(brw_NoGeneric, 8,
            QStringLiteral("where INV_DESCRIPTION.MEDICINECODE IS NULL AND  HIS_SALES.REFID = :id AND HIS_SALES.CANCELLED = "
                           "'N' AND HIS_SALESDETAIL.SOAID = 4 AND HIS_SALESDETAIL.QTY > 0 AND HIS_SALES.TRANSTYPEID IN (1,2)"),
            admission);
    requery(brw_user1, 2, QStringLiteral("where ID=:id AND CANCELLED ='N'"), {{"id", userId}});
    if (brw_Items.isEmpty() && brw_NoGeneric.isEmpty())
        return false;
    // The saved lines of all items at once; each item finds its own as it merges.
    requery(brw_phicdrugs, 2, QStringLiteral("where HIS_PHICDRUGS.HOSPID = :id AND HIS_PHICDRUGS.CANCELLED='N'"), admission);
    indexGeneration();
    m_codedCharges = DrugCharges::net(brw_Items, u"GENERICDESCRIPTION", brw_ReturnItems);
    m_uncodedCharges = DrugCharges::net(brw_NoGeneric, u"NAME", brw_RetNoGeneric);
    return true;
}

void Tdm_1::indexGeneration()
{
    GenerationIndex &index = m_generationIndex;
    index.lineOfItem.clear();
    const int invid = tb_Drugs.fieldIndex(u"INVID"), flag = tb_Drugs.fieldIndex(u"NOGENERIC");
    // Walked backwards, the first line of an item and flag is the one kept.
    for (int row = tb_Drugs.recordCount() - 1; row >= 0; --row)
        index.lineOfItem.insert({Values::asInt64(tb_Drugs.valueAt(row, invid)), Values::asString(tb_Drugs.valueAt(row, flag))}, row);

    // An item's saved line is its one with the lowest ID.
    index.savedLineOfItem.clear();
    const int savedItem = brw_phicdrugs.fieldIndex(u"INVID"), id = brw_phicdrugs.fieldIndex(u"ID");
    for (int row = 0; row < brw_phicdrugs.recordCount(); ++row) {
        const qint64 item = Values::asInt64(brw_phicdrugs.valueAt(row, savedItem));
        const auto saved = index.savedLineOfItem.constFind(item);
        if (saved == index.savedLineOfItem.cend() ||
            Values::asInt64(brw_phicdrugs.valueAt(row, id)) < Values::asInt64(brw_phicdrugs.valueAt(*saved, id)))
            index.savedLineOfItem.insert(item, row);
    }
}

bool Tdm_1::editDrugLineOfItem(qint64 item, const QString &noGeneric)
{
    const int row = m_generationIndex.lineOfItem.value({item, noGeneric}, -1);
    if (row < 0)
        return false;
    tb_Drugs.moveTo(row);
    tb_Drugs.edit();
    return true;
}

void Tdm_1::takeDrugCharge(const DrugCharges::Item &charge, const QString &noGeneric)
{
    tb_Drugs[u"NOGENERIC"] = noGeneric;
    tb_Drugs[u"QTY"] = charge.quantity;
    tb_Drugs[u"COST"] = charge.cost;
    tb_Drugs[u"TOTAL"] = charge.total;
    tb_Drugs[u"INVID"] = charge.item;
    const bool appended = tb_Drugs.state() == AbstractDataset::State::Insert;
    tb_Drugs.post();
    // A new last line is added to the look-up; one placed before others moved them.
    if (appended && tb_Drugs.currentRow() == tb_Drugs.recordCount() - 1)
        m_generationIndex.lineOfItem.insert({charge.item, noGeneric}, tb_Drugs.currentRow());
    else if (appended)
        indexGeneration();
}

void Tdm_1::mergeCodedItem(const DrugCharges::Item &charge)
{
    if (charge.quantity <= 0)
        return;
    // A new line takes its frequency, route and descriptions from the item's latest sale; a line
    // the item already has keeps what the user completed, and only the amounts follow the sales.
    brw_Items.moveTo(charge.latestRow);
    const QString coded = QStringLiteral("N");
    if (!editDrugLineOfItem(charge.item, coded))
        appendCodedLine(*this, charge.quantity, m_generationIndex.savedLineOfItem.value(charge.item, -1));
    takeDrugCharge(charge, coded);
}

void Tdm_1::mergeUncodedItem(const DrugCharges::Item &charge)
{
    if (charge.quantity <= 0)
        return;
    brw_NoGeneric.moveTo(charge.latestRow);
    const QString uncoded = QStringLiteral("Y");
    if (editDrugLineOfItem(charge.item, uncoded)) {
        tb_Drugs[u"GENERICDESCRIPTION"] = DrugTexts::cleanName(tb_Drugs[u"GENERICDESCRIPTION"].asString());
    } else {
        tb_Drugs.append();
        for (QStringView field : {u"FREQ", u"ROUTE", u"FREQID", u"ROUTEID", u"FORMDESCRIPTION"})
            tb_Drugs[field] = brw_NoGeneric[field].value();
        // The "*" marks an item the pharmacy has not tagged with a drug code.
        tb_Drugs[u"GENERICDESCRIPTION"] = u'*' + DrugTexts::cleanName(brw_NoGeneric[u"NAME"].asString());
        tb_Drugs[u"DRUGCODE"] = QStringLiteral("0");
    }
    // The same dosage text on every generation, so that generating again changes nothing.
    tb_Drugs[u"DOSAGE"] = DrugTexts::quantity(charge.quantity) + u' ' + tb_Drugs[u"FORMDESCRIPTION"].asString() + QStringLiteral("(s)");
    takeDrugCharge(charge, uncoded);
}

bool Tdm_1::drugLineIsSaved(int line) const
{
    return !Values::asString(tb_Drugs.valueAt(line, tb_Drugs.fieldIndex(u"DRUGCODE"))).trimmed().isEmpty() &&
           Values::asString(tb_Drugs.valueAt(line, tb_Drugs.fieldIndex(u"NOGENERIC"))) != u"Y";
}

Tdm_1::DrugLines Tdm_1::liveDrugLines(const AbstractDataset &rows)
{
    DrugLines lines;
    const FieldDefs &fields = rows.fields();
    const int id = rows.fieldIndex(u"ID"), cancelled = rows.fieldIndex(u"CANCELLED");
    for (int row = 0; row < rows.recordCount(); ++row) {
        if (Values::asString(rows.valueAt(row, cancelled)).trimmed() == u"Y")
            continue;
        QHash<QString, QString> &line = lines[Values::asInt64(rows.valueAt(row, id))];
        for (int field = 0; field < fields.size(); ++field) {
            if (field != id && !fields[field].name.startsWith(u"CANCELLED"))
                line.insert(fields[field].name, Values::asString(rows.valueAt(row, field)));
        }
    }
    return lines;
}

void Tdm_1::saveDrugRecord(qint64 refid, qint32 userId)
{
    // The lines are read, compared and written under one transaction, so that no other save
    // comes in between, and a refusal leaves nothing half-written.
    Connection::Transaction transaction(db_1);
    // Every row of the admission, cancelled ones too: a line deleted elsewhere is found by its ID.
    requery(qry_Drugs, 2, QStringLiteral("WHERE HOSPID = :id"), {{"id", double(refid)}});
    m_drugsStored = liveDrugLines(qry_Drugs);

    QList<std::pair<int, int>> written; // line of tb_Drugs, its row of qry_Drugs
    QSet<qint64> shown;
    const int lineId = tb_Drugs.fieldIndex(u"ID");
    for (int line = 0; line < tb_Drugs.recordCount(); ++line) {
        const QVariant id = tb_Drugs.valueAt(line, lineId);
        if (!id.isNull())
            shown.insert(Values::asInt64(id));
        if (!drugLineIsSaved(line))
            continue;
        // A saved line whose row has gone is inserted anew.
        if (!id.isNull() && qry_Drugs.locate(u"ID", id))
            qry_Drugs.edit();
        else
            qry_Drugs.append();
        tb_Drugs.moveTo(line);
        for (const auto &[field, column] : sharedColumns)
            qry_Drugs[column] = tb_Drugs[field].value();
        qry_Drugs[u"HOSPID"] = double(refid);
        qry_Drugs[u"COST"] = std::round(tb_Drugs[u"COST"].asFloat() * 10000) / 10000;
        qry_Drugs[u"CANCELLED"] = QStringLiteral("N");
        qry_Drugs.post();
        written.append({line, qry_Drugs.currentRow()});
    }
    // Stored lines not shown here were saved elsewhere: after an Overwrite the lines shown replace them.
    for (auto stored = m_drugsStored.cbegin(); stored != m_drugsStored.cend(); ++stored) {
        if (shown.contains(stored.key()) || !qry_Drugs.locate(u"ID", stored.key()))
            continue;
        qry_Drugs.edit();
        qry_Drugs[u"CANCELLED"] = QStringLiteral("Y");
        qry_Drugs[u"CANCELLEDBY"] = userId;
        qry_Drugs[u"CANCELLEDDATETIME"] = serverNow();
        qry_Drugs.post();
    }
    if (!qry_Drugs.hasPendingUpdates())
        return; // nothing changes: nothing is overwritten
    if (m_drugsStored != m_drugsAsRead)
        throw StaleRowError(QStringLiteral("HIS_PHICDRUGS: the medicine record was changed elsewhere since it was read; "
                                           "nothing was written."));
    qry_Drugs.applyUpdates();
    transaction.commit();

    // Each line takes its row's ID, so that a save after a failed reload does not insert it twice.
    const int rowId = qry_Drugs.fieldIndex(u"ID");
    for (const auto &[line, row] : std::as_const(written)) {
        const QVariant id = qry_Drugs.valueAt(row, rowId);
        if (Values::asInt64(tb_Drugs.valueAt(line, lineId)) != Values::asInt64(id)) {
            tb_Drugs.moveTo(line);
            tb_Drugs.edit();
            tb_Drugs[u"ID"] = id;
            tb_Drugs.post();
        }
    }
    m_drugsAsRead = liveDrugLines(qry_Drugs);
}

Tdm_1::StoredChange Tdm_1::readStoredDrugs() const
{
    StoredChange change;
    change.exists = true;
    change.contentChanged = m_drugsStored != m_drugsAsRead;
    return change;
}

QStringList Tdm_1::drugLinesTyped() const
{
    QStringList typed;
    const int id = tb_Drugs.fieldIndex(u"ID");
    for (int line = 0; line < tb_Drugs.recordCount(); ++line) {
        if (!drugLineIsSaved(line))
            continue;
        const QHash<QString, QString> read = m_drugsAsRead.value(Values::asInt64(tb_Drugs.valueAt(line, id)));
        const bool changed = std::any_of(std::begin(sharedColumns), std::end(sharedColumns), [&](const auto &shared) {
            return read.value(shared.second.toString()) != Values::asString(tb_Drugs.valueAt(line, tb_Drugs.fieldIndex(shared.first)));
        });
        if (!changed)
            continue;
        const auto text = [&](QStringView field) { return Values::asString(tb_Drugs.valueAt(line, tb_Drugs.fieldIndex(field))); };
        typed << QStringLiteral("%1 %2 %3, %4, %5").arg(text(u"GENERICDESCRIPTION"), text(u"QTY"), text(u"DOSAGE"), text(u"FREQ"), text(u"ROUTE"));
    }
    return typed;
}

void Tdm_1::cancelDrugLine(qint64 lineId, qint32 userId)
{
    requery(qry_Drugs, 2, QStringLiteral("WHERE ID = :id"), {{"id", lineId}});
    if (qry_Drugs.isEmpty())
        return;
    qry_Drugs.edit();
    qry_Drugs[u"CANCELLED"] = QStringLiteral("Y");
    qry_Drugs[u"CANCELLEDBY"] = userId;
    qry_Drugs[u"CANCELLEDDATETIME"] = serverNow();
    qry_Drugs.post();
    qry_Drugs.applyUpdates();
    m_drugsAsRead.remove(lineId);
}
