/*
 * Connects the drug tab's and the catalogue dialog's requests to the data module and the dialogs:
 * adding medicines through the catalogue, adding a frequency or route name, and showing an item's
 * charges. The catalogue's requests are connected at construction; a tab's requests are handled
 * only after attach is called for it. Each handler runs inside guard or guarded. A dosing name
 * goes through a start, a loop of prompting and checking, and then a cancel or a save.
 */
#include "DrugActions.h"

#include "DialogRunner.h"
#include "DrugRecord.h"
#include "DrugsTab.h"
#include "Guard.h"
#include "MessageService.h"
#include "NameDialog.h"
#include "Session.h"
#include "MedicineChargesDialog.h"
#include "DrugCatalogueDialog.h"

DrugActions::DrugActions(Tdm_1 &dm, const Session &session, DrugRecord &record, DrugCatalogueDialog &meds, AddFrequencyDialog &frequency,
                         AddRouteDialog &route, MedicineChargesDialog &charges, QObject *parent)
    : QObject(parent), m_dm(dm), m_session(session), m_record(record), m_meds(meds), m_frequency(frequency), m_route(route),
      m_charges(charges)
{
    connect(&meds, &DrugCatalogueDialog::addFrequencyRequested, this, guard([this] { addFrequency(); }));
    connect(&meds, &DrugCatalogueDialog::addRouteRequested, this, guard([this] { addRoute(); }));
}

void DrugActions::attach(DrugsTab &tab)
{
    connect(&tab, &DrugsTab::addMedicineRequested, this, guard([this] { addMedicines(); }));
    connect(&tab, &DrugsTab::addFrequencyRequested, this, guard([this] { addFrequency(); }));
    connect(&tab, &DrugsTab::addRouteRequested, this, guard([this] { addRoute(); }));
    // The request carries the item id, so the lambda takes it and calls guarded directly instead
    // of wrapping a plain handler with guard.
    connect(&tab, &DrugsTab::chargesRequested, this, [this](qint64 itemId) { guarded([&] { showCharges(itemId); }); });
}

void DrugActions::addMedicines()
{
    // The catalogue is opened before the dialog is prepared for the record's admission.
    m_dm.openCatalogue();
    m_meds.prepareShowing(m_record.refid());
    execDialog(m_meds);
}

void DrugActions::addFrequency()
{
    addDosingName(Tdm_1::DosingList::Frequency, m_frequency);
}

void DrugActions::addRoute()
{
    addDosingName(Tdm_1::DosingList::Route, m_route);
}

// The dialog comes back with what was typed until the name is one the list lacks, or the dialog
// is left.
void DrugActions::addDosingName(Tdm_1::DosingList list, NameDialog &dialog)
{
    // Begins a new name row, which the dialog edits and newDosingName returns below.
    m_dm.startDosingName(list);
    const bool frequency = list == Tdm_1::DosingList::Frequency;
    for (;;) {
        dialog.prepare();
        if (execDialog(dialog) != QDialog::Accepted) {
            // Any way of leaving the dialog other than accepting cancels the new row, so nothing
            // is saved.
            m_dm.newDosingName(list).cancel();
            return;
        }
        const QString name = m_dm.newDosingName(list)[u"NAME"].asString();
        // A name of spaces only counts as empty; either warning reopens the dialog, prepared
        // again, with the row kept.
        if (name.trimmed().isEmpty())
            Messages::warning(frequency ? QStringLiteral("Frequency cannot be empty!") : QStringLiteral("Route cannot be empty!"));
        else if (m_dm.dosingNameTaken(list, name))
            Messages::warning(frequency ? QStringLiteral("Frequency already exists!") : QStringLiteral("Route already exists!"));
        else
            break;
    }
    // Reached only for a non-empty name the list lacks, and saved with the session's user id.
    m_dm.saveDosingName(list, m_session.userid);
}

void DrugActions::showCharges(qint64 itemId)
{
    // Read from the current drug row before fillCharges; if fillCharges returns false no dialog is
    // shown.
    const QString generic = m_dm.tb_Drugs[u"GENERICDESCRIPTION"].asString();
    if (!m_dm.fillCharges(m_record.refid(), itemId))
        return;
    m_charges.prepare(generic);
    execDialog(m_charges);
}
