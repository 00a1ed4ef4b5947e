#pragma once

#include "Admissions.h"
#include "Pharmacy.h"
#include "Sales.h"
#include "Staff.h"
#include "TableWriter.h"

class DemoRandom;
class QSqlDatabase;

// The program's own records of one admission: the clinical summary (HIS_PHICCF4), the doctor's
// orders (HIS_DOCTORSORDER) and the saved medicine record (HIS_PHICDRUGS). A posted summary
// passes every check the summary window makes before posting; drafts are filled in part.
class SummaryWriter {
public:
    SummaryWriter(QSqlDatabase &db, DemoRandom &random, const Staff &staff, const Pharmacy &pharmacy,
                  const QDateTime &now);

    void write(const Admission &admission, const QList<DispensedItem> &dispensed);

private:
    void writeSummary(const Admission &admission);
    void fillHistory(TableWriter::Row &row, const Admission &admission);
    void fillSigns(TableWriter::Row &row, const Admission &admission);
    void fillVitalSigns(TableWriter::Row &row, const Admission &admission);
    void fillExamination(TableWriter::Row &row, const Admission &admission);
    void writeOrders(const Admission &admission);
    void writeMedicineRecord(const Admission &admission, const QList<DispensedItem> &dispensed);
    QDateTime notAfterNow(const QDateTime &moment) const;

    DemoRandom &m_random;
    const Staff &m_staff;
    const Pharmacy &m_pharmacy;
    const QDateTime m_now;
    TableWriter m_summaries;
    TableWriter m_orders;
    TableWriter m_medicines;
};
