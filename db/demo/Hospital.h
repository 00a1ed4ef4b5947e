#pragma once

#include <QList>
#include <QMap>
#include <QString>

class QSqlDatabase;

enum class Ward { Medical, Pediatric, Obstetric, Surgical, Intensive, Nursery, Private };

// Codes of HIS_DISPOSITION.
namespace Disposition {
enum : int { Discharge = 1, Transferred, Hama, Absconded, Unimproved, Improved, Expired, WellBaby, Others };
}

struct Room {
    qint64 id = 0;
    QString name;
};

using Rooms = QMap<Ward, QList<Room>>;

struct Hospital {
    QString name;
    QString accreditationNumber;
    QString address;
    QString representative; // PHIC_REPRESENTATIVE: the medical director who notes referrals
    Rooms rooms;
};

// The hospital's own records (SYS_COMPANYLIST: the hospital and a branch), the disposition names
// and the rooms.
Hospital writeHospital(QSqlDatabase &db);
