#pragma once

#include <QList>
#include <QString>

class QSqlDatabase;

// One medicine as the insurer's drug library describes it.
struct LibraryEntry {
    QString drugCode;
    QString drugDescription;
    QString generic;
    QString strength;
    QString form;
    QString unit;    // empty for tablets and capsules
    QString package;
};

// Writes LIB_GENERIC, LIB_SALT, LIB_STRENGTH, LIB_FORM, LIB_UNIT, LIB_PACKAGE and LIB_MEDICINE for
// the pharmacy's medicines; returns their entries in the order of medicines().
QList<LibraryEntry> writeDrugLibrary(QSqlDatabase &db);
