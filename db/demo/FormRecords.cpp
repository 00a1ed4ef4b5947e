#include "FormRecords.h"

#include "DemoRandom.h"
#include "WallClock.h"

namespace {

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

QString patientName(const Admission &admission)
{
    return QStringLiteral("%1, %2 %3").arg(admission.name.last, admission.name.first, admission.name.middle);
}

} // namespace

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
      m_referralForms(db, QStringLiteral("HIS_REFFERALFORM"),
                      {"HOSPRECID", "RFDATE", "RFTIME", "RFHCI", "RFHCIPHICNO", "RFHCIADDRESS", "RFATNDNGPHYSICIAN",
                       "PIPATIENTNAME", "PIDOB", "PIAGE", "PIREFERRALREASON", "RHCIHCI", "CREATEDDATETIME", "CREATEDBY"}),
      m_diagnoses(db, QStringLiteral("HIS_ICDRECORD"),
                  {"HOSPITALRECORDID", "ICDID", "CODE", "DESCRIPTION", "CANCELLED", "CREATEDBY", "CREATEDDATETIME"})
{
}

void FormRecordWriter::write(const Admission &admission)
{
    if (admission.summary != SummaryState::Posted && admission.summary != SummaryState::Draft)
        return;
    const QDateTime saved = qMin(admission.summaryCreated.addSecs(m_random.between(2, 30) * 3600), m_now.addSecs(-60));
    if (admission.summary == SummaryState::Posted && m_random.chance(20))
        writeDischargeSummary(admission, saved);
    if (admission.summary == SummaryState::Posted && m_random.chance(10))
        writeMedicalAbstract(admission, saved);
    if (admission.ward == Ward::Obstetric && !admission.inWard())
        writeCf3(admission, saved);
    if (admission.disposition == Disposition::Transferred)
        writeReferral(admission, saved);
}

void FormRecordWriter::writeDischargeSummary(const Admission &admission, const QDateTime &saved)
{
    const Condition &condition = *admission.condition;
    m_dischargeSummaries.insert({admission.id,
                                 QStringLiteral("%1: RESULTS REVIEWED, SEE CHART").arg(QString::fromUtf8(condition.labs)),
                                 condition.courseOrders.join(QLatin1Char('\n')),
                                 QString::fromUtf8(condition.history).arg(admission.illnessDays), admission.author->id,
                                 saved});
}

void FormRecordWriter::writeMedicalAbstract(const Admission &admission, const QDateTime &saved)
{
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
    const QDate lastPeriod = admitted.addDays(-m_random.between(266, 287));
    const QDateTime delivered = admission.admitted.addSecs(m_random.between(1, 10) * 3600);
    const bool caesarean = admission.condition->surgical;
    m_cf3.insert({admission.id, admission.author->id, saved, wallClock(lastPeriod.addDays(70)),
                  "Y", "Y", wallClock(lastPeriod), QString::number(m_random.between(11, 15)),
                  QString::number(m_random.between(1, 4)), QString::number(m_random.between(0, 3)), "Y",
                  wallClock(lastPeriod.addDays(280)), wallClock(delivered.date()),
                  delivered.time(), caesarean ? "LOW SEGMENT CAESAREAN SECTION" : "NORMAL SPONTANEOUS DELIVERY",
                  "CEPHALIC", "LIVE BIRTH", m_random.chance(50) ? "MALE" : "FEMALE",
                  QString::number(m_random.between(2600, 3800)), QStringLiteral("8, 9"), "Y", "Y",
                  yesNo(m_random.chance(60))});
}

void FormRecordWriter::writeReferral(const Admission &admission, const QDateTime &saved)
{
    const QDateTime referred = admission.discharged.addSecs(-m_random.between(30, 90) * 60);
    m_referralForms.insert({admission.id, wallClock(referred.date()), referred.time(), m_hospital.name,
                            m_hospital.accreditationNumber, m_hospital.address, admission.attending->name,
                            patientName(admission), wallClock(admission.birthDate), admission.age,
                            QStringLiteral("FOR FURTHER MANAGEMENT, NEEDS SUBSPECIALTY CARE"),
                            QStringLiteral("REGIONAL MEDICAL CENTER, DAVAO CITY"), saved, admission.author->id});

    const QString code = QString::fromUtf8(admission.condition->icdCode);
    QStringList codes = {code};
    if (admission.age >= 40 && code != QLatin1String("I10"))
        codes.append(QStringLiteral("I10"));
    for (const QString &diagnosis : codes) {
        m_diagnoses.insert({float(admission.id), m_icd.codeIds.value(diagnosis), diagnosis,
                            m_icd.descriptions.value(diagnosis), "N", admission.author->id, saved});
    }
}
