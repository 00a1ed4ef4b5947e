/*
 * Loads, generates, saves and deletes an admission's medicine lines held in tb_Drugs, through the
 * data module. load records the admission id that generate, save and deleteCurrentLine later use,
 * so it has to run before them. Bulk work suspends the dataset's bound controls and walks the rows
 * under a progress window. save counts the lines, asks before cutting long dosages, writes through
 * RecordConflict and then reloads, so the grid shows what was stored.
 */
#include "DrugRecord.h"

#include "MessageService.h"
#include "RecordConflict.h"
#include "Session.h"
#include "Tdm_1.h"
#include "ProgressWindow.h"

#include <QScopeGuard>

namespace {

// Holds back a dataset's bound controls while many of its rows change; they refresh once at the end.
class ControlsSuspended {
public:
    // Controls are re-enabled in the destructor, so they come back even when the work in between
    // throws.
    explicit ControlsSuspended(AbstractDataset &dataset) : m_dataset(dataset) { dataset.disableControls(); }
    ~ControlsSuspended() { m_dataset.enableControls(); }
    ControlsSuspended(const ControlsSuspended &) = delete;
    ControlsSuspended &operator=(const ControlsSuspended &) = delete;

private:
    AbstractDataset &m_dataset;
};

const QString loadingCaption = QStringLiteral("Loading Medicine Record");

} // namespace

DrugRecord::DrugRecord(Tdm_1 &dm, const Session &session, ProgressWindow &progress, QObject *parent)
    : QObject(parent), m_dm(dm), m_session(session), m_progress(progress)
{
}

void DrugRecord::withProgress(const QString &caption, int rows, const std::function<void(int)> &row)
{
    m_progress.start(caption, rows);
    for (int number = 1; number <= rows; ++number) {
        // The callback gets a zero-based index, while the progress text counts from 1: with 3 rows
        // it shows "1 of 3" to "3 of 3".
        row(number - 1);
        m_progress.step(QStringLiteral("Loading Record of %1 of %2").arg(number).arg(rows));
    }
}

void DrugRecord::load(qint64 refid)
{
    m_refid = refid;
    const int lines = m_dm.openSavedDrugs(refid);
    // With no saved lines, control returns before the progress window starts, so there is nothing
    // to finish.
    if (lines == 0)
        return;
    const ControlsSuspended suspendedLines(m_dm.tb_Drugs);
    const ControlsSuspended suspendedSaved(m_dm.brw_Drugs);
    // Destroyed first, this closes the progress window before the two suspensions end, even if a
    // row throws.
    const auto closeProgress = qScopeGuard([this] { m_progress.finish(); });
    withProgress(loadingCaption, lines, [this](int) { m_dm.loadSavedDrug(); });
    // The suspensions end after this line, so the bound controls refresh once, on the first line.
    m_dm.tb_Drugs.first();
}

void DrugRecord::generate()
{
    // The id is the one recorded by the last load; a false result means no charges and leaves the
    // lines as they were.
    if (!m_dm.openDrugCharges(m_refid, m_session.userid)) {
        Messages::information(QStringLiteral("No medicine charges found."));
        return;
    }
    {
        const ControlsSuspended suspended(m_dm.tb_Drugs);
        const auto closeProgress = qScopeGuard([this] { m_progress.finish(); });
        const QList<DrugCharges::Item> &coded = m_dm.codedCharges();
        const QList<DrugCharges::Item> &uncoded = m_dm.uncodedCharges();
        withProgress(loadingCaption, int(coded.size()), [&](int item) { m_dm.mergeCodedItem(coded[item]); });
        withProgress(QStringLiteral("Loading Drugs and Medicine Record 2"), int(uncoded.size()),
                     [&](int item) { m_dm.mergeUncodedItem(uncoded[item]); });
    }
    Messages::information(QStringLiteral("Generating medicine record complete."));
}

bool DrugRecord::acceptLongDosages()
{
    MemTable &lines = m_dm.tb_Drugs;
    const int width = m_dm.dosageWidth();
    const int dosage = lines.fieldIndex(u"DOSAGE");
    QList<int> tooLong;
    for (int row = 0; row < lines.recordCount(); ++row) {
        // Only lines that drugLineIsSaved reports are checked. With a width of 20, a 25-character
        // dosage is listed with its first 20 characters as the saved form.
        if (m_dm.drugLineIsSaved(row) && Values::asString(lines.valueAt(row, dosage)).size() > width)
            tooLong << row;
    }
    if (tooLong.isEmpty())
        return true;
    QString text = QStringLiteral("The dosage of these medicines is longer than the %1 characters the medicine record keeps:\r\n").arg(width);
    for (int row : std::as_const(tooLong)) {
        const QString typed = Values::asString(lines.valueAt(row, dosage));
        text += QStringLiteral("\r\n%1\r\n    %2\r\n    would be saved as: %3")
                    .arg(Values::asString(lines.valueAt(row, lines.fieldIndex(u"GENERICDESCRIPTION"))), typed, typed.left(width));
    }
    text += QStringLiteral("\r\n\r\nSave them with the dosage cut as shown? Choose No to shorten them first; nothing is saved then.");
    if (!Messages::confirm(text)) {
        // Answering No selects the first over-long line, so the user lands where shortening
        // starts.
        lines.moveTo(tooLong.first());
        return false;
    }
    // The lines show what is saved.
    for (int row : std::as_const(tooLong)) {
        lines.moveTo(row);
        lines.edit();
        lines[u"DOSAGE"] = lines[u"DOSAGE"].asString().left(width);
        lines.post();
    }
    return true;
}

bool DrugRecord::save()
{
    MemTable &lines = m_dm.tb_Drugs;
    const bool prompt = m_dm.promptSaveDrugs;
    // An empty list counts as a successful save; the warning appears only when promptSaveDrugs is
    // set.
    if (lines.isEmpty()) {
        if (prompt)
            Messages::warning(QStringLiteral("No medicine record to save!"));
        return true;
    }
    const int noGeneric = lines.fieldIndex(u"NOGENERIC");
    int uncoded = 0, saved = 0;
    for (int row = 0; row < lines.recordCount(); ++row) {
        // Lines whose NOGENERIC is "Y" are counted for the two warnings; this loop writes nothing.
        uncoded += Values::asString(lines.valueAt(row, noGeneric)) == u"Y";
        saved += m_dm.drugLineIsSaved(row);
    }
    if (prompt && uncoded > 0)
        Messages::warning(QStringLiteral("Some item(s) has/have no generic code indicated and cannot be saved at the moment!"));
    // Declining to cut dosages stops the save before anything is written.
    if (!acceptLongDosages())
        return false;
    // Lines saved on another workstation since they were read here are not overwritten unseen.
    const RecordConflict::Record record{QStringLiteral("medicine record"), [this] { return m_dm.readStoredDrugs(); },
                                        [this] { m_dm.overwriteStoredDrugs(); }, [this] { return m_dm.drugLinesTyped(); },
                                        [this] { load(m_refid); }};
    bool written = false;
    {
        const ControlsSuspended suspended(lines);
        // Controls stay suspended for the whole write, including any conflict handling, and
        // refresh once when the braces close.
        written = RecordConflict::write(record, [this] { m_dm.saveDrugRecord(m_refid, m_session.userid); });
    }
    if (!written)
        return false;
    if (prompt) {
        QString text = QStringLiteral("Updating medicine record complete.\r\n\r\n%1 medicine line(s) saved.").arg(saved);
        if (uncoded > 0)
            text += QStringLiteral("\r\n%1 line(s) marked * have no PHIC drug code: they are kept only on screen, are not saved, "
                                   "and leave the list now. Generate Medicine Record lists them again.")
                        .arg(uncoded);
        Messages::information(text);
    }
    // The reload replaces the lines with the stored ones, which drops the uncoded lines mentioned
    // in the message.
    load(m_refid);
    return true;
}

void DrugRecord::deleteCurrentLine()
{
    MemTable &lines = m_dm.tb_Drugs;
    // An empty table or a row outside the table does nothing.
    if (lines.currentRow() < 0 || lines.currentRow() >= lines.recordCount())
        return;
    // A line with no ID exists only on screen and is just removed; a line with an ID is first
    // cancelled in the store under the session's user.
    if (!lines[u"ID"].isNull())
        m_dm.cancelDrugLine(lines[u"ID"].asLargeInt(), m_session.userid);
    lines.remove();
}

void DrugRecord::noMedicineRule()
{
    Dataset &summary = m_dm.qry_RFA;
    const QStringView categories[] = {u"OPD", u"NB", u"WB"};
    // Nothing happens unless at least one of the OPD, NB and WB flags on qry_RFA is "Y".
    if (std::none_of(std::begin(categories), std::end(categories), [&](QStringView category) { return summary[category].isY(); }))
        return;
    generate();
    // If generating leaves no lines, the flags stay as they are.
    if (m_dm.tb_Drugs.isEmpty())
        return;
    Messages::information(QStringLiteral("Patient has drugs and medicine charges found. Cannot perform this function!"));
    summary.edit();
    // With charges found, all three flags are set to "N", including any that were not "Y".
    for (QStringView category : categories)
        summary[category] = QStringLiteral("N");
}
