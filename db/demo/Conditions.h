#pragma once

#include "Hospital.h"

#include <QList>
#include <QStringList>

enum class SexRule { Any, MostlyFemale, MostlyMale, Female };
enum class VitalSigns { Normal, Febrile, Hypertensive, Respiratory, Dehydrated };

// A medicine or fluid given for a condition: what the pharmacy issues and what the chart says.
struct Dose {
    const char *item;      // INV_DESCRIPTION.DESCRIPTION
    const char *dosage;    // as the physician writes it, e.g. "1 G"
    const char *frequency; // INV_FREQUENCY.NAME
    double quantity;       // pieces issued on each day it is given
    int days = 0;          // days it is issued; 0: every day of the stay
};

// One reason for admission, with what follows from it: diagnoses, history, findings, orders,
// medicines. Texts avoid the characters the summary window refuses (quotes, ampersand, "<").
struct Condition {
    const char *admitting;      // admitting diagnosis
    const char *finalDiagnosis; // principal diagnosis on discharge
    const char *icdCode;        // case rate
    const char *chiefComplaint;
    const char *history;        // history of present illness; %1 is the number of days of illness
    Ward ward;                  // where the patient goes (children of the medical ward: pediatric ward)
    int minAge, maxAge;
    SexRule sex;
    int weight;                 // relative share of admissions
    int minStay, maxStay;       // days
    QStringList signs;          // pertinent signs and symptoms ticked
    const char *painSite;       // ticks PAIN when not empty
    QStringList pastHistory;    // PMH_ flags usually ticked
    QStringList findings;       // examination findings; systems without one are essentially normal
    VitalSigns vitals;
    const char *diet;
    const char *labs;
    QStringList courseOrders;   // orders of the following days
    QList<Dose> doses;
    bool surgical = false;      // a surgeon and an anesthesiologist attend
};

const QList<Condition> &conditions();
