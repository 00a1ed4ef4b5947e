#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class DemoRandom;
class QSqlDatabase;

enum class Department { InternalMedicine, Pediatrics, ObstetricsGynecology, Surgery, FamilyMedicine, Anesthesia };

struct Physician {
    qint64 id = 0;
    QString name;    // "MARIA LOURDES S. REYES, MD"
    QString surname; // "REYES", for order texts
    Department department = Department::InternalMedicine;
    bool active = true;
};

struct User {
    qint64 id = 0;
    QString name;
    qint64 physicianId = 0; // 0: not a physician
    bool canPost = false;
    bool active = true;
};

// Job titles of HIS_PFRECORD.
namespace JobTitle {
enum : int { Attending = 1, CoManaging = 2, Surgeon = 3, Anesthesiologist = 4 };
}

struct Staff {
    QList<Physician> physicians;
    QList<User> users;

    QList<const Physician *> activePhysicians(Department department) const;
    const User *userOfPhysician(qint64 physicianId) const; // active users only; null when none
    QList<const User *> physicianUsers() const;             // active users linked to a physician
    QList<const User *> posters() const;                    // active users with the posting right
    QList<const User *> wardStaff() const;                  // active users who are no physicians
};

// HIS_PHYSICIANSLIST and USERADMIN. The users cover every combination of the three rights; USERS.md
// lists their logins.
Staff writeStaff(QSqlDatabase &db, const QDateTime &now);
