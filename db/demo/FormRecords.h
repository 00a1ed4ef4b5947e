#pragma once

#include "Admissions.h"
#include "Hospital.h"
#include "IcdCatalogue.h"
#include "TableWriter.h"

class DemoRandom;
class QSqlDatabase;

// A share of the further forms, so that each can be opened with content: discharge summaries,
// medical abstracts and clinical records of some posted summaries, the CF3 and the OB history of
// deliveries, and the referral form with its ICD diagnoses and the referral letter of patients
// transferred out.
class FormRecordWriter {
public:
    FormRecordWriter(QSqlDatabase &db, DemoRandom &random, const Hospital &hospital, const IcdCatalogue &icd,
                     const QDateTime &now);

    void write(const Admission &admission);

private:
    void writeDischargeSummary(const Admission &admission, const QDateTime &saved);
    void writeMedicalAbstract(const Admission &admission, const QDateTime &saved);
    void writeCf3(const Admission &admission, const QDateTime &saved);
    void writeObHistory(const Admission &admission, const QDateTime &saved);
    void writeClinicalRecord(const Admission &admission, const QDateTime &saved);
    void writeReferral(const Admission &admission, const QDateTime &saved);

    DemoRandom &m_random;
    const Hospital &m_hospital;
    const IcdCatalogue &m_icd;
    const QDateTime m_now;
    TableWriter m_dischargeSummaries;
    TableWriter m_medicalAbstracts;
    TableWriter m_cf3;
    TableWriter m_obHistories;
    TableWriter m_clinicalRecords;
    TableWriter m_referralForms;
    TableWriter m_referralLetters;
    TableWriter m_diagnoses;
};
