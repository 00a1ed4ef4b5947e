/*
 * Builds the whole demo inside one transaction: reference tables first (hospital, staff, drug
 * library, pharmacy, ICD catalogue), then, for each planned admission, its admission, sales,
 * summary and form records. All writers share one DemoRandom seeded from the options, so equal
 * options give equal data only while the order of calls stays the same. DemoCounts tallies what
 * was written.
 */
#include "DemoGenerator.h"

#include "Admissions.h"
#include "DbError.h"
#include "DemoRandom.h"
#include "DrugLibrary.h"
#include "FormRecords.h"
#include "Hospital.h"
#include "IcdCatalogue.h"
#include "Pharmacy.h"
#include "Sales.h"
#include "Staff.h"
#include "Summaries.h"
#include "WallClock.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace {

QStringList caseRateCodes()
{
    QStringList codes;
    for (const Condition &condition : conditions())
        codes.append(QString::fromUtf8(condition.icdCode));
    // The two second case rate codes AdmissionWriter::write may look up, added so the catalogue
    // has them.
    codes += {QStringLiteral("I10"), QStringLiteral("E11.9")}; // second case rates
    return codes;
}

DemoCounts fill(QSqlDatabase &db, const DemoOptions &options)
{
    DemoRandom random(options.seed);
    // The demo hospital's present moment: early morning of `today`, nothing happened after it.
    const QDateTime now = wallClock(options.today, QTime(6, 0));

    const Hospital hospital = writeHospital(db);
    const Staff staff = writeStaff(db, now);
    const QList<LibraryEntry> library = writeDrugLibrary(db);
    const Pharmacy pharmacy = writePharmacy(db, random, library, now);
    const IcdCatalogue icd = writeIcdCatalogue(db, caseRateCodes());

    AdmissionWriter admissions(db, random, staff, hospital.rooms, icd, options.withSummaryPercent, now);
    SalesWriter sales(db, random, pharmacy, now);
    SummaryWriter summaries(db, random, staff, pharmacy, now);
    FormRecordWriter forms(db, random, hospital, icd, now);
    // With up to 5000 admissions every one gets sales, e.g. the default 600; above that only those
    // with a begun summary.
    const bool everyAdmissionSells = options.admissions <= allAdmissionsWithSalesUpTo;

    DemoCounts counts;
    for (const AdmissionPlan &plan : planAdmissions(random, options.admissions, now)) {
        const Admission admission = admissions.write(plan);
        ++counts.admissions;
        // Cancelled admissions are counted but get no sales, summary or form records.
        if (admission.cancelled) {
            ++counts.cancelled;
            continue;
        }
        counts.inWard += admission.inWard();
        QList<DispensedItem> dispensed;
        if (everyAdmissionSells || admission.summary != SummaryState::None) {
            dispensed = sales.write(admission);
            ++counts.withSales;
        }
        // Called even without a summary or sales, with an empty dispensed list.
        summaries.write(admission, dispensed);
        forms.write(admission);
        counts.summaries += admission.summary != SummaryState::None;
        counts.posted += admission.summary == SummaryState::Posted;
    }
    return counts;
}

} // namespace

DemoCounts generateDemo(QSqlDatabase &db, const DemoOptions &options)
{
    if (!db.transaction())
        throw DbError(db.lastError().text());
    // Any exception from fill or commit rolls the transaction back and is rethrown unchanged.
    try {
        const DemoCounts counts = fill(db, options);
        if (!db.commit())
            throw DbError(db.lastError().text());
        return counts;
    } catch (...) {
        db.rollback();
        throw;
    }
}
