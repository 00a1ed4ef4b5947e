#include "DrugRecord.h"

#include "MessageService.h"
#include "Session.h"
#include "Tdm_1.h"
#include "Tf_Progress.h"

#include <QScopeGuard>

namespace {

// Holds back a dataset's bound controls while many of its rows change; they refresh once at the end.
class ControlsSuspended {
public:
    explicit ControlsSuspended(AbstractDataset &dataset) : m_dataset(dataset) { dataset.disableControls(); }
    ~ControlsSuspended() { m_dataset.enableControls(); }
    ControlsSuspended(const ControlsSuspended &) = delete;
    ControlsSuspended &operator=(const ControlsSuspended &) = delete;

private:
    AbstractDataset &m_dataset;
};

const QString loadingCaption = QStringLiteral("Loading Medicine Record");

} // namespace

DrugRecord::DrugRecord(Tdm_1 &dm, const Session &session, Tf_Progress &progress, QObject *parent)
    : QObject(parent), m_dm(dm), m_session(session), m_progress(progress)
{
}

void DrugRecord::withProgress(const QString &caption, int rows, const std::function<void()> &row)
{
    m_progress.start(caption, rows);
    for (int number = 1; number <= rows; ++number) {
        row();
        m_progress.step(QStringLiteral("Loading Record of %1 of %2").arg(number).arg(rows));
    }
}

void DrugRecord::load(qint64 refid)
{
    m_refid = refid;
    const int lines = m_dm.openSavedDrugs(refid);
    if (lines == 0)
        return;
    const ControlsSuspended suspendedLines(m_dm.tb_Drugs);
    const ControlsSuspended suspendedSaved(m_dm.brw_Drugs);
    const auto closeProgress = qScopeGuard([this] { m_progress.finish(); });
    withProgress(loadingCaption, lines, [this] { m_dm.loadSavedDrug(); });
    m_dm.tb_Drugs.first();
}

void DrugRecord::generate()
{
    if (!m_dm.openDrugCharges(m_refid, m_session.userid)) {
        Messages::information(QStringLiteral("No medicine charges found."));
        return;
    }
    {
        const ControlsSuspended suspended(m_dm.tb_Drugs);
        const auto closeProgress = qScopeGuard([this] { m_progress.finish(); });
        withProgress(loadingCaption, m_dm.brw_Items.recordCount(), [this] { m_dm.mergeCodedItem(); });
        withProgress(QStringLiteral("Loading Drugs and Medicine Record 2"), m_dm.brw_NoGeneric.recordCount(),
                     [this] { m_dm.mergeUncodedItem(); });
    }
    Messages::information(QStringLiteral("Generating medicine record complete."));
}

void DrugRecord::save()
{
    MemTable &lines = m_dm.tb_Drugs;
    const bool prompt = m_dm.promptSaveDrugs;
    if (lines.isEmpty()) {
        if (prompt)
            Messages::warning(QStringLiteral("No medicine record to save!"));
        return;
    }
    const int noGeneric = lines.fieldIndex(u"NOGENERIC");
    bool uncoded = false;
    for (int row = 0; row < lines.recordCount() && !uncoded; ++row)
        uncoded = Values::asString(lines.valueAt(row, noGeneric)) == u"Y";
    if (prompt && uncoded)
        Messages::warning(QStringLiteral("Some item(s) has/have no generic code indicated and cannot be saved at the moment!"));
    {
        const ControlsSuspended suspended(lines);
        for (lines.first(); !lines.eof(); lines.next()) {
            if (!lines[u"DRUGCODE"].isBlank() && !lines[u"NOGENERIC"].isY())
                m_dm.saveDrugLine(m_refid);
        }
    }
    if (prompt)
        Messages::information(QStringLiteral("Updating medicine record complete."));
    load(m_refid);
}

void DrugRecord::deleteCurrentLine()
{
    MemTable &lines = m_dm.tb_Drugs;
    if (lines.currentRow() < 0 || lines.currentRow() >= lines.recordCount())
        return;
    if (!lines[u"ID"].isNull())
        m_dm.cancelDrugLine(lines[u"ID"].asLargeInt(), m_session.userid);
    lines.remove();
}

void DrugRecord::noMedicineRule()
{
    Dataset &summary = m_dm.qry_RFA;
    const QStringView categories[] = {u"OPD", u"NB", u"WB"};
    if (std::none_of(std::begin(categories), std::end(categories), [&](QStringView category) { return summary[category].isY(); }))
        return;
    generate();
    if (m_dm.tb_Drugs.isEmpty())
        return;
    Messages::information(QStringLiteral("Patient has drugs and medicine charges found. Cannot perform this function!"));
    summary.edit();
    for (QStringView category : categories)
        summary[category] = QStringLiteral("N");
}
