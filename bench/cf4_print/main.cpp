// Times the CF4 printout as the Print button makes it: the preparation (hospital record, check
// marks, orders, drug lines), the layout of every sheet and the PDF file, for an admission with
// 60 validated orders and a medicine record of 300 lines.
//
// Usage: zud-bench-cf4 [RUNS]   (default 7; the median run is reported; goal: under 150 ms)

#include "MessageService.h"
#include "ReportFonts.h"
#include "ReportOutput.h"
#include "Tdm_1.h"
#include "ReportHolder.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Each order is validated, not cancelled, of type D, and dated three hours after the one before.
constexpr int orders = 60;
// Each drug line is not cancelled and belongs to admission 1.
constexpr int drugLines = 300;

// Any message stops the benchmark: qFatal does not return, so a message box during a run means the
// run went wrong.
class QuietMessages : public MessageService {
public:
    bool show(Kind, const QString &caption, const QString &text) override
    {
        qFatal("%s: %s", qPrintable(caption), qPrintable(text));
    }
};

void insert(QSqlDatabase &db, const QString &table, const QVariantMap &values)
{
    QSqlQuery query(db);
    // QVariantMap keeps keys sorted and iterates values in that same order, so each bound value
    // lands on its column: {{"ID",1},{"NAME","X"}} gives "INSERT INTO T (ID, NAME) VALUES (?, ?)".
    query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, values.keys().join(u", "), QStringList(values.size(), QStringLiteral("?")).join(u", ")));
    for (const QVariant &value : values)
        query.addBindValue(value);
    // A failed insert aborts the benchmark with the table's name and the database error.
    if (!query.exec())
        qFatal("%s: %s", qPrintable(table), qPrintable(query.lastError().text()));
}

// The hospital, the discharged admission with its summary, orders and medicine record.
void writeFixture(QSqlDatabase &db)
{
    // All fixture rows go in one transaction, committed at the end.
    db.transaction();
    insert(db, "SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "SAN LORENZO RUIZ MEDICAL CENTER"}, {"PHICACCREDITATIONNO", "H11004821"},
                                   {"NOSTREET", "1025 NATIONAL HIGHWAY"}, {"CITY", "TAGUM CITY"}, {"ZIPCODE", "8100"}});
    // Discharged nine days after admission.
    const QDateTime admitted(QDate(2021, 3, 1), QTime(8, 30));
    insert(db, "HIS_HOSPITALRECORD", {{"ID", 1}, {"LASTNAME", "DELA CRUZ"}, {"FIRSTNAME", "JUAN"}, {"MIDDLENAME", "PONCE"},
                                      {"SEX", "MALE"}, {"AGE", 52}, {"CANCELLED", "N"}, {"DATETIMEADMITTED", admitted},
                                      {"DATETIMEDISCHARGED", admitted.addDays(9)}, {"CHIEFCOMPLAINT", "FEVER AND COUGH"},
                                      {"ADMITINGDIAGNOSIS", "COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK"},
                                      {"PRINCIPALDIAGNOSIS", "COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK, RESOLVED"},
                                      {"ATNDGPHYSNAME", "JOCELYN F. NAVARRO, MD"}});
    // The history is "COUGH AND FEVER " 30 times, 480 characters of text for the layout.
    insert(db, "HIS_PHICCF4", {{"HOSPITALRECORDID", 1.0}, {"HISTORYOFPRESENTILLNESS", QStringLiteral("COUGH AND FEVER ").repeated(30)},
                               {"PERTINENTMEDHISTORY", "HIGH BLOOD PRESSURE; DIABETES;"}, {"COUGH", "Y"}, {"FEVER", "Y"},
                               {"DYSPNEA", "Y"}, {"SYSTOLIC", "130"}, {"DIALOTIC", "80"}, {"VITALHR", "98"}, {"VITALRR", "24"},
                               {"VITALTEMP", "38.5"}, {"HEIGHT", 165.0}, {"WEIGHT", 70.0}, {"GENAWAKE", "Y"}, {"HEENTEN", "Y"},
                               {"CHESTRALES", "Y"}, {"CHESOTHERS", "CRACKLES, RIGHT BASE"}, {"CVSEN", "Y"}, {"ABDEN", "Y"},
                               {"GUEN", "Y"}, {"SKINEN", "Y"}, {"NEUROEN", "Y"}, {"OBAPPLICABLE", "Y"}});
    for (int order = 1; order <= orders; ++order) {
        // Order n is dated 3n hours after admission, so order 60 falls at 180 hours, within the
        // nine-day stay; its sentence repeats 1 + n % 4 times, from once (n = 4) to four times (n
        // = 3).
        insert(db, "HIS_DOCTORSORDER", {{"HOSPITALRECNO", 1.0}, {"CANCELLED", "N"}, {"VALIDATE", "Y"}, {"ORDERTYPE", "D"},
                                        {"DATEORDERED", admitted.addSecs(order * 3600 * 3)},
                                        {"DOCTORSORDER", QStringLiteral("ORDER %1: ").arg(order) +
                                                             QStringLiteral("CONTINUE MEDICATIONS, MONITOR VITAL SIGNS Q4H. ").repeated(1 + order % 4)}});
    }
    for (int line = 1; line <= drugLines; ++line) {
        // Quantities cycle from 1 to 20 and costs rise from 13.5 to 312.5.
        insert(db, "HIS_PHICDRUGS", {{"HOSPID", 1.0}, {"QTY", 1 + line % 20}, {"COST", 12.5 + line}, {"DRUGCODE", QStringLiteral("D%1").arg(line)},
                                     {"GENERIC", QStringLiteral("GENERIC MEDICINE %1").arg(line)}, {"DOSSAGE", "500 MG"},
                                     {"FREQNAME", "Q8H"}, {"ROUTENAME", "ORAL"}, {"CANCELLED", "N"}});
    }
    db.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // Set unconditionally, so this benchmark never opens a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // A count that is no number, or below 1, still gives one run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QuietMessages messages;
    MessageService::install(&messages);
    ReportFonts::registerFonts();

    // The folder, the database and the PDF are removed when dir is destroyed at the end of main.
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(path);
        db.open();
        Schema::create(db, SqlEngine::SQLite);
        writeFixture(db);
    }
    QSqlDatabase::removeDatabase("fixture");

    DbSettings settings;
    settings.driver = "sqlite";
    settings.database = path;
    Tdm_1 dm;
    // The data module opens its own connection to the same file.
    dm.db_1.open(settings);
    ReportHolder report(dm);
    // The admission as View Patient leaves it, the medicine record loaded.
    dm.findInpatient(1);
    dm.openAdmission(1);
    dm.openSummary();
    dm.openFormRecords(1, true);
    dm.loadDrugRecord(1);
    // Done once, outside the timed runs.
    report.startNotice();

    QList<qint64> times;
    int sheets = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        PagePlan plan;
        // Each run lays out a fresh plan and writes the PDF over the same file, so both steps are
        // in the time.
        report.prepareForm(1, 1, plan);
        ReportOutput::writePdf(plan, dir.filePath("cf4.pdf"));
        times << timer.nsecsElapsed();
        // Sheet count of the last run.
        sheets = int(plan.sheets.size());
    }
    // After sorting, index size / 2 is the median for odd counts (run 4 of 7) and the upper middle
    // for even ones; first and last are min and max.
    std::sort(times.begin(), times.end());
    std::printf("CF4 printout of %d orders and %d drug lines: %d sheets, median %.1f ms (min %.1f, max %.1f) over %d runs\n",
                orders, drugLines, sheets, times[times.size() / 2] / 1e6, times.first() / 1e6, times.last() / 1e6, runs);
    return 0;
}
