/*
 * Plans admissions as conditions and times first, then writes each into the hospital record, room
 * record and professional fee tables. planAdmissions draws a weighted condition for each admission
 * and decides whether the patient is still in the ward. It sorts the plans by admission time, so
 * that the IDs AdmissionWriter::write later takes from the table follow chronology. write fills an
 * Admission through choosePatient, choosePhysicians, chooseDisposition, chooseSummary and
 * chooseRooms: the ward set by choosePatient drives physicians and rooms, and chooseSummary needs
 * the attending physician. Every draw comes from the one shared DemoRandom, so reordering calls
 * changes the generated data for a given seed.
 */
#include "Admissions.h"

#include "DemoRandom.h"
#include "WallClock.h"

#include <algorithm>

namespace {

// A discharged admission of stay s starts s+1 to this many days before now's date, so its
// discharge date falls at least one day before today.
const int historyDays = 120;      // admissions reach this far back
// Share of plans, in percent, drawn as still admitted with no discharge time; the rest get one.
const int stillAdmittedPercent = 30;

// Splits a minute of the day into hour and minute, e.g. 615 gives 10:15.
QDateTime atMinute(const QDate &date, int minuteOfDay)
{
    return wallClock(date, QTime(minuteOfDay / 60, minuteOfDay % 60));
}

// Kept in the order of conditions(), so an index returned by DemoRandom::weighted indexes
// conditions() directly.
QList<int> conditionWeights()
{
    QList<int> weights;
    for (const Condition &condition : conditions())
        weights.append(condition.weight);
    return weights;
}

// MostlyFemale and MostlyMale give the named sex in 80 of 100 draws; Any falls through to an even
// split.
Sex chooseSex(DemoRandom &random, SexRule rule)
{
    switch (rule) {
    case SexRule::Female:
        return Sex::Female;
    case SexRule::MostlyFemale:
        return random.chance(80) ? Sex::Female : Sex::Male;
    case SexRule::MostlyMale:
        return random.chance(80) ? Sex::Male : Sex::Female;
    case SexRule::Any:
        break;
    }
    return random.chance(50) ? Sex::Male : Sex::Female;
}

// Turns an empty text into a null QVariant, so optional columns get NULL rather than an empty
// string.
QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Only drawn for referred admissions; others leave the reason NULL.
const QStringList referralReasons = {
    "FOR FURTHER EVALUATION AND MANAGEMENT", "NO AVAILABLE SPECIALIST", "FOR ADMISSION, NO AVAILABLE BED",
    "FOR DIAGNOSTIC WORK-UP", "FOR SURGICAL MANAGEMENT", "PATIENT REQUEST",
};

} // namespace

QList<AdmissionPlan> planAdmissions(DemoRandom &random, int count, const QDateTime &now)
{
    const QList<int> weights = conditionWeights();
    QList<AdmissionPlan> plans;
    plans.reserve(count);
    for (int i = 0; i < count; ++i) {
        AdmissionPlan plan;
        plan.condition = &conditions().at(random.weighted(weights));
        if (random.chance(stillAdmittedPercent)) {
            // Still in the ward: mostly recent admissions, now and then a long stay.
            const int daysAgo = random.chance(2) ? random.between(30, 110)
                                                 : random.between(0, qMin(20, plan.condition->maxStay + 3));
            // On today's date the latest minute is one before now's, so the admission precedes
            // now; with the generator's 06:00 that is minute 359.
            const int latestMinute = daysAgo == 0 ? now.time().hour() * 60 + now.time().minute() - 1 : 24 * 60 - 1;
            plan.admitted = atMinute(now.date().addDays(-daysAgo), random.between(0, latestMinute));
        } else {
            // Example: stay 3 and daysAgo 10 admit ten days back and discharge seven days back,
            // between 09:00 and 16:59.
            const int stay = random.between(plan.condition->minStay, plan.condition->maxStay);
            const int daysAgo = random.between(stay + 1, historyDays);
            plan.admitted = atMinute(now.date().addDays(-daysAgo), random.between(0, 24 * 60 - 1));
            plan.discharged = atMinute(plan.admitted.date().addDays(stay), random.between(9 * 60, 17 * 60 - 1));
        }
        plans.append(plan);
    }
    // Orders by admission time; the stable sort keeps equal times in draw order, so the result
    // depends only on the seed.
    std::stable_sort(plans.begin(), plans.end(),
                     [](const AdmissionPlan &a, const AdmissionPlan &b) { return a.admitted < b.admitted; });
    // The middle plan gets the fixed surname; the guard avoids indexing an empty list when count
    // is 0.
    if (!plans.isEmpty())
        plans[plans.size() / 2].surname = QStringLiteral("D'ANGELO");
    return plans;
}

const Physician *Admission::requestingPhysician(DemoRandom &random) const
{
    // Falls back to the attending physician for admissions left without professional fee records.
    return physicians.isEmpty() ? attending : random.pick(physicians);
}

AdmissionWriter::AdmissionWriter(QSqlDatabase &db, DemoRandom &random, const Staff &staff, const Rooms &rooms,
                                 const IcdCatalogue &icd, int summaryPercent, const QDateTime &now)
    : m_random(random), m_staff(staff), m_rooms(rooms), m_icd(icd), m_summaryPercent(summaryPercent), m_now(now),
      m_records(db, QStringLiteral("HIS_HOSPITALRECORD"),
                {"CASENO", "LASTNAME", "FIRSTNAME", "MIDDLENAME", "SUFFIX", "SEX", "DOB", "AGE", "AGEYY",
                 "OCCUPATION", "NOSTREET", "BARANGAY", "CITY", "PROVINCE", "ZIPCODE", "DATETIMEADMITTED",
                 "DATETIMEDISCHARGED", "ADMISSIONTYPE", "ADMITINGDIAGNOSIS", "PRINCIPALDIAGNOSIS", "CHIEFCOMPLAINT",
                 "ATNDGPHYSNAME", "NURSE", "NAMEREFHCI", "TRANSREASON", "DISPOSITIONID", "ROOMNAME", "PHICIDNO",
                 "PHICPATIDNO", "PHICCLASSID", "PHICCLASSID2", "CANCELLED", "CF4POSTED", "CF4POSTEDBY",
                 "CF4POSTEDDATETIME"}),
      m_roomRecords(db, QStringLiteral("HIS_ROOMRECORD"), {"HOSPITALRECORDID", "ROOMLISTID"}),
      m_feeRecords(db, QStringLiteral("HIS_PFRECORD"), {"PHYSICIANSLISTID", "DRNAME", "JOBTITLEID", "HOSPITALRECORDID"})
{
    // Twelve nurse names, male when i is 0, 4 or 8, formatted as first name, middle initial, last
    // name and ", RN".
    for (int i = 0; i < 12; ++i) {
        const PersonName nurse = randomPersonName(m_random, i % 4 == 0 ? Sex::Male : Sex::Female);
        m_nurses.append(QStringLiteral("%1 %2 %3, RN").arg(nurse.first, middleInitial(nurse.middle), nurse.last));
    }
}

Admission AdmissionWriter::write(const AdmissionPlan &plan)
{
    Admission admission;
    admission.condition = plan.condition;
    admission.admitted = plan.admitted;
    admission.discharged = plan.discharged;
    // One admission in 100 is cancelled; a cancelled one never gets a clinical summary.
    admission.cancelled = m_random.chance(1);
    admission.illnessDays = m_random.between(1, 5);
    // choosePatient must run first: it sets the ward that choosePhysicians, chooseRooms and the
    // referral draw read.
    choosePatient(admission, plan);
    choosePhysicians(admission);
    // Only discharged admissions get a disposition; in-ward ones keep 0, which is written as NULL.
    if (!admission.inWard())
        admission.disposition = chooseDisposition(admission);
    if (!admission.cancelled)
        chooseSummary(admission);
    const QList<const Room *> rooms = chooseRooms(admission);

    // Newborns are never referred; otherwise about 8 in 100.
    const bool referred = m_random.chance(8) && admission.ward != Ward::Nursery;
    if (referred)
        admission.referredFrom = randomReferringFacility(m_random);
    // 88 in 100 patients are members; a member's patient number is their own when under 21 or in
    // 40 of 100 adults, otherwise it repeats the member number.
    const bool member = m_random.chance(88);
    const QString memberNumber = member ? insurerNumber() : QString();
    const QString patientNumber = member && (admission.age < 21 || m_random.chance(40)) ? insurerNumber() : memberNumber;
    QVariant secondCaseRate;
    // Medical patients aged 50 and over get a second case rate in 15 of 100 draws, I10 or E11.9,
    // skipped when it equals the principal code; both codes are in the catalogue the generator
    // builds.
    if (admission.age >= 50 && admission.ward == Ward::Medical && m_random.chance(15)) {
        const QString comorbidity = m_random.chance(60) ? QStringLiteral("I10") : QStringLiteral("E11.9");
        if (comorbidity != QLatin1String(admission.condition->icdCode))
            secondCaseRate = m_icd.caseRates.value(comorbidity);
    }
    const bool postedNow = admission.summary == SummaryState::Posted;
    const Condition &condition = *admission.condition;
    // Newborns are admitted as NB; others ER in 70 of 100 draws, else OPD.
    const QString admissionType = admission.ward == Ward::Nursery ? QStringLiteral("NB")
                                  : m_random.chance(70)           ? QStringLiteral("ER")
                                                                  : QStringLiteral("OPD");

    // The id is taken before the insert so the case number can embed it: the admission year modulo
    // 100 and the id in six digits, e.g. id 42 in a year ending 07 gives 07-000042.
    admission.id = m_records.nextId();
    admission.caseNumber = QStringLiteral("%1-%2")
                               .arg(admission.admitted.date().year() % 100, 2, 10, QLatin1Char('0'))
                               .arg(admission.id, 6, 10, QLatin1Char('0'));
    // Values follow the column order given to m_records; discharge time and final diagnosis stay
    // NULL in the ward, and poster and posting time are set only when the summary is posted now.
    m_records.insert({
        admission.caseNumber, admission.name.last, admission.name.first, admission.name.middle,
        orNull(admission.name.suffix), admission.sex == Sex::Male ? "MALE" : "FEMALE",
        wallClock(admission.birthDate), QString::number(admission.age), admission.age,
        admission.occupation, admission.address.street, admission.address.barangay, admission.address.city,
        admission.address.province, admission.address.zipCode, admission.admitted,
        admission.inWard() ? QVariant() : QVariant(admission.discharged), admissionType,
        QString::fromUtf8(condition.admitting),
        admission.inWard() ? QVariant() : QVariant(QString::fromUtf8(condition.finalDiagnosis)),
        QString::fromUtf8(condition.chiefComplaint), admission.attending->name, nurses(),
        orNull(admission.referredFrom), referred ? QVariant(m_random.pick(referralReasons)) : QVariant(),
        admission.disposition ? QVariant(admission.disposition) : QVariant(), rooms.first()->name,
        orNull(memberNumber), orNull(patientNumber), m_icd.caseRates.value(QString::fromUtf8(condition.icdCode)),
        secondCaseRate, yesNo(admission.cancelled), admission.postedFlag,
        postedNow ? QVariant(admission.poster->id) : QVariant(), postedNow ? QVariant(admission.posted) : QVariant(),
    });

    // One room record for each room, in the order chooseRooms returns them.
    for (const Room *room : rooms)
        m_roomRecords.insert({admission.id, room->id});
    // The attending gets its own job title even when it is a surgeon; other physicians get theirs
    // by department.
    for (const Physician *physician : admission.physicians) {
        const int jobTitle = physician == admission.attending ? JobTitle::Attending
                             : physician->department == Department::Anesthesia ? JobTitle::Anesthesiologist
                             : physician->department == Department::Surgery    ? JobTitle::Surgeon
                                                                               : JobTitle::CoManaging;
        m_feeRecords.insert({physician->id, physician->name, jobTitle, admission.id});
    }
    return admission;
}

void AdmissionWriter::choosePatient(Admission &admission, const AdmissionPlan &plan)
{
    const Condition &condition = *admission.condition;
    admission.sex = chooseSex(m_random, condition.sex);
    admission.age = m_random.between(condition.minAge, condition.maxAge);
    const QDate admittedOn = admission.admitted.date();
    // Newborns are born on the admission day, infants of age 0 are 30 to 330 days old, and others
    // subtract up to 364 extra days so the whole-year age still holds.
    if (condition.ward == Ward::Nursery)
        admission.birthDate = admittedOn;
    else if (admission.age == 0)
        admission.birthDate = admittedOn.addDays(-m_random.between(30, 330));
    else
        admission.birthDate = admittedOn.addYears(-admission.age).addDays(-m_random.between(0, 364));

    admission.name = randomPersonName(m_random, admission.sex);
    if (condition.ward == Ward::Nursery) {
        admission.name.first = admission.sex == Sex::Male ? QStringLiteral("BABY BOY") : QStringLiteral("BABY GIRL");
        admission.name.suffix.clear();
    }
    // A planned surname replaces the random one, also for newborns.
    if (!plan.surname.isEmpty())
        admission.name.last = plan.surname;
    admission.address = randomAddress(m_random);
    admission.occupation = randomOccupation(m_random, admission.sex, admission.age);
    // Medical-ward patients under 18 go to the pediatric ward instead.
    admission.ward = condition.ward == Ward::Medical && admission.age < 18 ? Ward::Pediatric : condition.ward;
}

void AdmissionWriter::choosePhysicians(Admission &admission)
{
    QList<const Physician *> candidates;
    switch (admission.ward) {
    case Ward::Pediatric:
    case Ward::Nursery:
        candidates = m_staff.activePhysicians(Department::Pediatrics);
        break;
    case Ward::Obstetric:
        candidates = m_staff.activePhysicians(Department::ObstetricsGynecology);
        break;
    case Ward::Surgical:
        candidates = m_staff.activePhysicians(Department::Surgery);
        break;
    default:
        // Any other ward draws from internal and family medicine together.
        candidates = m_staff.activePhysicians(Department::InternalMedicine)
                     + m_staff.activePhysicians(Department::FamilyMedicine);
        break;
    }
    admission.attending = m_random.pick(candidates);
    // Leaves physicians empty in 8 of 100 admissions; requestingPhysician then falls back to the
    // attending.
    if (m_random.chance(8))
        return; // no professional fee records yet

    admission.physicians.append(admission.attending);
    // Surgical conditions add an anesthesiologist after the attending.
    if (admission.condition->surgical)
        admission.physicians.append(m_random.pick(m_staff.activePhysicians(Department::Anesthesia)));
    // An internal medicine consultant is added in 30 of 100 draws only while fewer than three are
    // listed, and not when already present, so the list holds at most three.
    if (admission.physicians.size() < 3 && m_random.chance(30)) {
        const Physician *consultant = m_random.pick(m_staff.activePhysicians(Department::InternalMedicine));
        if (!admission.physicians.contains(consultant))
            admission.physicians.append(consultant);
    }
}

void AdmissionWriter::chooseSummary(Admission &admission)
{
    // Only m_summaryPercent of non-cancelled admissions get a summary; the rest stay None.
    if (!m_random.chance(m_summaryPercent))
        return;
    const User *attendingUser = m_staff.userOfPhysician(admission.attending->id);
    admission.author = attendingUser ? attendingUser : m_random.pick(m_staff.physicianUsers());
    // Created 1 to 20 hours after admission, but no later than ten minutes before now.
    admission.summaryCreated = qMin(admission.admitted.addSecs(m_random.between(1, 20) * 3600), m_now.addSecs(-600));

    // In-ward summaries are never posted; discharged ones are Posted for draws 0 to 69, Draft for
    // 70 to 94 and Opened for 95 to 99.
    if (admission.inWard()) {
        admission.summary = m_random.chance(75) ? SummaryState::Draft : SummaryState::Opened;
    } else {
        const int draw = m_random.between(0, 99);
        admission.summary = draw < 70 ? SummaryState::Posted : draw < 95 ? SummaryState::Draft : SummaryState::Opened;
    }
    // A poster is chosen for every posted summary and for 10 in 100 discharged drafts, which count
    // as posted once and unposted since.
    if (admission.summary != SummaryState::Opened && !admission.inWard()
        && (admission.summary == SummaryState::Posted || m_random.chance(10))) {
        admission.poster = attendingUser && attendingUser->canPost ? attendingUser : m_random.pick(m_staff.posters());
        // Posted 1 to 72 hours plus up to 3599 seconds after discharge; a time not before now
        // undoes the posting.
        admission.posted = admission.discharged.addSecs(m_random.between(1, 72) * 3600 + m_random.between(0, 3599));
        if (admission.posted >= m_now) {
            admission.summary = SummaryState::Draft; // discharged too recently to be posted yet
            admission.poster = nullptr;
            admission.posted = QDateTime();
        } else {
            admission.unposted = admission.summary == SummaryState::Draft;
        }
    }
    // A draft's flag is "N" once someone posted and unposted it or ticked and unticked "POST";
    // before that it is NULL, as on a row the window just opened.
    if (admission.summary == SummaryState::Posted)
        admission.postedFlag = QStringLiteral("Y");
    else if (admission.summary == SummaryState::Draft && (admission.unposted || m_random.chance(80)))
        admission.postedFlag = QStringLiteral("N");
}

// Newborns leave as well babies; others draw from weights summing to 100, so each weight is a
// percentage, e.g. Improved 55.
int AdmissionWriter::chooseDisposition(const Admission &admission)
{
    if (admission.ward == Ward::Nursery)
        return Disposition::WellBaby;
    static const QList<int> codes = {Disposition::Improved, Disposition::Discharge, Disposition::Hama,
                                     Disposition::Transferred, Disposition::Unimproved, Disposition::Expired,
                                     Disposition::Absconded, Disposition::Others};
    static const QList<int> weights = {55, 22, 6, 4, 4, 4, 2, 3};
    return codes.at(m_random.weighted(weights));
}

QList<const Room *> AdmissionWriter::chooseRooms(const Admission &admission)
{
    const QList<Room> &privateRooms = *m_rooms.constFind(Ward::Private);
    const QList<Room> &wardRooms = *m_rooms.constFind(admission.ward);
    QList<const Room *> rooms;
    // Obstetric stays take the ward's first room, then a private room in 25 of 100 draws or else
    // the ward's last room.
    if (admission.ward == Ward::Obstetric) {
        // Delivery room first, then the ward or a private room.
        rooms.append(&wardRooms.first());
        rooms.append(m_random.chance(25) ? &m_random.pick(privateRooms) : &wardRooms.last());
        return rooms;
    }
    // Medical patients start in the first intensive care room in 5 of 100 draws; others start in a
    // private room in 25 of 100, newborns never.
    if (admission.ward == Ward::Medical && m_random.chance(5))
        rooms.append(&m_rooms.constFind(Ward::Intensive)->first());
    else if (admission.ward != Ward::Nursery && m_random.chance(25))
        rooms.append(&m_random.pick(privateRooms));
    else
        rooms.append(&m_random.pick(wardRooms));
    // An ICU stay moves on to a ward room; otherwise non-newborns move to a private room in 20 of
    // 100 draws.
    if (rooms.first()->name == QLatin1String("ICU"))
        rooms.append(&m_random.pick(wardRooms));
    else if (admission.ward != Ward::Nursery && m_random.chance(20))
        rooms.append(&m_random.pick(privateRooms));
    // Drawing the same private room twice collapses to a single room record.
    if (rooms.size() == 2 && rooms.first() == rooms.last())
        rooms.removeLast();
    return rooms;
}

QString AdmissionWriter::nurses()
{
    const QString first = m_random.pick(m_nurses);
    const QString second = m_random.pick(m_nurses);
    // One nurse, or two joined by "; " in half the draws when the second differs from the first.
    return m_random.chance(50) && second != first ? first + QStringLiteral("; ") + second : first;
}

QString AdmissionWriter::insurerNumber()
{
    // Twelve digits as the insurer prints them: 2-9-1.
    return QStringLiteral("%1-%2%3-%4")
        .arg(m_random.between(1, 19), 2, 10, QLatin1Char('0'))
        .arg(m_random.between(0, 99999), 5, 10, QLatin1Char('0'))
        .arg(m_random.between(0, 9999), 4, 10, QLatin1Char('0'))
        .arg(m_random.between(0, 9));
}
