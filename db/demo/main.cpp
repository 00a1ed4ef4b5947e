// zud-demo: writes the demo database, an SQLite file with the replacement schema and the
// deterministic demo data.

#include "DbError.h"
#include "DemoGenerator.h"
#include "schema/Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>

#include <cstdio>

namespace {

int run(const QString &path, const DemoOptions &options)
{
    if (QFile::exists(path) && !QFile::remove(path)) {
        std::fprintf(stderr, "zud-demo: cannot replace %s\n", qPrintable(path));
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("zud-demo"));
    db.setDatabaseName(path);
    if (!db.open()) {
        std::fprintf(stderr, "zud-demo: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        Schema::create(db, SqlEngine::SQLite);
        const DemoCounts counts = generateDemo(db, options);
        std::printf("%s: %d admissions (%d in the ward, %d cancelled, %d with pharmacy sales), %d clinical summaries "
                    "(%d posted), seed %u, today %s, %.1f s\n",
                    qPrintable(path), counts.admissions, counts.inWard, counts.cancelled, counts.withSales,
                    counts.summaries, counts.posted, options.seed, qPrintable(options.today.toString(Qt::ISODate)),
                    timer.elapsed() / 1000.0);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "zud-demo: %s\n", error.what());
        return 1;
    }
    db.close();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // While TZ is unset glibc checks the zone file again on every local-time conversion, and the
    // demo makes millions of them; naming the system's zone file has it read once (same zone).
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zud-demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the demo database (SQLite) of the CF4 clinical summary client."));
    parser.addHelpOption();
    const DemoOptions defaults;
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("SQLite file to write; replaced if it exists."),
                                      QStringLiteral("path"));
    const QCommandLineOption admissionsOption(QStringLiteral("admissions"), QStringLiteral("Number of admissions."),
                                              QStringLiteral("n"), QString::number(defaults.admissions));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the random generator."),
                                        QStringLiteral("s"), QString::number(defaults.seed));
    const QCommandLineOption todayOption(QStringLiteral("today"),
                                         QStringLiteral("Day the demo's dates count back from (yyyy-mm-dd); default today."),
                                         QStringLiteral("date"));
    parser.addOptions({dbOption, admissionsOption, seedOption, todayOption});
    parser.process(app);

    DemoOptions options;
    bool admissionsOk = false;
    bool seedOk = false;
    options.admissions = parser.value(admissionsOption).toInt(&admissionsOk);
    options.seed = parser.value(seedOption).toUInt(&seedOk);
    if (parser.isSet(todayOption))
        options.today = QDate::fromString(parser.value(todayOption), Qt::ISODate);
    if (!parser.isSet(dbOption) || !admissionsOk || options.admissions < 0 || !seedOk || !options.today.isValid()) {
        std::fprintf(stderr, "zud-demo: expected --db PATH, a non-negative --admissions, a numeric --seed and a "
                             "--today date in the form yyyy-mm-dd\n");
        return 2;
    }

    const int status = run(parser.value(dbOption), options);
    QSqlDatabase::removeDatabase(QStringLiteral("zud-demo"));
    return status;
}
