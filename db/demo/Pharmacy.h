#pragma once

#include "DrugLibrary.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

class DemoRandom;
class QSqlDatabase;

struct PharmacyItem {
    qint64 id = 0;       // INV_DESCRIPTION.ID
    QList<qint64> lots;  // INV_INVENTORY.ID, what a sale line names
    QString description;
    QString issueUnit;
    double price = 0;
    qint64 routeId = 0;  // 0: none (supplies)
    QString route;
    const LibraryEntry *library = nullptr; // null: the item carries no drug code
};

struct Pharmacy {
    QList<PharmacyItem> items;
    QHash<QString, qsizetype> byDescription; // index into items
    QMap<QString, qint64> frequencies;       // the offered frequencies by name

    const PharmacyItem &item(const QString &description) const; // throws for an unknown item
};

// INV_ITEMUNIT, INV_GENERIC, INV_FREQUENCY, INV_ROUTE, INV_DESCRIPTION and INV_INVENTORY: the
// library's medicines as the pharmacy stocks them, a few branded duplicates of the same drug code,
// medicines and supplies without a drug code, and one withdrawn item.
Pharmacy writePharmacy(QSqlDatabase &db, DemoRandom &random, const QList<LibraryEntry> &library, const QDateTime &now);
