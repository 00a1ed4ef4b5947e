#pragma once

#include <QHash>
#include <QList>
#include <QVariant>

#include <optional>

// What one admission's electronic CF4 is made of, as the database holds it. A row maps each
// column to its value as the dataset read it: a null is an invalid QVariant, a date a QDateTime.
struct Cf4Source {
    using Row = QHash<QString, QVariant>;

    Row hospital;                // SYS_COMPANYLIST: the hospital's own row
    Row admission;               // HIS_HOSPITALRECORD; empty when there is no such admission
    std::optional<Row> summary;  // HIS_PHICCF4: the admission's summary, when it has one
    QList<Row> orders;           // the validated live orders, oldest order date first
    // The live lines of the medicine record in the order they were saved, each with the six codes
    // of its drug library entry (GENCODE, SALTCODE, STRENGTHCODE, FORMCODE, UNITCODE, PACKAGECODE;
    // null when the library has no such drug code).
    QList<Row> medicines;
};
