#pragma once

#include "Tdm_1.h"

#include <QObject>

class DrugRecord;
class DrugsTab;
class NameDialog;
class Session;
class Tf_Charges;
class Tf_Freq;
class Tf_Meds;
class Tf_Route;

// The drugs tab's actions that open dialogs of their own: adding a medicine by hand (the drug
// catalogue), adding a frequency or a route, and showing the charges of a line's item. The
// catalogue's own add buttons run the same frequency and route actions.
class DrugActions : public QObject {
    Q_OBJECT
public:
    DrugActions(Tdm_1 &dm, const Session &session, DrugRecord &record, Tf_Meds &meds, Tf_Freq &frequency, Tf_Route &route,
                Tf_Charges &charges, QObject *parent = nullptr);

    // Takes the requests of the drugs tab.
    void attach(DrugsTab &tab);

    void AddMedsExecute();
    void AddFreqExecute();
    void AddRouteExecute();
    // The sales and returns of pharmacy item `itemId` for the admission; nothing when it has no sales.
    void ChargesExecute(qint64 itemId);

private:
    void addDosingName(Tdm_1::DosingList list, NameDialog &dialog);

    Tdm_1 &m_dm;
    const Session &m_session;
    DrugRecord &m_record;
    Tf_Meds &m_meds;
    Tf_Freq &m_frequency;
    Tf_Route &m_route;
    Tf_Charges &m_charges;
};
