#pragma once

#include "FormTab.h"

class QButtonGroup;
class QTimeEdit;

// Tabs 11 and 12, the CF3: the prenatal consultations; the delivery outcome and postpartum care.
class PrenatalTab : public FormTab {
    Q_OBJECT
public:
    PrenatalTab(Tdm_1 &dm, Session &session, QWidget *parent = nullptr);

    QButtonGroup *orientation; // "YES" stores "Y", "NO" stores "N"

private:
    QWidget *buildHistory();
    QWidget *buildRisks();
    QWidget *buildVisits();
};

class DeliveryTab : public FormTab {
    Q_OBJECT
public:
    DeliveryTab(Tdm_1 &dm, Session &session, QWidget *parent = nullptr);

    QTimeEdit *deliveryTime;
};
