/*
 * Writes one admission's clinical summary, doctor's orders and medicine record into three tables.
 * The SummaryWriter constructor opens one TableWriter per table. write() then dispatches on the
 * summary state: nothing for None, a bare summary row for Opened, and otherwise the full summary
 * plus orders. For a posted summary the medicine record is always written, and for a draft half
 * the time. Every choice draws from the shared DemoRandom, so the order of calls and draws shapes
 * the generated data. Times that could fall after the present are clamped by notAfterNow.
 */
#include "Summaries.h"

#include "DemoRandom.h"
#include "WallClock.h"

#include <cmath>

namespace {

// Past medical history flags with the text each adds to PERTINENTMEDHISTORY, in the window's order.
const QList<std::pair<QString, QString>> pastHistoryTexts = {
    {"PMH_ASTHMA", "ASTHMA"}, {"PMH_CANCERTUMOR", "CANCER/TUMORS"}, {"PMH_CHRONICCOUGH", "CHRONIC COUGH"},
    {"PMH_DIABETES", "DIABETES"}, {"PMH_ENDOCRINE", "ENDOCRINE DISORDERS"}, {"PMH_EYEPROBLEMS", "EYE PROBLEMS"},
    {"PMH_FAINTINGSPELLS", "FAINTING SPELLS"}, {"PMH_FREQHEADACHES", "FREQUENT HEADACHES"},
    {"PMH_HEARTPROBLEMS", "HEART PROBLEMS"}, {"PMH_HERNIA", "HERNIA"}, {"PMH_HIGHCHOLES", "HIGH CHOLESTEROL"},
    {"PMH_HIGHBLOOD", "HIGH BLOOD PRESSURE"}, {"PMH_JOINTPAINS", "JOINT PAINS"},
    {"PMH_KIDNEYPROBLEMS", "KIDNEY PROBLEMS"}, {"PMH_MALARIA", "MALARIA"}, {"PMH_MENTALDISORDER", "MENTAL DISORDERS"},
    {"PMH_NOSETHROAT", "NOSE/THROAT PROB."}, {"PMH_OPERATIONS", "OPERATIONS (PREV.)"},
    {"PMH_OTHERLUND", "OTHER LUND DISEASES"}, {"PMH_STOMACHPAINS", "STOMACH PAINS"},
    {"PMH_RHEUMATIC", "RHEUMATIC FEVER"}, {"PMH_SEXUALLYTRANS", "SEXUALLY TRANS. D."},
    {"PMH_TUBERCULOSIS", "TUBERCULOSIS"}, {"PMH_TYPHOIDFEVER", "TYPHOID FEVER"},
};

// Used both to build the summary column list and as the loop order in fillSigns. The list includes
// PAIN and PERTINENT_OTHERS, which get special handling there.
const QStringList signColumns = {
    "ALTEREDMENTALSENSORIUM", "ABDOMINALCRAMP", "ANOREXIA", "BLEEDINGGUMS", "BODYWEAKNESS", "BLURREDVISION",
    "CHESTPAIN", "CONSTIPATION", "COUGH", "DIARRHEA", "DIZZINESS", "DYSPHAGIA", "DYSPNEA", "DYSURIA", "EPISTAXIS",
    "FEVER", "FREQOFURINATION", "HEADACHE", "HEMATURIA", "HEMATEMESIS", "HEMOPTYSIS", "IRRITABILITY", "JAUNDICE",
    "LOWEREXTREMITYEDEMA", "MYALGIA", "ORTHOPNEA", "PALPITATIONS", "SEIZURES", "SKINRASHES", "STOOLBLOODY", "SWEATS",
    "URGENCYOFURINATION", "VOMITING", "WEIGHTLOSS", "PAIN", "PERTINENT_OTHERS",
};

// The examination systems: "essentially normal" flag, finding flags, others text.
struct ExamSystem {
    // Written as the inverse of whether any of this system's findings was set.
    QString normal;
    QStringList findings;
    QString others;
};

const QList<ExamSystem> examSystems = {
    {"GENAWAKE", {"GENALTEREDSENSORIUM"}, "GENALTEREDSENSORIUMTXT"},
    {"HEENTEN", {"HEENTPALE", "HEENTICTERIC", "HEENTSUNKENEB", "HEENABNORMALPR", "HEENCERVICALLYMP", "HEENDRYMUCUS",
                 "HEENSUNKENFON"}, "HEENOTH"},
    {"CHESTEN", {"CHESTASYM", "CHESTINTER", "CHESTWHEEZING", "CHESTRALES", "CHESTLUMPS", "CHESTDECREASEDBS"}, "CHESOTHERS"},
    {"CVSEN", {"CVSIRREG", "CVSPERI", "CVSDISPLACED", "CVSHEAVES", "CVSMURMUR", "CVSMUFFLED"}, "CVSOTHERS"},
    {"ABDEN", {"ABDRIGIDITY", "ABDMASS", "ABDLYMPANITIC", "ABDUTERINE", "ABDTENDER", "ABDHYPERACTIVE"}, "ABDOTHERS"},
    {"GUEN", {"GUDISCHARGE", "GUCERVICAL", "GUBLOOD"}, "GUOTHERS"},
    {"SKINEN", {"SKINPOOR", "SKINWEAK", "SKINMUSCLES", "SKINCYANOSIS", "SKINPALE", "SKINCOLD", "SKINEDEMA",
                "SKINCLUBBING", "SKINPETECHIAE"}, "SKINOTHERS"},
    {"NEUROEN", {"NEUROGAIT", "NEUROPOSITION", "NEUROSENSATION", "NEUROPOORMEMORY", "NEUROPOORMUSCLE",
                 "NEUROPOORCOORDINATION", "NEUROREFLEXES"}, "NEUROOTHERS"},
};

// Builds the summary table's columns: the fixed base columns, then past history flags, signs, and
// for each exam system its normal, others and finding columns.
QStringList summaryColumns()
{
    QStringList columns = {"HOSPITALRECORDID", "CREATEDBY", "CREATEDDATETIME", "UPDATEDBY", "UPDATEDDATETIME",
                           "CF4POSTED", "CF4POSTEDBY", "CF4POSTEDDATETIME", "UNPOSTREMARKS", "ZUDID", "ZUDNAME",
                           "RECORDHOLDERID", "RECORDHOLDERNAME", "RECORDHOLDERIP", "RECORDHOLDERTIME",
                           "HISTORYOFPRESENTILLNESS", "PMH_OTHERS", "PMH_OTHERSTEXT", "PERTINENTMEDHISTORY",
                           "OBAPPLICABLE", "GRAVIDITY", "PARITY", "FULLTERM", "PREMATURE", "ABORTION", "LIVING", "LMP",
                           "PAIN_SITE", "PERTINENT_OTHERS_STATE", "PAINOTH", "SYSTOLIC", "DIALOTIC", "SYSTOLICBP",
                           "DIASTOLICBP", "BPSTATUS", "VITALHR", "VITALRR", "VITALTEMP", "HEIGHT", "WEIGHT",
                           "AUTOSATURATION", "SKINDECMO", "OPD", "NB", "WB"};
    for (const auto &[column, text] : pastHistoryTexts)
        columns.append(column);
    columns += signColumns;
    for (const ExamSystem &system : examSystems)
        columns += QStringList{system.normal, system.others} + system.findings;
    return columns;
}

// The summary window's cleaning of generic names.
QString cleanedName(QString name)
{
    // Spaces around AND are added even when the ampersand is already spaced, so "A & B" becomes "A
    // AND  B".
    name.replace(QLatin1Char('&'), QLatin1String(" AND "));
    // Each quote or less-than sign becomes one space, so the name keeps its length.
    for (QChar c : {QLatin1Char('<'), QLatin1Char('"'), QLatin1Char('\'')})
        name.replace(c, QLatin1Char(' '));
    return name;
}

// Quantities of the medicine record are whole numbers, halves rounded to the even neighbour;
// nearbyint rounds so in the default rounding mode.
double recordQuantity(double quantity)
{
    // For example, 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0.
    return std::nearbyint(quantity);
}

QString routeAbbreviation(const QString &route)
{
    static const QMap<QString, QString> abbreviations = {
        {"ORAL", "PO"}, {"INTRAVENOUS", "IV"}, {"INTRAMUSCULAR", "IM"}, {"SUBCUTANEOUS", "SC"},
        {"INHALATION", "VIA NEBULIZATION"}, {"SUBLINGUAL", "SL"},
    };
    // A route missing from the map comes back unchanged.
    return abbreviations.value(route, route);
}

// Wards not listed, including the default case, read MEDICAL WARD in the admission order.
QString wardOfAdmission(const Admission &admission)
{
    switch (admission.ward) {
    case Ward::Pediatric:
        return QStringLiteral("PEDIA WARD");
    case Ward::Obstetric:
        return QStringLiteral("DELIVERY ROOM");
    case Ward::Surgical:
        return QStringLiteral("SURGICAL WARD");
    case Ward::Nursery:
        return QStringLiteral("NURSERY");
    default:
        return QStringLiteral("MEDICAL WARD");
    }
}

// Absconded yields an empty text, which writeOrders takes as no discharge order at all.
QString dischargeOrder(int disposition)
{
    switch (disposition) {
    case Disposition::Hama:
        return QStringLiteral("PATIENT REQUESTS TO GO HOME AGAINST MEDICAL ADVICE\nSECURE WAIVER");
    case Disposition::Transferred:
        return QStringLiteral("FOR TRANSFER TO A TERTIARY HOSPITAL FOR FURTHER MANAGEMENT\nSECURE REFERRAL FORM");
    case Disposition::Expired:
        return QStringLiteral("PATIENT EXPIRED, ATTENDING PHYSICIAN INFORMED\nSECURE DEATH CERTIFICATE");
    case Disposition::Absconded:
        return QString();
    default:
        return QStringLiteral("MAY GO HOME\nHOME MEDICATIONS AS PRESCRIBED\nFOLLOW UP AT OPD AFTER 1 WEEK");
    }
}

} // namespace

SummaryWriter::SummaryWriter(QSqlDatabase &db, DemoRandom &random, const Staff &staff, const Pharmacy &pharmacy,
                             const QDateTime &now)
    : m_random(random), m_staff(staff), m_pharmacy(pharmacy), m_now(now),
      m_summaries(db, QStringLiteral("HIS_PHICCF4"), summaryColumns()),
      m_orders(db, QStringLiteral("HIS_DOCTORSORDER"),
               {"HOSPITALRECNO", "CANCELLED", "CREATEDBY", "CREATEDDATETIME", "UPDATEDBY", "UPDATEDATETIME",
                "CANCELLEDBY", "CANCELLEDDATETIME", "ORDERTYPE", "ORDERVALIDATEBY", "ORDERVALIDATEDDATETIME",
                "DATEORDERED", "ORDERREQUESTEDBY", "VALIDATE", "STATUS", "EXCLUDE", "DOCTORSORDER"}),
      m_medicines(db, QStringLiteral("HIS_PHICDRUGS"),
                  {"HOSPID", "QTY", "DOSSAGE", "FREQUENCYID", "ROUTEID", "FREQNAME", "ROUTENAME", "COST", "UNIT",
                   "STRENGTH", "FORM", "PACKAGE", "DRUGCODE", "ISMANUAL", "CANCELLED", "CANCELLEDBY",
                   "CANCELLEDDATETIME", "GENERIC", "DRUGDESCRIPTION", "INVID", "DATEGENERATED", "GENERATEDBY"})
{
}

// Clamps to one minute before now. With now at 10:00, a moment of 10:30 becomes 09:59, while 09:00
// is kept.
QDateTime SummaryWriter::notAfterNow(const QDateTime &moment) const
{
    return qMin(moment, m_now.addSecs(-60));
}

void SummaryWriter::write(const Admission &admission, const QList<DispensedItem> &dispensed)
{
    if (admission.summary == SummaryState::None)
        return;
    writeSummary(admission);
    if (admission.summary == SummaryState::Opened)
        return;
    writeOrders(admission);
    // Drafts reach here only when the summary is neither None nor Opened. Such a draft gets a
    // medicine record half the time.
    if (admission.summary == SummaryState::Posted || m_random.chance(50))
        writeMedicineRecord(admission, dispensed);
}

void SummaryWriter::writeSummary(const Admission &admission)
{
    TableWriter::Row row = m_summaries.row();
    // The record id is stored as a double.
    row.set("HOSPITALRECORDID", double(admission.id))
        .set("CREATEDBY", admission.author->id)
        .set("CREATEDDATETIME", admission.summaryCreated)
        .set("OBAPPLICABLE", "Y"); // a new summary starts so
    // An opened summary keeps only its creation fields and OBAPPLICABLE.
    if (admission.summary == SummaryState::Opened) {
        m_summaries.insert(row);
        return;
    }

    const bool posted = admission.summary == SummaryState::Posted;
    // A posted summary was last updated 2 to 30 minutes before posting. A draft was last updated 1
    // to 48 hours after creation, clamped to before now.
    const QDateTime updated = posted ? admission.posted.addSecs(-m_random.between(2, 30) * 60)
                                     : notAfterNow(admission.summaryCreated.addSecs(m_random.between(1, 48) * 3600));
    // qMax keeps the update from preceding creation. For example, if posting came 5 minutes after
    // creation and 20 minutes are subtracted, the update time becomes the creation time.
    row.set("UPDATEDBY", admission.author->id).set("UPDATEDDATETIME", qMax(updated, admission.summaryCreated));
    if (posted || m_random.chance(50))
        row.set("ZUDID", admission.author->id).set("ZUDNAME", admission.author->name);
    if (admission.poster) { // posted, or posted once and unposted since
        row.set("CF4POSTEDBY", admission.poster->id).set("CF4POSTEDDATETIME", admission.posted);
    }
    row.set("CF4POSTED", admission.postedFlag);
    if (admission.unposted) {
        row.set("UNPOSTREMARKS", m_random.pick(QStringList{"FOR CORRECTION OF MEDICINE RECORD",
                                                           "WRONG FINAL DIAGNOSIS ENCODED", "INCOMPLETE DOCTORS ORDERS"}));
    }
    // About 4 percent of in-ward drafts get a record holder. Its time is 5 to 120 minutes ago, but
    // never before creation.
    if (!posted && admission.inWard() && m_random.chance(4)) {
        // Open on a ward workstation right now.
        row.set("RECORDHOLDERID", admission.author->id)
            .set("RECORDHOLDERNAME", admission.author->name)
            .set("RECORDHOLDERIP", QStringLiteral("192.168.10.%1").arg(m_random.between(20, 80)))
            .set("RECORDHOLDERTIME", qMax(m_now.addSecs(-m_random.between(5, 120) * 60), admission.summaryCreated));
    }

    // A posted summary is complete; a draft has what its author got to so far.
    const bool complete = posted || m_random.chance(40);
    // A complete summary fills all four sections without drawing. Each part of a draft is drawn
    // independently, at 80, 70, 60 and 50 percent, so a draft can have later sections without
    // earlier ones.
    if (complete || m_random.chance(80))
        fillHistory(row, admission);
    if (complete || m_random.chance(70))
        fillSigns(row, admission);
    if (complete || m_random.chance(60))
        fillVitalSigns(row, admission);
    if (complete || m_random.chance(50))
        fillExamination(row, admission);
    // Set on every summary that gets past the Opened case.
    row.set("OPD", "N").set("NB", "N").set("WB", "N");
    m_summaries.insert(row);
}

void SummaryWriter::fillHistory(TableWriter::Row &row, const Admission &admission)
{
    const Condition &condition = *admission.condition;
    // The condition's history text gets the number of illness days in its placeholder.
    row.set("HISTORYOFPRESENTILLNESS", QString::fromUtf8(condition.history).arg(admission.illnessDays));

    // Ticks can repeat a flag the condition already has. The contains() check below makes
    // duplicates harmless.
    QStringList ticked = condition.pastHistory;
    if (admission.age >= 45 && m_random.chance(30))
        ticked.append(QStringLiteral("PMH_HIGHBLOOD"));
    if (admission.age >= 45 && m_random.chance(15))
        ticked.append(QStringLiteral("PMH_DIABETES"));
    if (admission.age >= 30 && m_random.chance(5))
        ticked.append(QStringLiteral("PMH_OPERATIONS"));
    if (m_random.chance(4))
        ticked.append(QStringLiteral("PMH_ASTHMA"));

    // Built as the window builds it: each ticked condition followed by "; ", then the others text.
    QString history;
    // Text follows the table's order, not the ticking order. Ticking diabetes and asthma gives
    // "ASTHMA; DIABETES; ".
    for (const auto &[column, text] : pastHistoryTexts) {
        const bool on = ticked.contains(column);
        row.set(column, yesNo(on));
        if (on)
            history += text + QStringLiteral("; ");
    }
    // With nothing ticked, others is forced on, so the history text is never empty. For example,
    // it becomes "NONE". With ticks, 5 percent append a remark after the final "; ".
    const bool others = history.isEmpty() || m_random.chance(5);
    row.set("PMH_OTHERS", yesNo(others));
    if (others) {
        const QString text = history.isEmpty() ? m_random.pick(QStringList{"UNREMARKABLE", "NO KNOWN ILLNESS", "NONE"})
                                                : m_random.pick(QStringList{"G6PD DEFICIENCY", "ALLERGY TO PENICILLIN"});
        row.set("PMH_OTHERSTEXT", text);
        history += text;
    }
    row.set("PERTINENTMEDHISTORY", history);

    if (admission.ward == Ward::Obstetric) {
        const int pregnancies = m_random.between(1, 5);
        // A loss is possible only with three or more pregnancies.
        const int losses = pregnancies > 2 && m_random.chance(20) ? 1 : 0;
        // Example: 4 pregnancies with 1 loss gives 3 births, which is G4, parity 2, full term 2,
        // abortion 1 and living 2.
        const int births = pregnancies - losses; // this delivery included
        // Replaces the "Y" that writeSummary set for every new summary.
        row.set("OBAPPLICABLE", "N")
            .set("GRAVIDITY", QString::number(pregnancies))
            .set("PARITY", QString::number(births - 1))
            .set("FULLTERM", QString::number(births - 1))
            .set("PREMATURE", "0")
            .set("ABORTION", QString::number(losses))
            .set("LIVING", QString::number(births - 1))
            .set("LMP", wallClock(admission.admitted.date().addDays(-m_random.between(266, 287))));
    }
}

void SummaryWriter::fillSigns(TableWriter::Row &row, const Admission &admission)
{
    const Condition &condition = *admission.condition;
    const QString painSite = QString::fromUtf8(condition.painSite);
    // PAIN is also ticked whenever the condition has a pain site, even if PAIN is not among its
    // signs.
    for (const QString &column : signColumns)
        row.set(column, yesNo(condition.signs.contains(column) || (column == QLatin1String("PAIN") && !painSite.isEmpty())));
    if (!painSite.isEmpty())
        row.set("PAIN_SITE", painSite).set("PAINOTH", painSite);
    if (condition.signs.contains(QStringLiteral("PERTINENT_OTHERS")))
        row.set("PERTINENT_OTHERS_STATE", "NO SIGNS OF DISTRESS");
}

void SummaryWriter::fillVitalSigns(TableWriter::Row &row, const Admission &admission)
{
    const VitalSigns profile = admission.condition->vitals;
    const int age = admission.age;
    // Every infant also counts as a child, so the child ranges apply first and the infant
    // overrides come after.
    const bool infant = age < 3;
    const bool child = age < 13;

    // Baseline pressure is 110 to 130 systolic in steps of 10, over 70 or 80 diastolic.
    int systolic = m_random.between(11, 13) * 10;
    int diastolic = m_random.between(7, 8) * 10;
    int heartRate = child ? m_random.between(90, 120) : m_random.between(70, 95);
    int respiratoryRate = child ? m_random.between(20, 28) : m_random.between(16, 20);
    double temperature = m_random.oneDecimal(36.4, 37.2);
    double saturation = m_random.between(96, 99);
    switch (profile) {
    case VitalSigns::Febrile:
        heartRate += 15;
        temperature = m_random.oneDecimal(38.0, 39.6);
        break;
    case VitalSigns::Hypertensive:
        systolic = m_random.between(16, 21) * 10;
        // Rounds down to a multiple of 5, so a draw of 103 gives 100.
        diastolic = m_random.between(95, 120) / 5 * 5;
        break;
    case VitalSigns::Respiratory:
        heartRate += 15;
        respiratoryRate += child ? 12 : 8;
        temperature = m_random.oneDecimal(37.4, 38.8);
        saturation = m_random.between(89, 94);
        break;
    case VitalSigns::Dehydrated:
        systolic = m_random.between(9, 11) * 10;
        diastolic = m_random.between(6, 7) * 10;
        heartRate += 25;
        break;
    case VitalSigns::Normal:
        break;
    }
    // The infant rate replaces any profile bump to the heart rate. The respiratory rate still adds
    // 15, so an infant with the respiratory profile gets 20 to 28 plus 12 plus 15, which is 47 to
    // 55.
    if (infant) {
        heartRate = m_random.between(120, 155);
        respiratoryRate += 15;
    }

    double height = 0;
    double weight = 0;
    // The nursery range takes precedence over age.
    if (admission.ward == Ward::Nursery) {
        height = m_random.oneDecimal(47, 53);
        weight = m_random.oneDecimal(2.6, 3.8);
    } else if (age == 0) {
        height = m_random.oneDecimal(55, 75);
        weight = m_random.oneDecimal(4, 9);
    } else if (child) {
        // Example at age 5: height 105 to 115 and weight 18 to 27.
        height = m_random.oneDecimal(75 + 6 * age, 85 + 6 * age);
        weight = m_random.oneDecimal(8 + 2 * age, 12 + 3 * age);
    } else if (admission.sex == Sex::Male) {
        height = m_random.oneDecimal(158, 178);
        weight = m_random.oneDecimal(52, 88);
    } else {
        height = m_random.oneDecimal(147, 165);
        weight = m_random.oneDecimal(44, 78);
    }

    // Small children get no cuff pressure: the window stores status "N/A" with both values 1.
    const QString systolicText = infant ? QStringLiteral("1") : QString::number(systolic);
    const QString diastolicText = infant ? QStringLiteral("1") : QString::number(diastolic);
    // Adults and older children get status "W".
    row.set("BPSTATUS", infant ? "N" : "W")
        .set("SYSTOLIC", systolicText)
        .set("DIALOTIC", diastolicText)
        .set("SYSTOLICBP", systolicText)
        .set("DIASTOLICBP", diastolicText)
        .set("VITALHR", QString::number(heartRate))
        .set("VITALRR", QString::number(respiratoryRate))
        .set("VITALTEMP", QString::number(temperature, 'f', 1))
        .set("HEIGHT", height)
        .set("WEIGHT", weight)
        .set("AUTOSATURATION", saturation);
}

void SummaryWriter::fillExamination(TableWriter::Row &row, const Admission &admission)
{
    const Condition &condition = *admission.condition;
    // The altered sensorium sign also ticks the general finding, even when the condition's
    // findings lack it.
    const bool altered = condition.signs.contains(QStringLiteral("ALTEREDMENTALSENSORIUM"));
    for (const ExamSystem &system : examSystems) {
        bool abnormal = false;
        for (const QString &finding : system.findings) {
            const bool found = condition.findings.contains(finding)
                               || (finding == QLatin1String("GENALTEREDSENSORIUM") && altered);
            row.set(finding, yesNo(found));
            abnormal = abnormal || found;
        }
        // The normal flag is yes only when none of the system's findings was set.
        row.set(system.normal, yesNo(!abnormal));
    }
    if (altered)
        row.set("GENALTEREDSENSORIUMTXT", "DROWSY BUT AROUSABLE");
    // Mirrors the SKINMUSCLES finding.
    row.set("SKINDECMO", yesNo(condition.findings.contains(QStringLiteral("SKINMUSCLES"))));
}

void SummaryWriter::writeOrders(const Admission &admission)
{
    const Condition &condition = *admission.condition;
    const bool posted = admission.summary == SummaryState::Posted;
    const QDateTime end = admission.end(m_now);

    QList<std::pair<QDateTime, QString>> orders;
    // The first four orders start 15 to 60 minutes after admission and are spaced one minute
    // apart.
    QDateTime at = admission.admitted.addSecs(m_random.between(15, 60) * 60);
    orders.append({at, QStringLiteral("ADMIT TO %1 UNDER DR. %2\nSECURE CONSENT FOR ADMISSION AND MANAGEMENT\n"
                                      "VITAL SIGNS EVERY 4 HOURS, RECORD INTAKE AND OUTPUT")
                           .arg(wardOfAdmission(admission), admission.attending->surname)});
    orders.append({at.addSecs(60), QStringLiteral("DIET: %1").arg(QString::fromUtf8(condition.diet))});
    orders.append({at.addSecs(120), QStringLiteral("LABS: %1").arg(QString::fromUtf8(condition.labs))});
    QStringList medicines;
    for (const Dose &dose : condition.doses) {
        // The test reads the first character, so a dose whose frequency string is empty is
        // skipped.
        if (!*dose.frequency)
            continue; // supplies
        const PharmacyItem &item = m_pharmacy.item(QString::fromUtf8(dose.item));
        // Uses the library's generic name when the item has a library entry, otherwise its
        // description.
        const QString name = item.library ? item.library->generic : item.description;
        medicines.append(QStringLiteral("%1 %2 %3 %4").arg(name, QString::fromUtf8(dose.dosage),
                                                           routeAbbreviation(item.route), QString::fromUtf8(dose.frequency)));
    }
    // Appended even when no dose qualified, in which case the order text is empty.
    orders.append({at.addSecs(180), medicines.join(QLatin1Char('\n'))});

    // Counts calendar days. For example, an admission on Monday ending Thursday gives 3, so days 1
    // and 2 get the first two course orders if the condition has them.
    const qint64 stayDays = admission.admitted.date().daysTo(end.date());
    for (qint64 day = 1; day < stayDays && day <= condition.courseOrders.size(); ++day) {
        const QDateTime rounds = wallClock(admission.admitted.date().addDays(day),
                                           QTime(m_random.between(7, 10), m_random.between(0, 59)));
        // Rounds that fall at or after the end of the stay are dropped.
        if (rounds < end)
            orders.append({rounds, condition.courseOrders.at(day - 1)});
    }
    // The discharge order comes 1 to 3 hours before discharge, but never earlier than 4 minutes
    // after the first order. That keeps it after the medicine order.
    if (!admission.inWard()) {
        const QString text = dischargeOrder(admission.disposition);
        if (!text.isEmpty())
            orders.append({qMax(admission.discharged.addSecs(-m_random.between(60, 180) * 60), at.addSecs(240)), text});
    }

    const QList<const User *> wardStaff = m_staff.wardStaff();
    const QList<const User *> physicianUsers = m_staff.physicianUsers();
    // Orders are not sorted. The loop stops at the first order not before now, which also drops
    // any later entries in the list.
    for (qsizetype i = 0; i < orders.size(); ++i) {
        const auto &[ordered, text] = orders.at(i);
        if (ordered >= m_now)
            break;
        // About 30 percent are phone orders, created by a random ward staff user. The rest are
        // created by the summary's author.
        const bool phoneOrder = m_random.chance(30);
        const User *creator = phoneOrder ? m_random.pick(wardStaff) : admission.author;
        // A draft's latest orders, phone orders above all, may still wait for validation.
        const bool validated = posted || i + 2 < orders.size() || !m_random.chance(phoneOrder ? 60 : 25);
        // The attending's active user is preferred as validator, with a random physician user
        // otherwise. The validator is chosen even for orders left unvalidated.
        const User *validator = m_staff.userOfPhysician(admission.attending->id);
        if (!validator)
            validator = m_random.pick(physicianUsers);
        const bool cancelled = !posted && m_random.chance(2);
        const QDateTime created = notAfterNow(ordered.addSecs(m_random.between(2, 30) * 60));
        // Values go in the constructor's column order. UPDATEDBY and UPDATEDATETIME are left null.
        m_orders.insert({
            double(admission.id), yesNo(cancelled), creator->id, created, QVariant(), QVariant(),
            cancelled ? QVariant(admission.author->id) : QVariant(),
            cancelled ? QVariant(notAfterNow(created.addSecs(3600))) : QVariant(),
            phoneOrder ? "P" : "D", validated ? QVariant(validator->id) : QVariant(),
            validated ? QVariant(notAfterNow(ordered.addSecs(m_random.between(10, 240) * 60))) : QVariant(),
            ordered, admission.requestingPhysician(m_random)->id, yesNo(validated), "SAVED", "N", text,
        });
    }
}

void SummaryWriter::writeMedicineRecord(const Admission &admission, const QList<DispensedItem> &dispensed)
{
    const bool posted = admission.summary == SummaryState::Posted;
    // Dosage is cut to 30 characters. An empty frequency leaves FREQUENCYID and FREQNAME null. A
    // non-null generated time marks the line with ISMANUAL "N" and the author as GENERATEDBY. The
    // item must have a library entry.
    auto writeLine = [&](const PharmacyItem &item, double quantity, const QString &dosage, const QString &frequency,
                         double cost, const QVariant &generated, bool cancelled) {
        const LibraryEntry &library = *item.library;
        m_medicines.insert({
            double(admission.id), quantity, dosage.left(30),
            frequency.isEmpty() ? QVariant() : QVariant(m_pharmacy.frequencies.value(frequency)),
            item.routeId, frequency.isEmpty() ? QVariant() : QVariant(frequency), item.route, cost,
            library.unit.isEmpty() ? QVariant() : QVariant(library.unit), library.strength, library.form,
            library.package, library.drugCode, generated.isNull() ? QVariant() : QVariant("N"), yesNo(cancelled),
            cancelled ? QVariant(admission.author->id) : QVariant(),
            cancelled ? QVariant(notAfterNow(admission.summaryCreated.addSecs(7200))) : QVariant(),
            cleanedName(library.generic), library.drugDescription, item.id, generated,
            generated.isNull() ? QVariant() : QVariant(admission.author->id),
        });
    };

    for (const DispensedItem &line : dispensed) {
        // Each amount is rounded before subtracting. Sold 10.5 and returned 2.5 give 10 minus 2,
        // which is 8. A line returned in full is skipped.
        const double quantity = recordQuantity(line.sold) - recordQuantity(line.returned);
        if (quantity <= 0)
            continue;
        const LibraryEntry &library = *line.item->library;
        // Without a dosage from the dose, the text is built from the library's strength and form,
        // followed by "(s)".
        const QString dosage = line.dose && *line.dose->dosage ? QString::fromUtf8(line.dose->dosage)
                                                               : library.strength + QLatin1Char(' ') + library.form + QStringLiteral("(s)");
        // Drafts may still miss a frequency, which the window asks for before posting.
        const bool frequencyGiven = posted || m_random.chance(70);
        // A line with no dose has no frequency, even in a posted summary.
        const QString frequency = frequencyGiven && line.dose ? QString::fromUtf8(line.dose->frequency) : QString();
        // The cancelled copy is written before the active line.
        if (m_random.chance(5)) // a line deleted from the record and generated again
            writeLine(*line.item, quantity, dosage, frequency, line.price, QVariant(), true);
        writeLine(*line.item, quantity, dosage, frequency, line.price, QVariant(), false);
    }

    // Only posted summaries get a hand-added line, 8 percent of the time.
    if (posted && m_random.chance(8)) {
        // A maintenance medicine the patient brought, added by hand from the catalogue.
        static const QStringList ownMedicines = {"LOSARTAN 50MG TAB", "AMLODIPINE 5MG TAB", "METFORMIN 500MG TAB",
                                                 "FERROUS SULFATE + FOLIC ACID TAB"};
        const PharmacyItem &item = m_pharmacy.item(m_random.pick(ownMedicines));
        // Returning here ends the method. This is safe only because the hand-added line is the
        // last step.
        for (const DispensedItem &line : dispensed) {
            if (line.item->library->drugCode == item.library->drugCode)
                return; // the catalogue refuses a drug code already in the record
        }
        const QDateTime added = notAfterNow(admission.summaryCreated.addSecs(m_random.between(1, 24) * 3600));
        // The quantity is a whole number from 5 to 14. The catalogue time marks the line as
        // generated.
        writeLine(item, m_random.between(5, 14), QStringLiteral("1 TAB"), QStringLiteral("OD"), item.price, added, false);
    }
}
