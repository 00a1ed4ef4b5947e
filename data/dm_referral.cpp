// The referral form and letter of an admission, the ICD catalogue search and the admission's coded
// diagnoses.
#include "Tdm_1.h"

#include "schema/Schema.h"

#include <QScopeGuard>

namespace {

// One line of the letter's copied texts ends with this: a line feed, as the letter's memos keep
// their lines.
const QString separator = QStringLiteral("\n");

// `text` matched literally inside a LIKE pattern escaped with '!': the wildcards of both engines
// ('%', '_', and SQL Server's '[') and the escape itself.
QString likeContaining(const QString &text)
{
    // For example, "10%_" becomes "%10!%!_%", so it matches only the literal text anywhere in the
    // column.
    QString pattern;
    // The reserve leaves room for the two wildcards and a few escapes; more escapes simply grow
    // the string.
    pattern.reserve(text.size() + 4);
    pattern += u'%';
    for (const QChar c : text) {
        // The escape character itself is doubled too: "A!B" becomes "%A!!B%".
        if (c == u'%' || c == u'_' || c == u'[' || c == u'!')
            pattern += u'!';
        pattern += c;
    }
    pattern += u'%';
    return pattern;
}

// A system of the physical examination as the letter writes it: its label, then "Essentially
// Normal", or the findings ticked and its others text, separated by commas.
struct ExamPart {
    // label starts the line; normal is the column whose Y writes "Essentially Normal"; findings
    // pair a flag column with its printed text; others is the free-text column.
    const char16_t *label, *normal;
    QList<std::pair<const char16_t *, const char16_t *>> findings;
    const char16_t *others;
};

const QList<ExamPart> &examParts()
{
    // The list is built once, on the first call, and its order is the order of the lines in the
    // letter.
    static const QList<ExamPart> parts = {
        {u"Heen: ", u"HEENTEN",
         {{u"HEENTICTERIC", u"Icteric Sclerae,"}, {u"HEENABNORMALPR", u"Abnormal puppilary reaction,"},
          {u"HEENTPALE", u"Pale Conjuctivae,"}, {u"HEENCERVICALLYMP", u"Cervical lympadenopathy,"},
          {u"HEENTSUNKENEB", u"Sunken eyeballs,"}, {u"HEENDRYMUCUS", u"Dry mucus membrane,"},
          {u"HEENSUNKENFON", u"Sunken fontalle,"}},
         u"HEENOTH"},
        {u"Chest/Lungs: ", u"CHESTEN",
         {{u"CHESTLUMPS", u"Lumps or breast(s)"}, {u"CHESTASYM", u"Assymetric chest expansion"},
          {u"CHESTRALES", u"Rales/crackles/rhonchi"}, {u"CHESTDECREASEDBS", u"Decreased breath sounds"},
          {u"CHESTINTER", u"Intercostal rib retraction"}, {u"CHESTWHEEZING", u"Wheezes"}},
         u"CHESOTHERS"},
        {u"CVS: ", u"CVSEN",
         {{u"CVSIRREG", u"Irregular Rythm,"}, {u"CVSDISPLACED", u"Displace apex beat,"},
          {u"CVSMUFFLED", u"Muffled heart sounds,"}, {u"CVSHEAVES", u"Heaves and/or thrills,"},
          {u"CVSMURMUR", u"Murmur,"}, {u"CVSPERI", u"Pericardial bulge,"}},
         u"CVSOTHERS"},
        {u"ABDOMEN: ", u"ABDEN",
         {{u"ABDMASS", u"Palpable mass(es)"}, {u"ABDRIGIDITY", u"Abdominal rigidity"},
          {u"ABDLYMPANITIC", u"Tympanitic/dull abdomen"}, {u"ABDTENDER", u"Abdominal Terderness"},
          {u"ABDUTERINE", u"Uterine contraction"}, {u"ABDHYPERACTIVE", u"Hyperactive bowel sounds"}},
         u"ABDOTHERS"},
        {u"GU(IE): ", u"GUEN",
         {{u"GUBLOOD", u"Blood stained in examining finger,"}, {u"GUCERVICAL", u"Cervical dilatation,"},
          {u"GUDISCHARGE", u"Presence of abnormal discharged,"}},
         u"GUOTHERS"},
        {u"SKIN/EXTREMITIES: ", u"SKINEN",
         {{u"SKINEDEMA", u"Edima/swelling,"}, {u"SKINPETECHIAE", u"Rashes/Petechiae,"}, {u"SKINCLUBBING", u"Clubbing,"},
          {u"SKINMUSCLES", u"Decreased mobility,"}, {u"SKINWEAK", u"Weak pulses,"}, {u"SKINCOLD", u"Cold clammy,"},
          {u"SKINPALE", u"Pale nailbeds,"}, {u"SKINCYANOSIS", u"Cyanosis/mottled skin,"}, {u"SKINPOOR", u"Poor skin turgor,"}},
         u"SKINOTHERS"},
        {u"NEURO-EXAM: ", u"NEUROEN",
         {{u"NEUROREFLEXES", u"Abnormal reflex(es)"}, {u"NEUROGAIT", u"Abnormal gait rigidity"},
          {u"NEUROPOORMEMORY", u"Poor altered memory"}, {u"NEUROPOSITION", u"Abnormal position sense"},
          {u"NEUROPOORMUSCLE", u"Poor muscle tone/strength"}, {u"NEUROSENSATION", u"Abnormal/decreased sensation"},
          {u"NEUROPOORCOORDINATION", u"Poor coordination"}},
         u"NEUROOTHERS"},
    };
    return parts;
}

// A quantity in its shortest form: 10, 2.5.
QString quantity(double value)
{
    // Up to twelve significant digits with trailing zeros dropped: 10.0 gives "10" and 2.5 gives
    // "2.5".
    return QString::number(value, 'g', 12);
}

} // namespace

void Tdm_1::defineReferralDatasets()
{
    // Only the ID column is read; saveDiagnosis uses this dataset purely to test whether a
    // matching row exists.
    brw_icdExisting.define("brw_icdExisting", {"SELECT ID", "FROM HIS_ICDRECORD", "", ";"},
                           columns(QStringLiteral("HIS_ICDRECORD"), {"ID"}));
}

void Tdm_1::searchIcd(IcdSearchBy by, const QString &filter)
{
    // The filter is bound and its wildcards escaped: what is typed is looked for as it stands.
    const QString condition = by == IcdSearchBy::Code ? QStringLiteral("WHERE UPPER(Code) Like :f ESCAPE '!' AND CANCELLED ='N'")
                                                      : QStringLiteral("WHERE UPPER(Description) Like :f ESCAPE '!' AND CANCELLED ='N'");
    // The pattern wraps the filter in '%', so a code or description containing it anywhere
    // matches.
    requery(brw_icdcode, 2, condition, {{"f", likeContaining(filter)}});
}

void Tdm_1::getIcdRecord(qint64 refid)
{
    // HOSPITALRECORDID is single precision: the id is bound as that column holds it. A deleted
    // diagnosis stays in the table but neither lists nor prints.
    const FieldDef &link = qry_icdrecord.fields()[qry_icdrecord.fieldIndex(u"HOSPITALRECORDID")];
    // ORDER BY ID lists the diagnoses in the order they were entered.
    requery(qry_icdrecord, 2, QStringLiteral("WHERE HOSPITALRECORDID = :id AND CANCELLED = 'N' ORDER BY ID"),
            {{"id", Values::toField(link, refid)}});
}

void Tdm_1::startDiagnosis()
{
    // The dataset is opened on the ID 0 condition before the new row is appended to it.
    requery(qry_icdrecord, 2, QStringLiteral("WHERE ID = 0"));
    qry_icdrecord.append();
}

bool Tdm_1::saveDiagnosis(qint64 refid, qint32 userId)
{
    // The ICD entry is the catalogue search's current row.
    const qint64 icdId = brw_icdcode[u"ID"].asLargeInt();
    const FieldDef &link = qry_icdrecord.fields()[qry_icdrecord.fieldIndex(u"HOSPITALRECORDID")];
    const QVariant admission = Values::toField(link, refid);
    // A duplicate is the same ICD on the same admission that is not cancelled; a cancelled entry
    // does not block adding it again.
    requery(brw_icdExisting, 2, QStringLiteral("WHERE HOSPITALRECORDID = :id AND ICDID = :icd AND CANCELLED = 'N'"),
            {{"id", admission}, {"icd", icdId}});
    if (!brw_icdExisting.isEmpty()) {
        // The appended row is dropped and false tells the caller that the diagnosis was already
        // listed.
        qry_icdrecord.cancel();
        return false;
    }
    // The admission id is stored in the same converted form used to bind it in the queries.
    qry_icdrecord[u"HOSPITALRECORDID"] = admission;
    qry_icdrecord[u"ICDID"] = icdId;
    qry_icdrecord[u"CODE"] = brw_icdcode[u"CODE"].value();
    qry_icdrecord[u"DESCRIPTION"] = brw_icdcode[u"DESCRIPTION"].value();
    qry_icdrecord[u"CREATEDBY"] = userId;
    qry_icdrecord[u"CREATEDDATETIME"] = lastServerTime();
    qry_icdrecord[u"CANCELLED"] = QStringLiteral("N");
    qry_icdrecord.post();
    // The row is posted first so that applyUpdates writes it.
    qry_icdrecord.applyUpdates();
    return true;
}

void Tdm_1::cancelDiagnosis(qint64 id, qint32 userId)
{
    // A diagnosis is never deleted: it is marked cancelled with who and when. An unknown id does
    // nothing.
    requery(qry_icdrecord, 2, QStringLiteral("WHERE ID = :id"), {{"id", id}});
    if (qry_icdrecord.isEmpty())
        return;
    qry_icdrecord.edit();
    qry_icdrecord[u"CANCELLED"] = QStringLiteral("Y");
    qry_icdrecord[u"CANCELLEDBY"] = userId;
    qry_icdrecord[u"CANCELLEDDATETIME"] = lastServerTime();
    qry_icdrecord.post();
    qry_icdrecord.applyUpdates();
}

void Tdm_1::openReferralRecord(Dataset &record, qint64 refid)
{
    // The finder is chosen by the record's identity: qry_refForm is looked up through brw_refForm,
    // and any other record through brw_refLetter.
    Dataset &finder = &record == &qry_refForm ? brw_refForm : brw_refLetter;
    // ORDER BY ID DESC puts the admission's newest saved record first, and that ID is read.
    requery(finder, 2, QStringLiteral("WHERE HOSPRECID = :id ORDER BY ID DESC"), {{"id", refid}});
    // With no saved record the ID 0 condition is used.
    requery(record, 2, QStringLiteral("WHERE ID = :id"), {{"id", finder.isEmpty() ? 0 : finder[u"ID"].asLargeInt()}});
    record.edit();
    // Any earlier pre-fill snapshot is dropped, since the record has just been reopened.
    m_referralPrefill.remove(&record);
}

void Tdm_1::getReferralRecord(qint64 refid)
{
    openReferralRecord(qry_refForm, refid);
    openReferralRecord(qry_refLetter, refid);
}

// An edited record counts as changed when modified; a new one when it differs from its pre-fill;
// any other state only when a refused save is still pending.
bool Tdm_1::referralChanged(const Dataset &record) const
{
    switch (record.state()) {
    case AbstractDataset::State::Edit:
        return record.isModified();
    case AbstractDataset::State::Insert: {
        // A new record counts once something was put in it beyond its menu item's pre-fill.
        const QVariantList prefill = m_referralPrefill.value(&record);
        const FieldDefs &fields = record.fields();
        for (int field = 0; field < fields.size(); ++field) {
            const QVariant value = record.value(field);
            // Calculated fields are skipped, since the user does not enter them.
            if (fields[field].calculated)
                continue;
            // With no snapshot, any non-null entered field counts as a change; with one, any field
            // that differs from the snapshot at the same index counts.
            if (prefill.isEmpty() ? !value.isNull() : value != prefill[field])
                return true;
        }
        return false;
    }
    default:
        return record.hasPendingUpdates(); // a save the database refused
    }
}

void Tdm_1::openReferrals(qint64 refid)
{
    getReferralRecord(refid);
    // The company row with ID 1 supplies the hospital's name, address and accreditation number.
    requery(brw_syscompanylist, 2, QStringLiteral("WHERE ID = 1"));
    getIcdRecord(refid);
}

void Tdm_1::fillReferralForm(qint64 refid, const QString &receivingPhysician)
{
    Dataset &form = qry_refForm;
    if (!form.isEditing())
        return;
    // This is read before the fill, so the values written below do not themselves count as a
    // change.
    const bool untouched = !referralChanged(form);
    const QDateTime now = lastServerTime();
    const Dataset &admission = brw_IpdList, &hospital = brw_syscompanylist;
    form[u"HOSPRECID"] = refid;
    form[u"RFATNDNGPHYSICIAN"] = admission[u"ATNDGPHYSNAME"].value();
    form[u"PIPATIENTNAME"] = admission[u"PATNAME"].value();
    form[u"PIAGE"] = admission[u"AGEYY"].value();
    // Only the date of birth's date part is kept, at midnight; a null DOB stays null.
    form[u"PIDOB"] = admission[u"DOB"].isNull() ? QVariant() : QVariant(QDateTime(admission[u"DOB"].asDateTime().date(), QTime(0, 0)));
    QStringList address;
    // The five address parts are joined with ", ", and an empty part still leaves its separator.
    for (const char16_t *part : {u"NOSTREET", u"BARANGAY", u"CITY", u"PROVINCE", u"ZIPCODE"})
        address << hospital[part].asString();
    form[u"RFHCIADDRESS"] = address.join(QStringLiteral(", "));
    form[u"RFHCI"] = hospital[u"NAME"].value();
    form[u"RFHCIPHICNO"] = hospital[u"PHICACCREDITATIONNO"].value();
    form[u"RHCIRECIEVINGPHYSCIAN"] = receivingPhysician;
    // The date and time are set only when empty, so refilling keeps a referral time already
    // entered.
    if (form[u"RFDATE"].isNull())
        form[u"RFDATE"] = QDateTime(now.date(), QTime(0, 0));
    if (form[u"RFTIME"].isNull())
        form[u"RFTIME"] = now.time();
    takePrefill(form, untouched);
}

void Tdm_1::fillReferralLetter(qint64 refid)
{
    Dataset &letter = qry_refLetter;
    if (!letter.isEditing())
        return;
    const bool untouched = !referralChanged(letter);
    const QDateTime now = lastServerTime();
    const Dataset &admission = brw_IpdList;
    letter[u"HOSPRECID"] = refid;
    letter[u"PATIENTNAME"] = admission[u"PATNAME"].value();
    // The hospital number is the admission id as text.
    letter[u"HOSPNO"] = QString::number(refid);
    letter[u"OCCUPATION"] = admission[u"OCCUPATION"].value();
    letter[u"AGE"] = admission[u"AGEYY"].value();
    letter[u"SEX"] = admission[u"SEX"].value();
    letter[u"ADDRESS"] = admission[u"ADRESS"].value();
    letter[u"MEDICALDIRECTOR"] = brw_syscompanylist[u"PHIC_REPRESENTATIVE"].value();
    if (letter[u"REFFEREDDATE"].isNull())
        letter[u"REFFEREDDATE"] = QDateTime(now.date(), QTime(0, 0));
    if (letter[u"REFFEREDTIME"].isNull())
        letter[u"REFFEREDTIME"] = now.time();
    takePrefill(letter, untouched);
}

void Tdm_1::takePrefill(const Dataset &record, bool untouched)
{
    // Typing before the menu item was chosen again stays typing.
    if (!untouched || record.state() != AbstractDataset::State::Insert)
        return;
    // The snapshot keeps every field in field order, which matches the indexes that
    // referralChanged compares.
    QVariantList values;
    for (int field = 0; field < record.fields().size(); ++field)
        values << record.value(field);
    // A new snapshot replaces the one held for this record.
    m_referralPrefill.insert(&record, values);
}

QString Tdm_1::physicalExamination(const AbstractDataset &summary)
{
    QStringList parts;
    for (const ExamPart &part : examParts()) {
        // A system marked normal prints only "Essentially Normal"; its ticked findings and others
        // text are not used.
        if (summary[part.normal].isY()) {
            parts << QString::fromUtf16(part.label) + QStringLiteral("Essentially Normal");
            continue;
        }
        // One finding after the other, each once separated ("Rales/crackles/rhonchi, Wheezes"):
        // some of the texts end in a comma, others do not.
        QStringList findings;
        for (const auto &[flag, finding] : part.findings) {
            if (summary[flag].isY())
                findings << QString::fromUtf16(finding).chopped(QStringView(finding).endsWith(u',') ? 1 : 0);
        }
        // The others text is trimmed and added only when something is left; a system with nothing
        // ticked and no others text prints its label alone.
        if (const QString others = summary[part.others].asString().trimmed(); !others.isEmpty())
            findings << others;
        parts << QString::fromUtf16(part.label) + findings.join(QStringLiteral(", "));
    }
    // The seven systems become seven lines joined by line feeds.
    return parts.join(separator);
}

void Tdm_1::copyLetterFromSummary(qint64 refid)
{
    Dataset &letter = qry_refLetter;
    if (!letter.isEditing())
        return;
    // These two columns are overwritten on every copy, even with null.
    letter[u"HISTORYOFPRESENTILLNESS"] = qry_RFA[u"HISTORYOFPRESENTILLNESS"].value();
    letter[u"FINALDIAGNOSIS"] = brw_IpdList[u"PRINCIPALDIAGNOSIS"].value();

    requery(brw_docorders, 2, QStringLiteral("WHERE HOSPITALRECNO = :id AND CANCELLED ='N'"), {{"id", refid}});
    // With no orders, the letter keeps the ward course it already had.
    if (!brw_docorders.isEmpty()) {
        QString course;
        const int date = brw_docorders.fieldIndex(u"DATEORDERED"), order = brw_docorders.fieldIndex(u"DOCTORSORDER");
        for (int row = 0; row < brw_docorders.recordCount(); ++row)
            course += Values::mdy(brw_docorders.valueAt(row, date)) + u'-' + separator +
                      Values::asString(brw_docorders.valueAt(row, order)) + separator;
        letter[u"COURSEINTHEWARD"] = course;
    }

    // Each medicine on a line of its own (the lines read as one run-on text otherwise).
    QString medicines;
    const MemTable &drugs = tb_Drugs;
    const int generic = drugs.fieldIndex(u"GENERICDESCRIPTION"), qty = drugs.fieldIndex(u"QTY"),
              dosage = drugs.fieldIndex(u"DOSAGE"), freq = drugs.fieldIndex(u"FREQ"), route = drugs.fieldIndex(u"ROUTE");
    for (int row = 0; row < drugs.recordCount(); ++row) {
        // The separator goes between medicines, with none after the last one.
        if (!medicines.isEmpty())
            medicines += separator;
        // One medicine reads as generic name, quantity, dosage, then frequency and route, each
        // followed by a comma, as in "Paracetamol 2.5 mg, TID, oral,".
        medicines += Values::asString(drugs.valueAt(row, generic)) + u' ' + quantity(Values::asFloat(drugs.valueAt(row, qty))) +
                     u' ' + Values::asString(drugs.valueAt(row, dosage)) + QStringLiteral(", ") +
                     Values::asString(drugs.valueAt(row, freq)) + QStringLiteral(", ") +
                     Values::asString(drugs.valueAt(row, route)) + u',';
    }
    // With no medicines the column is set to empty text.
    letter[u"MEDICATIONGIVEN"] = medicines;

    // brw_RFA is re-read for this one admission, replacing whatever the list had loaded into it.
    requery(brw_RFA, 3, QStringLiteral("WHERE HOSP.ID = :id"), {{"id", refid}});
    if (!brw_RFA.isEmpty()) {
        brw_RFA.first();
        letter[u"PHYSICALEXAMINATION"] = physicalExamination(brw_RFA);
    }
}

void Tdm_1::saveReferral(Dataset &record, qint64 refid, qint32 userId)
{
    // Being edited, or posted by a save the database refused and waiting to be written.
    const bool refused = record.state() == AbstractDataset::State::Browse && record.hasPendingUpdates();
    // A record that is neither being edited nor holding a refused save is left alone.
    if (!record.isEditing() && !refused)
        return;
    // The record is put into editing either way, so the stamp is written into an edit before
    // posting.
    record.edit();
    stampFormRecord(record, userId, lastServerTime());
    // A refused write leaves the record being edited with the typing kept, for a retry.
    auto keepEditing = qScopeGuard([this, &record] { editIfOpen(record); });
    record.post();
    // The guard stays armed until the write succeeds; if it throws, the guard puts the record back
    // into editing.
    applyAdmissionRecord(record, refid);
    keepEditing.dismiss();
    // Only this record is read again: the other one may hold edits not yet saved.
    openReferralRecord(record, refid);
}

void Tdm_1::prepareReferralForm(MemTable &printRow)
{
    const Dataset &form = qry_refForm;
    QString codes, descriptions;
    // Every code and description is preceded by a line break and a space, so both texts start on a
    // new line, in the ID order of the diagnoses.
    const int code = qry_icdrecord.fieldIndex(u"CODE"), description = qry_icdrecord.fieldIndex(u"DESCRIPTION");
    for (int row = 0; row < qry_icdrecord.recordCount(); ++row) {
        codes += QStringLiteral("\r\n ") + Values::asString(qry_icdrecord.valueAt(row, code));
        descriptions += QStringLiteral("\r\n ") + Values::asString(qry_icdrecord.valueAt(row, description));
    }
    // A null time prints as empty text, and any other as "hh:mm AP".
    const auto time = [&form](const char16_t *field) {
        const QVariant value = form[field].value();
        return value.isNull() ? QString() : value.toTime().toString(QStringLiteral("hh:mm AP"));
    };
    // The print row's columns hold whole texts: what a box of the form cannot show goes on on a
    // continuation sheet.
    const std::pair<const char16_t *, QString> values[] = {
        {u"DATEOFREFFERAL", Values::mdy(form[u"RFDATE"].value())},
        {u"TIMEOFREFFERAL", time(u"RFTIME")},
        {u"HCINAME", form[u"RFHCI"].asString()},
        {u"ACCREDITATIONNO", form[u"RFHCIPHICNO"].asString()},
        {u"ADDRESSOFHCI", form[u"RFHCIADDRESS"].asString()},
        {u"PATIENTNAME", form[u"PIPATIENTNAME"].asString()},
        {u"DOB", Values::mdy(form[u"PIDOB"].value())},
        {u"AGE", form[u"PIAGE"].asString()},
        {u"DIAGNOSIS", descriptions},
        {u"ICD10CODE", codes},
        {u"REASONFORREFFERAL", form[u"PIREFERRALREASON"].asString()},
        {u"DATEOFRECEIPT", Values::mdy(form[u"RHCIRECEIPTDATE"].value())},
        {u"TIMEOFRECEIPT", time(u"RHCIRECEIPTTIME")},
        {u"RHCIHCI", form[u"RHCIHCI"].asString()},
        {u"RHCIACCREDITATION", form[u"RHCIHCIPHICNO"].asString()},
        {u"RHCIADDRESSOFHCI", form[u"RHCCIADDRESS"].asString()},
        {u"RHCIRECEIVINGPHYSICIAN", form[u"RHCIRECIEVINGPHYSCIAN"].asString()},
        {u"RHCINURSEONDUTY", form[u"RHCINURSE"].asString()},
        {u"ATNDGPHYSICIAN", form[u"RFATNDNGPHYSICIAN"].asString()},
    };
    // The print row is emptied and then holds exactly one row with all the values.
    printRow.close();
    printRow.open();
    printRow.append();
    for (const auto &[column, text] : values)
        printRow[column] = text;
    printRow.post();
}

void Tdm_1::prepareReferralLetter(Dataset &storedLetter, qint64 refid)
{
    // The HCI row with ID 1 and the admission's stored letters, newest first, are read for
    // printing.
    requery(brw_HCI, 2, QStringLiteral("WHERE ID = 1"));
    requery(storedLetter, 2, QStringLiteral("WHERE HOSPRECID = :id ORDER BY ID DESC"), {{"id", refid}});
}
