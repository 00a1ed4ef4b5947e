#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class QSqlDatabase;

struct IcdCatalogue {
    QMap<QString, qint64> codeIds;      // HIS_ICDCODE.ID by code
    QMap<QString, QString> descriptions; // by code
    QMap<QString, qint64> caseRates;    // HIS_PHICCASELIST.ID by ICD code
};

// HIS_ICDCODE: about two hundred common WHO ICD-10 codes with their descriptions, one of them
// withdrawn (CANCELLED 'Y'), then every other category of ICD-10's chapters with subdivisions,
// described by their chapter (over 12,000 codes, the same on every run); HIS_PHICCASELIST: one
// case rate for each of `caseRateCodes`.
IcdCatalogue writeIcdCatalogue(QSqlDatabase &db, const QStringList &caseRateCodes);
