#pragma once

#include <QString>

class DemoRandom;

enum class Sex { Male, Female };

struct PersonName {
    QString first;
    QString middle; // the mother's maiden surname, as Filipino names carry it
    QString last;
    QString suffix; // "JR.", "III"; mostly empty
};

// Filipino given names and surnames (Tagalog, Cebuano, Ilocano, Spanish-derived and
// Chinese-Filipino), upper case as the hospital information system keeps them.
PersonName randomPersonName(DemoRandom &random, Sex sex);
QString middleInitial(const QString &middleName); // "S."
QString randomOccupation(DemoRandom &random, Sex sex, int age);
