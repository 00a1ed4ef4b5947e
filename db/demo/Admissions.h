#pragma once

#include "Conditions.h"
#include "Hospital.h"
#include "IcdCatalogue.h"
#include "Names.h"
#include "Places.h"
#include "Staff.h"
#include "TableWriter.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QVariant>

class DemoRandom;
class QSqlDatabase;

// When and why a patient came, decided for all admissions before any is numbered, so that the
// IDs follow the admission times.
struct AdmissionPlan {
    const Condition *condition = nullptr;
    QDateTime admitted;
    QDateTime discharged; // null: still in the ward
    QString surname;      // a surname to use instead of a random one; empty normally
};

// `count` admissions of the last four months before `now`, oldest first; about 30% still in the
// ward. One patient is named D'ANGELO, for searches with an apostrophe.
QList<AdmissionPlan> planAdmissions(DemoRandom &random, int count, const QDateTime &now);

// How far the admission's clinical summary got.
enum class SummaryState {
    None,   // never opened
    Opened, // opened once: the window saved an empty row
    Draft,  // being filled in
    Posted,
};

struct Admission {
    qint64 id = 0;
    const Condition *condition = nullptr;
    QDateTime admitted;
    QDateTime discharged; // null while in the ward
    int disposition = 0;  // 0 while in the ward
    bool cancelled = false;
    Sex sex = Sex::Male;
    int age = 0;
    QDate birthDate;
    PersonName name;
    Address address;
    QString occupation;
    QString caseNumber;
    Ward ward = Ward::Medical;
    const Physician *attending = nullptr;
    QList<const Physician *> physicians; // professional fee records, attending first; may be empty
    QString referredFrom;                // referring facility; empty when not referred
    int illnessDays = 1;                 // days of illness before admission

    SummaryState summary = SummaryState::None;
    const User *author = nullptr;        // who opened the summary
    QDateTime summaryCreated;
    QVariant postedFlag;                 // CF4POSTED of the summary and of the admission: "Y", "N" or NULL
    const User *poster = nullptr;        // posted, or posted once and unposted since
    QDateTime posted;
    bool unposted = false;

    bool inWard() const { return discharged.isNull(); }
    QDateTime end(const QDateTime &now) const { return inWard() ? now : discharged; }
    // A physician of the admission who can request orders: one of its professional fee records,
    // or the attending physician when it has none.
    const Physician *requestingPhysician(DemoRandom &random) const;
};

// HIS_HOSPITALRECORD with its HIS_ROOMRECORD and HIS_PFRECORD rows; also decides the state of
// the admission's clinical summary, because the admission row mirrors its posting columns.
class AdmissionWriter {
public:
    AdmissionWriter(QSqlDatabase &db, DemoRandom &random, const Staff &staff, const Rooms &rooms,
                    const IcdCatalogue &icd, int summaryPercent, const QDateTime &now);

    Admission write(const AdmissionPlan &plan);

private:
    void choosePatient(Admission &admission, const AdmissionPlan &plan);
    void choosePhysicians(Admission &admission);
    void chooseSummary(Admission &admission);
    int chooseDisposition(const Admission &admission);
    QList<const Room *> chooseRooms(const Admission &admission);
    QString nurses();
    QString insurerNumber();

    DemoRandom &m_random;
    const Staff &m_staff;
    const Rooms &m_rooms;
    const IcdCatalogue &m_icd;
    const int m_summaryPercent;
    const QDateTime m_now;
    QStringList m_nurses;
    TableWriter m_records;
    TableWriter m_roomRecords;
    TableWriter m_feeRecords;
};
