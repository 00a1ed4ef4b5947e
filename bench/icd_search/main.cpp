// Times the search of the ICD selection window on the demo catalogue: the query alone (the
// dataset opened with the search, every row read), and the whole search as the user waits for it
// after F3 (query, grid model refilled, grid painted). Both choices, filters of 1, 3 and 6
// characters, and the empty filter (the window's first showing lists the whole catalogue). The
// demo's codes are at most 5 characters long: the 6-character code filter finds none, after
// reading the whole catalogue as the others do.
//
// Usage: zud-bench-icd

#include "DatasetGrid.h"
#include "DemoGenerator.h"
#include "Tdm_1.h"
#include "IcdSelectDialog.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

void makeDatabase(const QString &path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-demo"));
        db.setDatabaseName(path);
        db.open();
        Schema::create(db, SqlEngine::SQLite);
        DemoOptions options;
        options.admissions = 50; // the catalogue is the same whatever the admissions
        generateDemo(db, options);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-demo"));
}

// The best of `rounds` runs, in milliseconds (the first also warms the file cache). Events are
// handled between runs, outside the time: the rows a search replaced are released then.
template <typename Work>
double best(Work work, int rounds = 7)
{
    double fastest = 1e9;
    for (int round = 0; round < rounds; ++round) {
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.sqlite"));
    makeDatabase(path);
    DbSettings settings;
    settings.driver = QStringLiteral("sqlite");
    settings.database = path;

    Tdm_1 dm;
    dm.db_1.open(settings);
    IcdSelectDialog window(dm);
    window.show();
    window.prepareShowing();
    QCoreApplication::processEvents();

    struct Case {
        int by; // 0 Code, 1 Description
        const char *filter;
    };
    const Case cases[] = {{0, ""},    {0, "J"},   {0, "J18"}, {0, "J18.90"}, {1, "F"},
                          {1, "FEV"}, {1, "FRACTU"}};
    std::printf("%-12s %-8s %6s %10s %12s\n", "search by", "filter", "rows", "query ms", "shown ms");
    for (const Case &test : cases) {
        window.searchByBox->setCurrentIndex(test.by);
        const QString filter = QString::fromLatin1(test.filter);
        const auto by = test.by == 0 ? Tdm_1::IcdSearchBy::Code : Tdm_1::IcdSearchBy::Description;
        const double query = best([&] { dm.searchIcd(by, filter); });
        const double shown = best([&] {
            window.search(filter);
            QCoreApplication::processEvents();
            window.catalogueTable->viewport()->repaint();
        });
        std::printf("%-12s %-8s %6d %10.1f %12.1f\n", test.by == 0 ? "Code" : "Description", test.filter,
                    dm.brw_icdcode.recordCount(), query, shown);
    }
    return 0;
}
