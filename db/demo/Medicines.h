#pragma once

#include <QList>

// The medicines the hospital pharmacy stocks, each with its entry in the insurer's drug library.
// The pharmacy's item description doubles as the name the clinical tables refer to it by.
struct Medicine {
    const char *description; // INV_DESCRIPTION.DESCRIPTION, e.g. "PARACETAMOL 500MG TAB"
    const char *generic;     // library generic name
    const char *salt;        // "" without a salt
    const char *strength;
    const char *form;
    const char *unit;        // content of one piece; "" for tablets and capsules
    const char *package;
    const char *issueUnit;   // INV_ITEMUNIT: the unit the pharmacy issues
    const char *route;       // INV_ROUTE
    double price;            // per issue unit, in pesos
};

const QList<Medicine> &medicines();
