/*
 * Shows the diagnoses in qry_icdrecord in a two-column grid, with buttons to add and delete them.
 * m_refid is 0 until setAdmission gives it a value, and reloading, saving and cancelling all pass
 * it to the data module. Adding runs the shared selection dialog and then calls saveDiagnosis.
 * Deleting cancels the grid's current row by its ID. Both changes run inside reloadAfter, so the
 * list is read again whatever their outcome.
 */
#include "IcdListPanel.h"

#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "DialogRunner.h"
#include "Guard.h"
#include "Icons.h"
#include "Session.h"
#include "Tdm_1.h"
#include "IcdSelectDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

IcdListPanel::IcdListPanel(Tdm_1 &dm, const Session &session, IcdSelectDialog &selection, QWidget *parent)
    : QGroupBox(QStringLiteral("Diagnosis / ICD 10 Code"), parent), m_dm(dm), m_session(session), m_selection(selection)
{
    setObjectName(QStringLiteral("IcdListPanel"));
    // Each button is parented to the panel, so Qt deletes it together with the panel.
    const auto imageButton = [this](const char *name, const QIcon &icon, const QString &tip) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(icon);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        return button;
    };
    addButton = imageButton("addButton", Icons::add(), QStringLiteral("Add a diagnosis"));
    deleteButton = imageButton("deleteButton", Icons::answer(false), QStringLiteral("Delete the diagnosis"));

    // The grid shows the CODE and DESCRIPTION fields of qry_icdrecord; fitRowsToText and the word
    // wrap below let long descriptions take several lines.
    grid = new DatasetGrid(new DatasetTableModel(dm.qry_icdrecord, {{"CODE", "CODE"}, {"DESCRIPTION", "DESCRIPTION"}}),
                           QStringLiteral("diagnosesTable"), this);
    grid->fitRowsToText();
    diagnosesTable = grid->view();
    // The code column keeps its width; the description takes the rest.
    diagnosesTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    diagnosesTable->setColumnWidth(0, 89);
    diagnosesTable->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    diagnosesTable->horizontalHeader()->setStretchLastSection(true);
    diagnosesTable->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(addButton);
    buttons->addWidget(deleteButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid, 1);

    connect(addButton, &QToolButton::clicked, this, guard([this] { addDiagnosis(); }));
    connect(deleteButton, &QToolButton::clicked, this, guard([this] { deleteDiagnosis(); }));
}

void IcdListPanel::reloadDiagnoses()
{
    m_dm.getIcdRecord(m_refid);
}

void IcdListPanel::reloadAfter(const std::function<void()> &change)
{
    // Whatever became of the change (Cancel, a duplicate, a refused write), the list shows the
    // admission's diagnoses as stored; a refused row is not kept to be written twice.
    try {
        // If the change throws, the list is reloaded first and the exception is then rethrown, so
        // the failure still reaches the caller.
        change();
    } catch (...) {
        reloadDiagnoses();
        throw;
    }
    reloadDiagnoses();
}

void IcdListPanel::addDiagnosis()
{
    reloadAfter([this] {
        m_dm.startDiagnosis();
        m_selection.setWindowTitle(QStringLiteral("Select ICD"));
        m_selection.prepareShowing();
        // When the user cancels, or when brw_icdcode is empty, nothing is saved, but the list is
        // still reloaded.
        if (execDialog(m_selection) != QDialog::Accepted || m_dm.brw_icdcode.isEmpty())
            return;
        // A false return from saveDiagnosis brings up the "already exist" message; the reload then
        // shows the stored rows.
        if (!m_dm.saveDiagnosis(m_refid, m_session.userid))
            Messages::information(QStringLiteral("Diagnosis already exist"));
    });
}

void IcdListPanel::deleteDiagnosis()
{
    const Tdm_1 &dm = m_dm;
    // Nothing happens when the query is closed or has no current row.
    if (!dm.qry_icdrecord.isActive() || dm.qry_icdrecord.currentRow() < 0)
        return;
    // The ID is read before the confirmation and reload, and the lambda captures it by value.
    const qint64 id = dm.qry_icdrecord[u"ID"].asLargeInt();
    reloadAfter([this, id] {
        // If the user declines, nothing is cancelled, but the list is still read again.
        if (Messages::confirm(QStringLiteral("Continue to delete this record?")))
            m_dm.cancelDiagnosis(id, m_session.userid);
    });
}
