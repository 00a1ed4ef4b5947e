#pragma once

#include "Tdm_1.h"

#include <QObject>

class DrugRecord;
class DrugsTab;
class NameDialog;
class Session;
class MedicineChargesDialog;
class AddFrequencyDialog;
class DrugCatalogueDialog;
class AddRouteDialog;

// The drugs tab's actions that open dialogs of their own: adding a medicine by hand (the drug
// catalogue), adding a frequency or a route, and showing the charges of a line's item. The
// catalogue's own add buttons run the same frequency and route actions.
class DrugActions : public QObject {
    Q_OBJECT
public:
    DrugActions(Tdm_1 &dm, const Session &session, DrugRecord &record, DrugCatalogueDialog &meds, AddFrequencyDialog &frequency,
                AddRouteDialog &route, MedicineChargesDialog &charges, QObject *parent = nullptr);

    // Takes the requests of the drugs tab.
    void attach(DrugsTab &tab);

    void addMedicines();
    void addFrequency();
    void addRoute();
    // The sales and returns of pharmacy item `itemId` for the admission; nothing when it has no sales.
    void showCharges(qint64 itemId);

private:
    void addDosingName(Tdm_1::DosingList list, NameDialog &dialog);

    Tdm_1 &m_dm;
    const Session &m_session;
    DrugRecord &m_record;
    DrugCatalogueDialog &m_meds;
    AddFrequencyDialog &m_frequency;
    AddRouteDialog &m_route;
    MedicineChargesDialog &m_charges;
};
