// The hospital forms and the CF3 of an admission: their saves, with the copying of the clinical
// summary into them, and the print tables of the medical abstract and the CF3.
#include "Tdm_1.h"

#include "PhysicalFindings.h"

#include <QLocale>

namespace {

// Writes copied values into a form record and keeps the names of the columns that had to cut
// a text short, so that the physician can be told what did not fit.
class Copier {
public:
    // The record is held by reference, so it must outlive the copier; cut starts empty and only
    // set adds to it.
    explicit Copier(Dataset &record) : m_record(record) {}

    // The value is written first and its text is then read back from the field; when the field
    // keeps fewer characters than were given, the column is listed. For example, a 300-character
    // history given to a field that keeps 255 reads back 255 < 300, so the column goes into cut. A
    // null value is written but is never counted as cut.
    void set(QStringView column, const QVariant &value)
    {
        // The write and the read-back both go through this field taken from the record, so the
        // length compared is what the record now holds.
        Field field = m_record[column];
        field = value;
        // The contains check keeps each column listed once, however many times it is set or
        // appended to.
        if (!value.isNull() && field.asString().size() < Values::asString(value).size() && !cut.contains(column))
            cut << column.toString();
    }
    // Appending passes through set, so the cut check measures the combined text of the old
    // contents and the new text.
    void append(QStringView column, const QString &text) { set(column, m_record[column].asString() + text); }

    // Names of the columns whose text was cut short, in the order they were first cut, each once.
    QStringList cut;

private:
    Dataset &m_record;
};

// A number of the summary as the forms keep it, in text.
QVariant numberText(const Field &value)
{
    // A null number stays null rather than turning into "0". Otherwise 'g' with 15 significant
    // digits drops trailing zeros: 36.5 gives "36.5" and 120.0 gives "120".
    return value.isNull() ? QVariant() : QVariant(QString::number(value.asFloat(), 'g', 15));
}

QString bloodPressure(const Dataset &summary)
{
    // Systolic and the DIALOTIC column are joined by a slash, as in "120/80"; with both empty the
    // result is "/" alone.
    return summary[u"SYSTOLIC"].asString() + u'/' + summary[u"DIALOTIC"].asString();
}

// The record is to be written: being edited, or holding a change the server refused before
// (posted and not yet written), which then goes with this save rather than being lost.
bool resumeEditing(Dataset &record)
{
    // A record in Browse that still holds pending updates is put back into editing, so the refused
    // change is carried by this save; the return value tells whether the record is now being
    // edited.
    if (record.state() == AbstractDataset::State::Browse && record.hasPendingUpdates())
        record.edit();
    return record.isEditing();
}

// Eight digits of "mm/dd/yyyy" (characters 1, 2, 4, 5, 7 to 10), one a box.
void putDateDigits(AbstractDataset &table, const QString &prefix, const QVariant &date)
{
    // A null date leaves every box of that prefix untouched.
    if (date.isNull())
        return;
    // Characters 2 and 5 of "mm/dd/yyyy" are the slashes, so the positions below skip them.
    const QString text = Values::mdy(date);
    const char *const boxes[] = {"M1", "M2", "D1", "D2", "Y1", "Y2", "Y3", "Y4"};
    const int positions[] = {0, 1, 3, 4, 6, 7, 8, 9};
    // Each box column is the prefix followed by the box name: the prefix "LMP" fills LMPM1 and
    // LMPM2 through LMPY4, one character each.
    for (int i = 0; i < 8; ++i)
        table[prefix + QLatin1StringView(boxes[i])] = text.mid(positions[i], 1);
}

QString mark(const Field &flag)
{
    // A flag set to Y prints as "P"; any other value, null included, prints as empty text.
    return flag.isY() ? QStringLiteral("P") : QString();
}

} // namespace

// Order of steps: resume any pending edit, stamp the user and time, link the record to the
// admission, then write.
void Tdm_1::saveFormRecord(Dataset &record, qint64 refid, qint32 userId, const QDateTime &now)
{
    resumeEditing(record);
    stampFormRecord(record, userId, now);
    // The admission id is converted to the type of the HOSPRECID column as defined, rather than
    // being stored as a 64-bit integer.
    record[u"HOSPRECID"] = Values::toField(record.fields()[record.fieldIndex(u"HOSPRECID")], refid);
    writeFormRecord(record, refid);
}

QStringList Tdm_1::saveDischargeSummary(qint64 refid, qint32 userId, bool copy)
{
    Dataset &record = qry_DisSum;
    // Editing is resumed before the copier writes, so the copied values land in the record that is
    // being edited.
    resumeEditing(record);
    Copier copier(record);
    if (copy) {
        // This reloads qry_DocOrder with the admission's orders that are not cancelled, ordered by
        // ID.
        refreshOrders(refid);
        QString course;
        // Each order adds two lines: its date followed by " - ", then the order text. Three orders
        // give six lines in the ward course.
        for (qry_DocOrder.first(); !qry_DocOrder.eof(); qry_DocOrder.next())
            course += Values::mdy(qry_DocOrder[u"DATEORDERED"].value()) + QStringLiteral(" - \r\n") +
                      qry_DocOrder[u"DOCTORSORDER"].asString() + QStringLiteral("\r\n");
        // The orders are rewound so that whatever reads qry_DocOrder next starts at its first row.
        qry_DocOrder.first();
        copier.set(u"COURSEINTHEWARD", course);
        copier.set(u"BRIEFCLINICALHISTORY", qry_RFA[u"HISTORYOFPRESENTILLNESS"].value());
    }
    // This save takes the server's time as last read.
    saveFormRecord(record, refid, userId, lastServerTime());
    // Without copy, nothing is set through the copier and the list comes back empty.
    return copier.cut;
}

QStringList Tdm_1::saveObHistory(qint64 refid, qint32 userId, bool copy)
{
    Dataset &record = qry_OB;
    resumeEditing(record);
    Copier copier(record);
    if (copy) {
        const Dataset &summary = qry_RFA;
        // A finding counts when its column in the summary holds Y.
        const auto found = [&summary](const char *column) { return summary[QLatin1StringView(column)].isY(); };
        // Each findings group writes its text into the group's own target column.
        for (const PhysicalFindings::Group &group : PhysicalFindings::groups())
            copier.set(QString::fromLatin1(group.target), PhysicalFindings::obFindings(group, found));
        const std::pair<const char16_t *, const char16_t *> others[] = {
            {u"ABDOMEN", u"ABDOTHERS"}, {u"CHEST", u"CHESOTHERS"}, {u"CVS", u"CVSOTHERS"},
            {u"GENITOURINARY", u"GUOTHERS"}, {u"HEENT", u"HEENOTH"}, {u"SKIN", u"SKINOTHERS"}};
        // The others text is appended to whatever each column holds at this point, so it follows
        // any findings just written into it; set after this point would overwrite it.
        for (const auto &[target, source] : others)
            copier.append(target, summary[source].asString());
        // A null LMP keeps the form's earlier value. A set LMP is stored as mdy text, whereas
        // saveCf3 stores the date value itself.
        if (!summary[u"LMP"].isNull())
            copier.set(u"LMP", Values::mdy(summary[u"LMP"].value()));
        const std::pair<const char16_t *, const char16_t *> copied[] = {
            {u"GRAVIDA", u"GRAVIDITY"}, {u"PARAGRAVIDA", u"PARITY"},  {u"FULLTERM", u"FULLTERM"},
            {u"PREMATURE", u"PREMATURE"}, {u"ABORTION", u"ABORTION"}, {u"LIVING", u"LIVING"},
            {u"HISTORYOFPRESENTILLNESS", u"HISTORYOFPRESENTILLNESS"}, {u"HR", u"VITALHR"},
            {u"RR", u"VITALRR"},          {u"TEMP", u"VITALTEMP"}};
        // These pairs copy stored values as they are, so a null in the summary clears the matching
        // form column.
        for (const auto &[target, source] : copied)
            copier.set(target, summary[source].value());
        copier.set(u"BP", bloodPressure(summary));
    }
    saveFormRecord(record, refid, userId, serverNow());
    return copier.cut;
}

QStringList Tdm_1::saveMedicalAbstract(qint64 refid, qint32 userId, bool copy)
{
    Dataset &record = qry_MedAbs;
    // The copier is built before the check, so the paths that write nothing return an empty list.
    Copier copier(record);
    // The record is written only when it is active and being edited (or was resumed); otherwise it
    // is opened for the admission and nothing is saved.
    if (record.isActive() && resumeEditing(record)) {
        if (copy) {
            const Dataset &summary = qry_RFA;
            copier.set(u"PHYSICALASSESSMENT",
                       PhysicalFindings::assessment([&summary](const char *column) { return summary[QLatin1StringView(column)].isY(); }));
            copier.set(u"BRIEFHISTORY", summary[u"HISTORYOFPRESENTILLNESS"].value());
            // An empty medicine record keeps the medication as it was.
            if (tb_Drugs.isActive() && tb_Drugs.recordCount() > 0) {
                // The column indexes are looked up once. Each medicine then becomes one line, its
                // generic name, a space, its dosage and a line break.
                const int generic = tb_Drugs.fieldIndex(u"GENERICDESCRIPTION"), dosage = tb_Drugs.fieldIndex(u"DOSAGEDESC");
                QString medication;
                for (int line = 0; line < tb_Drugs.recordCount(); ++line)
                    medication += Values::asString(tb_Drugs.valueAt(line, generic)) + u' ' +
                                  Values::asString(tb_Drugs.valueAt(line, dosage)) + QStringLiteral("\r\n");
                copier.set(u"MEDICATION", medication);
            }
        }
        const QDateTime now = serverNow();
        // Impression and final diagnosis are taken from the in-patient list's current row on every
        // save, even without copy.
        copier.set(u"IMPRESSION", brw_IpdList[u"ADMITINGDIAGNOSIS"].value());
        copier.set(u"FINALDIAGNOSIS", brw_IpdList[u"PRINCIPALDIAGNOSIS"].value());
        saveFormRecord(record, refid, userId, now);
        return copier.cut;
    }
    // Reached when the record is inactive or cannot be edited: the admission's form record is
    // opened instead of being written.
    openFormRecord(record, refid);
    return copier.cut;
}

QStringList Tdm_1::saveClinicalRecord(qint64 refid, qint32 userId, bool copy)
{
    Dataset &record = qry_PCR;
    resumeEditing(record);
    Copier copier(record);
    const Dataset &summary = qry_RFA;
    if (copy) {
        copier.set(u"PASTMEDHISTORY", summary[u"PERTINENTMEDHISTORY"].value());
        copier.set(u"NEUROEXAM", summary[u"NEUROOTHERS"].value());
        copier.set(u"BP", bloodPressure(summary));
        copier.set(u"HR", summary[u"VITALHR"].value());
        copier.set(u"RR", summary[u"VITALRR"].value());
        copier.set(u"TEMP", summary[u"VITALTEMP"].value());
        // Saturation, height and weight go through numberText, so they are stored as text without
        // trailing zeros.
        copier.set(u"AUTOSATURATION", numberText(summary[u"AUTOSATURATION"]));
        copier.set(u"NOI", summary[u"HISTORYOFPRESENTILLNESS"].value());
        copier.set(u"HT", numberText(summary[u"HEIGHT"]));
        copier.set(u"WT", numberText(summary[u"WEIGHT"]));
    }
    // The chief complaint is copied from the hospital record on every save, whether or not copy is
    // set.
    copier.set(u"CHIEFCOMP", qry_HospRec[u"CHIEFCOMPLAINT"].value());
    saveFormRecord(record, refid, userId, serverNow());
    return copier.cut;
}

void Tdm_1::saveCf3(qint64 refid, qint32 userId)
{
    Dataset &record = qry_CF3;
    resumeEditing(record);
    const Dataset &summary = qry_RFA;
    // There is no copier here, so any cut text goes unreported; a null LMP keeps the CF3's earlier
    // value.
    if (!summary[u"LMP"].isNull())
        record[u"CLIN_C_LMP"] = summary[u"LMP"].value();
    const std::pair<const char16_t *, const char16_t *> copied[] = {
        {u"CLIN_GRAVIDA", u"GRAVIDITY"},   {u"CLIN_PARITY", u"PARITY"},     {u"CLIN_FULLTERM", u"FULLTERM"},
        {u"CLIN_PREMATURE", u"PREMATURE"}, {u"CLIN_ABORTION", u"ABORTION"}, {u"CLIN_LIVING", u"LIVING"}};
    // Obstetric counts are copied as stored values, and a null source clears its CF3 column.
    for (const auto &[target, source] : copied)
        record[target] = summary[source].value();
    saveFormRecord(record, refid, userId, serverNow());
}

void Tdm_1::prepareMedicalAbstract()
{
    // The titles and the content columns are parallel arrays of seven entries each; the loop's
    // bound of 7 must stay in step with both.
    static const char *const titles[] = {"BRIEF HISTORY", "PHYSICAL ASSESSMENT", "IMPRESSION", "MEDICATION",
                                         "PROCEDURES",    "FINAL DIAGNOSIS",     "RECOMMENDATION"};
    static const char16_t *const contents[] = {u"BRIEFHISTORY",   u"PHYSICALASSESSMENT", u"IMPRESSION", u"MEDICATION",
                                               u"PATPROCEDURE",   u"FINALDIAGNOSIS",     u"RECOMMENDATION"};
    // Closing and reopening empties the print table before the seven rows are added.
    tb_MedAbs.close();
    tb_MedAbs.open();
    for (int section = 0; section < 7; ++section) {
        tb_MedAbs.append();
        // Section numbers start at 1, as in "1. BRIEF HISTORY".
        tb_MedAbs[u"TITLE"] = QStringLiteral("%1. %2").arg(section + 1).arg(QLatin1StringView(titles[section]));
        // When the abstract record is not open, every section still prints its title with empty
        // content.
        tb_MedAbs[u"CONTENT"] = qry_MedAbs.isActive() ? qry_MedAbs[contents[section]].value() : QVariant();
        tb_MedAbs.post();
    }
    tb_MedAbs.first();
}

void Tdm_1::prepareCf3()
{
    // The CF3 print table is emptied and holds exactly one row, posted at the end.
    tb_CF3.close();
    tb_CF3.open();
    tb_CF3.append();
    const Dataset &cf3 = qry_CF3;
    // Boxes OB_A to OB_I (nine in all) mark the CF3's OB flags; MED_A to MED_K (eleven) mark its
    // MEDRISK_ flags.
    for (char letter = 'A'; letter <= 'I'; ++letter)
        tb_CF3[QStringLiteral("OB_") + QLatin1Char(letter)] = mark(cf3[QStringLiteral("OB_") + QLatin1Char(letter)]);
    for (char letter = 'A'; letter <= 'K'; ++letter)
        tb_CF3[QStringLiteral("MED_") + QLatin1Char(letter)] = mark(cf3[QStringLiteral("MEDRISK_") + QLatin1Char(letter)]);
    const std::pair<const char *, const char16_t *> dates[] = {
        {"IPC", u"IPC"}, {"LMP", u"CLIN_C_LMP"}, {"EDOD", u"EXPDATEOFDEL"}, {"DATEDEL", u"DELIVERYDATE"}, {"SCHED", u"FOLLOWUPCONS"}};
    // Each date spreads over eight digit boxes under its prefix; a null date leaves its boxes
    // empty.
    for (const auto &[prefix, column] : dates)
        putDateDigits(tb_CF3, QLatin1StringView(prefix), cf3[column].value());
    // The C locale gives the AM/PM marker in English, as in "02:30 PM". The text goes into the AM
    // column when the hour is before 12 and into the PM column otherwise, leaving the other empty.
    if (!cf3[u"DELIVERYTIME"].isNull()) {
        const QTime time = cf3[u"DELIVERYTIME"].value().toTime();
        const QString text = QLocale::c().toString(time, QStringLiteral("hh:mm AP"));
        tb_CF3[time.hour() < 12 ? u"DATEDELTIMEAM" : u"DATEDELTIMEPM"] = text;
    }
    // Visits 2 to 12 are printed; a visit with no date is skipped and leaves its boxes empty.
    for (int visit = 2; visit <= 12; ++visit) {
        const Field date = cf3[QStringLiteral("DOV_%1").arg(visit)];
        if (date.isNull())
            continue;
        const QDate day = date.asDateTime().date();
        // Each visit fills three boxes: DOV5M gets the two-digit month, DOV5D the day, and DOV5Y
        // the two-digit year.
        for (const auto &[part, format] : {std::pair{'M', "MM"}, std::pair{'D', "dd"}, std::pair{'Y', "yy"}})
            tb_CF3[QStringLiteral("DOV%1%2").arg(visit).arg(QLatin1Char(part))] = day.toString(QLatin1StringView(format));
    }
    tb_CF3[u"VITAL_A"] = mark(cf3[u"CLIN_A"]);
    tb_CF3[u"VITAL_B"] = mark(cf3[u"CLIN_B"]);
    // Exactly one of the two boxes is marked: a null or any non-Y value marks ORIENT_NO.
    const bool oriented = cf3[u"DEVORIENTATION"].isY();
    tb_CF3[u"ORIENT_YES"] = oriented ? QStringLiteral("P") : QString();
    tb_CF3[u"ORIENT_NO"] = oriented ? QString() : QStringLiteral("P");
    const std::pair<const char16_t *, const char16_t *> postpartum[] = {
        {u"PERINEAL", u"PERINEALWOUNDCARE_DONE"},   {u"SIGNS", u"SIGNSOFPOSTPARTUM_DONE"},
        {u"BREASTFEED", u"BREASTFEEDING_DONE"},     {u"FAMPLANNING", u"FAMPLANNING_DONE"},
        {u"PROVIDED", u"PROVFAMPLANNING_DONE"},     {u"REFERRED", u"REFERREDTOPHYSICIAN_DONE"},
        {u"SCHEDULE", u"SCHEDOFFOLLOWUP_DONE"}};
    for (const auto &[target, source] : postpartum)
        tb_CF3[target] = mark(cf3[source]);
    tb_CF3.post();
}
