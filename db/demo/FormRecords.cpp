/*
 * Fills the further form tables for one admission at a time. write() picks the forms from the
 * admission's summary state, ward, inWard() and disposition, and fixes one save time that every
 * form row of that admission shares. Each form method builds one row whose values line up,
 * position by position, with the column list the constructor gave that table's TableWriter.
 * Because of this, a column added there needs a value at the same place in the matching insert.
 * Transfers also get ICD diagnosis rows, whose ids and descriptions are looked up in the catalogue
 * maps.
 */
#include "FormRecords.h"

#include "DemoRandom.h"
#include "WallClock.h"

namespace {

// Builds one "item dosage frequency" line per dose and joins the lines with newlines. A dose whose
// frequency string is empty is left out entirely.
QString medicationText(const Condition &condition)
{
    QStringList lines;
    for (const Dose &dose : condition.doses) {
        if (*dose.frequency)
            lines.append(QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(dose.item), QString::fromUtf8(dose.dosage),
                                                          QString::fromUtf8(dose.frequency)));
    }
    return lines.join(QLatin1Char('\n'));
}

// Formats the name as "LAST, FIRST MIDDLE" for the patient-name columns of both referral tables.
QString patientName(const Admission &admission)
{
    return QStringLiteral("%1, %2 %3").arg(admission.name.last, admission.name.first, admission.name.middle);
}

} // namespace

// Binds one TableWriter per form table with its column list, and every insert below supplies its
// values in that column order. The random source, hospital and catalogue are held by reference and
// must outlive the writer, while now is copied into m_now.
FormRecordWriter::FormRecordWriter(QSqlDatabase &db, DemoRandom &random, const Hospital &hospital,
                                   const IcdCatalogue &icd, const QDateTime &now)
    : m_random(random), m_hospital(hospital), m_icd(icd), m_now(now),
      m_dischargeSummaries(db, QStringLiteral("HIS_PHICDISCHARGESUMMARY"),
                           {"HOSPRECID", "PERTINENTLABFINDINGS", "COURSEINTHEWARD", "BRIEFCLINICALHISTORY",
                            "CREATEDBYID", "CREATEDDATETIME"}),
      m_medicalAbstracts(db, QStringLiteral("HIS_PHICMEDABSTRACT"),
                         {"HOSPRECID", "PHYSICALASSESSMENT", "IMPRESSION", "MEDICATION", "PATPROCEDURE",
                          "FINALDIAGNOSIS", "RECOMMENDATION", "BRIEFHISTORY", "CREATEDBYID", "CREATEDDATETIME"}),
      m_cf3(db, QStringLiteral("HIS_PHICCF3"),
            {"HOSPRECID", "CREATEDBY", "CREATEDDATETIME", "IPC", "CLIN_A", "CLIN_B", "CLIN_C_LMP", "CLIN_C_AOM",
             "CLIN_GRAVIDA", "CLIN_PARITY", "DEVORIENTATION", "EXPDATEOFDEL", "DELIVERYDATE", "DELIVERYTIME",
             "MANNEROFDELIVERY", "PRESENTATION", "FETALOUTCOME", "SEX", "BIRTHWEIGHT", "APGARSCORE",
             "PERINEALWOUNDCARE_DONE", "BREASTFEEDING_DONE", "FAMPLANNING_DONE"}),
      m_obHistories(db, QStringLiteral("HIS_PHICOB"),
                    {"HOSPRECID", "LMP", "EDC", "AOG", "GRAVIDA", "PARAGRAVIDA", "FULLTERM", "PREMATURE", "ABORTION",
                     "LIVING", "HISTORYOFPRESENTILLNESS", "PRENATALHISTORY", "BP", "HR", "RR", "TEMP", "PATWEIGHT",
                     "HEENT", "CHEST", "CVS", "ABDOMEN", "GENITOURINARY", "EXTRMITIES", "SKIN", "CREATEDBYID",
                     "CREATEDDATETIME"}),
      m_clinicalRecords(db, QStringLiteral("HIS_PHICPCR"),
                        {"HOSPRECID", "PASTMEDHISTORY", "FAMHISTORY", "NUTSTATUS", "IMMUNIZATIONS", "CHIEFCOMP", "NOI",
                         "BP", "HR", "RR", "TEMP", "WT", "HT", "AUTOSATURATION", "CREATEDBY", "CREATEDDATETIME"}),
      m_referralForms(db, QStringLiteral("HIS_REFFERALFORM"),
                      {"HOSPRECID", "RFDATE", "RFTIME", "RFHCI", "RFHCIPHICNO", "RFHCIADDRESS", "RFATNDNGPHYSICIAN",
                       "PIPATIENTNAME", "PIDOB", "PIAGE", "PIREFERRALREASON", "RHCIHCI", "CREATEDDATETIME", "CREATEDBY"}),
      m_referralLetters(db, QStringLiteral("HIS_REFFERALLETTER"),
                        {"HOSPRECID", "REFFEREDTO", "REFFEREDDATE", "REFFEREDTIME", "REFFEREDADDRESS", "PATIENTNAME",
                         "HOSPNO", "ADDRESS", "OCCUPATION", "AGE", "SEX", "HISTORYOFPRESENTILLNESS", "COURSEINTHEWARD",
                         "MEDICATIONGIVEN", "FINALDIAGNOSIS", "PLANS", "REASONFORREFFERAL", "MEDICALDIRECTOR",
                         "REFFEREDBY", "CREATEDDATETIME", "CREATEDBY"}),
      m_diagnoses(db, QStringLiteral("HIS_ICDRECORD"),
                  {"HOSPITALRECORDID", "ICDID", "CODE", "DESCRIPTION", "CANCELLED", "CREATEDBY", "CREATEDDATETIME"})
{
}

void FormRecordWriter::write(const Admission &admission)
{
    // Admissions whose summary is neither posted nor draft get none of these forms, including the
    // CF3, OB history and referral rows further down.
    if (admission.summary != SummaryState::Posted && admission.summary != SummaryState::Draft)
        return;
    // The save time falls 2 to 30 whole hours after the summary was created, capped at one minute
    // before now. A summary created at 10:00 with a draw of 5 is saved at 15:00, but if now is
    // 14:00 it becomes 13:59.
    const QDateTime saved = qMin(admission.summaryCreated.addSecs(m_random.between(2, 30) * 3600), m_now.addSecs(-60));
    // Only posted summaries get the discharge summary, medical abstract and clinical record. Each
    // has its own independent chance, so an admission may get any mix of the three or none.
    if (admission.summary == SummaryState::Posted && m_random.chance(20))
        writeDischargeSummary(admission, saved);
    if (admission.summary == SummaryState::Posted && m_random.chance(10))
        writeMedicalAbstract(admission, saved);
    if (admission.summary == SummaryState::Posted && m_random.chance(15))
        writeClinicalRecord(admission, saved);
    // Obstetric admissions for which inWard() is false get both the CF3 and the OB history
    // together, whether the summary is posted or draft.
    if (admission.ward == Ward::Obstetric && !admission.inWard()) {
        writeCf3(admission, saved);
        writeObHistory(admission, saved);
    }
    // A transfer writes the referral form, the referral letter and the diagnosis rows in one call.
    if (admission.disposition == Disposition::Transferred)
        writeReferral(admission, saved);
}

void FormRecordWriter::writeDischargeSummary(const Admission &admission, const QDateTime &saved)
{
    // The admission must carry a condition and an author, since both are dereferenced here. The
    // history text is used as a format whose %1 receives illnessDays, and each course order
    // becomes one line.
    const Condition &condition = *admission.condition;
    m_dischargeSummaries.insert({admission.id,
                                 QStringLiteral("%1: RESULTS REVIEWED, SEE CHART").arg(QString::fromUtf8(condition.labs)),
                                 condition.courseOrders.join(QLatin1Char('\n')),
                                 QString::fromUtf8(condition.history).arg(admission.illnessDays), admission.author->id,
                                 saved});
}

void FormRecordWriter::writeMedicalAbstract(const Admission &admission, const QDateTime &saved)
{
    // Physical assessment and recommendation are fixed texts. The procedure column only tells
    // whether the condition is surgical, and the medication column comes from medicationText().
    const Condition &condition = *admission.condition;
    m_medicalAbstracts.insert({admission.id, QStringLiteral("CONSCIOUS, COHERENT, NOT IN CARDIORESPIRATORY DISTRESS"),
                               QString::fromUtf8(condition.admitting), medicationText(condition),
                               condition.surgical ? QStringLiteral("SURGERY DONE, SEE OPERATIVE RECORD") : QStringLiteral("NONE"),
                               QString::fromUtf8(condition.finalDiagnosis),
                               QStringLiteral("CONTINUE HOME MEDICATIONS, FOLLOW UP AFTER 1 WEEK"),
                               QString::fromUtf8(condition.history).arg(admission.illnessDays), admission.author->id,
                               saved});
}

void FormRecordWriter::writeCf3(const Admission &admission, const QDateTime &saved)
{
    const QDate admitted = admission.admitted.date();
    // The last period is put 266 to 287 days before the admission date, so the expected delivery
    // (280 days after it) lands between 7 days before and 14 days after admission. A draw of 280
    // puts it on the admission day itself.
    const QDate lastPeriod = admitted.addDays(-m_random.between(266, 287));
    // Delivery is 1 to 10 whole hours after admission; its date and its time go to separate
    // columns.
    const QDateTime delivered = admission.admitted.addSecs(m_random.between(1, 10) * 3600);
    // A surgical condition is recorded as a caesarean section, and any other as a normal
    // spontaneous delivery.
    const bool caesarean = admission.condition->surgical;
    // Values follow the CF3 column order. IPC gets the date 70 days after the last period, and
    // gravida (1 to 4) and parity (0 to 3) are drawn separately.
    m_cf3.insert({admission.id, admission.author->id, saved, wallClock(lastPeriod.addDays(70)),
                  "Y", "Y", wallClock(lastPeriod), QString::number(m_random.between(11, 15)),
                  QString::number(m_random.between(1, 4)), QString::number(m_random.between(0, 3)), "Y",
                  wallClock(lastPeriod.addDays(280)), wallClock(delivered.date()),
                  delivered.time(), caesarean ? "LOW SEGMENT CAESAREAN SECTION" : "NORMAL SPONTANEOUS DELIVERY",
                  "CEPHALIC", "LIVE BIRTH", m_random.chance(50) ? "MALE" : "FEMALE",
                  QString::number(m_random.between(2600, 3800)), QStringLiteral("8, 9"), "Y", "Y",
                  yesNo(m_random.chance(60))});
}

void FormRecordWriter::writeObHistory(const Admission &admission, const QDateTime &saved)
{
    // This last period is drawn anew and is not shared with the CF3 row of the same admission.
    const QDate lastPeriod = admission.admitted.date().addDays(-m_random.between(266, 287));
    const int gravida = m_random.between(1, 5);
    // Para is always one less than gravida, and the full-term and living counts repeat it with no
    // premature births or abortions. Gravida 3 gives para 2, full term 2 and living 2.
    const int para = gravida - 1;
    const QString normal = QStringLiteral("ESSENTIALLY NORMAL");
    // The age of gestation is in whole weeks from the last period to the admission date, so the
    // 266 to 287 day draw yields 38 to 41 weeks. BP comes out as 100 to 130 over 70 to 90 in steps
    // of ten.
    m_obHistories.insert({admission.id, lastPeriod.toString(QStringLiteral("MM/dd/yyyy")),
                          lastPeriod.addDays(280).toString(QStringLiteral("MMMM d, yyyy")).toUpper(),
                          QStringLiteral("%1 WEEKS").arg(lastPeriod.daysTo(admission.admitted.date()) / 7),
                          QString::number(gravida), QString::number(para), QString::number(para), "0", "0",
                          QString::number(para), QString::fromUtf8(admission.condition->history).arg(admission.illnessDays),
                          QStringLiteral("REGULAR PRENATAL CHECK-UPS AT THE RURAL HEALTH UNIT"),
                          QStringLiteral("%1/%2").arg(m_random.between(10, 13) * 10).arg(m_random.between(7, 9) * 10),
                          QString::number(m_random.between(72, 96)), QString::number(m_random.between(16, 22)),
                          QStringLiteral("36.%1").arg(m_random.between(4, 9)), QString::number(m_random.between(52, 78)),
                          normal, normal, normal, QStringLiteral("GRAVID UTERUS, FUNDIC HEIGHT 34 CM"), normal, normal, normal,
                          admission.author->id, saved});
}

void FormRecordWriter::writeClinicalRecord(const Admission &admission, const QDateTime &saved)
{
    const Condition &condition = *admission.condition;
    // Immunizations read as complete only for patients under 13. Vitals are drawn in fixed ranges,
    // such as BP 100 to 140 over 60 to 90 in steps of ten and a temperature of 37.0 to 37.9.
    m_clinicalRecords.insert({double(admission.id), QStringLiteral("NO KNOWN ALLERGIES"),
                              m_random.chance(40) ? QStringLiteral("HYPERTENSION (FATHER), DIABETES (MOTHER)") : QStringLiteral("UNREMARKABLE"),
                              QStringLiteral("ADEQUATELY NOURISHED"),
                              admission.age < 13 ? QStringLiteral("COMPLETE FOR AGE") : QStringLiteral("NOT RECALLED"),
                              QString::fromUtf8(condition.chiefComplaint),
                              QString::fromUtf8(condition.history).arg(admission.illnessDays),
                              QStringLiteral("%1/%2").arg(m_random.between(10, 14) * 10).arg(m_random.between(6, 9) * 10),
                              QString::number(m_random.between(70, 110)), QString::number(m_random.between(16, 24)),
                              QStringLiteral("37.%1").arg(m_random.between(0, 9)), QString::number(m_random.between(40, 80)),
                              QString::number(m_random.between(150, 175)), QString::number(m_random.between(95, 99)),
                              admission.author->id, saved});
}

void FormRecordWriter::writeReferral(const Admission &admission, const QDateTime &saved)
{
    // The referral is timed 30 to 90 whole minutes before discharge, and both referral tables use
    // this moment. A discharge at 16:00 with a draw of 45 gives 15:15.
    const QDateTime referred = admission.discharged.addSecs(-m_random.between(30, 90) * 60);
    // The referring facility's name, accreditation number and address come from the hospital
    // record, while the receiving facility is a fixed text.
    m_referralForms.insert({admission.id, wallClock(referred.date()), referred.time(), m_hospital.name,
                            m_hospital.accreditationNumber, m_hospital.address, admission.attending->name,
                            patientName(admission), wallClock(admission.birthDate), admission.age,
                            QStringLiteral("FOR FURTHER MANAGEMENT, NEEDS SUBSPECIALTY CARE"),
                            QStringLiteral("REGIONAL MEDICAL CENTER, DAVAO CITY"), saved, admission.author->id});

    // The letter's hospital number takes the admission id as text, and its address joins barangay,
    // city and province. The medical director is the hospital's representative and the referring
    // physician is the attending.
    m_referralLetters.insert({admission.id, QStringLiteral("THE CHIEF OF HOSPITAL"), wallClock(referred.date()),
                              referred.time(), QStringLiteral("REGIONAL MEDICAL CENTER, DAVAO CITY"), patientName(admission),
                              QString::number(admission.id),
                              QStringLiteral("%1, %2, %3").arg(admission.address.barangay, admission.address.city, admission.address.province),
                              admission.occupation, admission.age, admission.sex == Sex::Male ? "MALE" : "FEMALE",
                              QString::fromUtf8(admission.condition->history).arg(admission.illnessDays),
                              admission.condition->courseOrders.join(QLatin1Char('\n')), medicationText(*admission.condition),
                              QString::fromUtf8(admission.condition->finalDiagnosis),
                              QStringLiteral("FOR SUBSPECIALTY EVALUATION AND MANAGEMENT"),
                              QStringLiteral("FOR FURTHER MANAGEMENT, NEEDS SUBSPECIALTY CARE"), m_hospital.representative,
                              admission.attending->name, saved, admission.author->id});

    // Diagnosis rows start with the condition's ICD code, and patients aged 40 or over also get
    // I10 unless that is already the code. A 52-year-old with J18.9 gets two rows; one with I10
    // gets a single row.
    const QString code = QString::fromUtf8(admission.condition->icdCode);
    QStringList codes = {code};
    if (admission.age >= 40 && code != QLatin1String("I10"))
        codes.append(QStringLiteral("I10"));
    // Each row takes its catalogue id and description from the IcdCatalogue maps by code and is
    // written with CANCELLED set to "N".
    for (const QString &diagnosis : codes) {
        m_diagnoses.insert({float(admission.id), m_icd.codeIds.value(diagnosis), diagnosis,
                            m_icd.descriptions.value(diagnosis), "N", admission.author->id, saved});
    }
}
