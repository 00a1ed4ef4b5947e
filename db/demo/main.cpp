// zud-demo: writes the demo database, an SQLite file or the empty database a config.txt names,
// with the replacement schema and the deterministic demo data.

#include "Config.h"
#include "Connection.h"
#include "DbError.h"
#include "DemoGenerator.h"
#include "schema/Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

#include <cstdio>

namespace {

// Makes the schema in the open, empty `db` and fills it; `name` says in the summary line where.
int fill(QSqlDatabase &db, SqlEngine engine, const QString &name, const DemoOptions &options)
{
    try {
        QElapsedTimer timer;
        timer.start();
        Schema::create(db, engine);
        const DemoCounts counts = generateDemo(db, options);
        std::printf("%s: %d admissions (%d in the ward, %d cancelled, %d with pharmacy sales), %d clinical summaries "
                    "(%d posted), seed %u, today %s, %.1f s\n",
                    qPrintable(name), counts.admissions, counts.inWard, counts.cancelled, counts.withSales,
                    counts.summaries, counts.posted, options.seed, qPrintable(options.today.toString(Qt::ISODate)),
                    timer.elapsed() / 1000.0);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "zud-demo: %s\n", error.what());
        return 1;
    }
    return 0;
}

int writeFile(const QString &path, const DemoOptions &options)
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
    const int status = fill(db, SqlEngine::SQLite, path, options);
    db.close();
    return status;
}

// A server's database is filled only while it is empty: the demo never touches a database that
// holds the program's tables, the hospital's own above all.
int writeServer(const DbSettings &settings, const DemoOptions &options)
{
    Connection connection(QStringLiteral("zud-demo"));
    try {
        connection.open(settings);
    } catch (const DbError &error) {
        std::fprintf(stderr, "zud-demo: %s\n", qPrintable(error.text()));
        return 1;
    }
    QSqlDatabase db = connection.database();
    if (!db.tables().isEmpty()) {
        std::fprintf(stderr, "zud-demo: the database %s already holds tables; the demo fills only an empty database\n",
                     qPrintable(settings.database));
        return 1;
    }
    return fill(db, settings.engine(), QStringLiteral("database %1 on %2").arg(settings.database, settings.server), options);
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
    parser.setApplicationDescription(QStringLiteral("Writes the demo database of the CF4 clinical summary client: an "
                                                    "SQLite file, or the database a config.txt names."));
    parser.addHelpOption();
    const DemoOptions defaults;
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("SQLite file to write; replaced if it exists."),
                                      QStringLiteral("path"));
    const QCommandLineOption configOption(QStringLiteral("config"),
                                          QStringLiteral("config.txt naming the database to fill: an SQLite file "
                                                         "(replaced) or an empty database on a server."),
                                          QStringLiteral("file"));
    const QCommandLineOption admissionsOption(QStringLiteral("admissions"), QStringLiteral("Number of admissions."),
                                              QStringLiteral("n"), QString::number(defaults.admissions));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the random generator."),
                                        QStringLiteral("s"), QString::number(defaults.seed));
    const QCommandLineOption todayOption(QStringLiteral("today"),
                                         QStringLiteral("Day the demo's dates count back from (yyyy-mm-dd); default today."),
                                         QStringLiteral("date"));
    parser.addOptions({dbOption, configOption, admissionsOption, seedOption, todayOption});
    parser.process(app);

    DemoOptions options;
    bool admissionsOk = false;
    bool seedOk = false;
    options.admissions = parser.value(admissionsOption).toInt(&admissionsOk);
    options.seed = parser.value(seedOption).toUInt(&seedOk);
    if (parser.isSet(todayOption))
        options.today = QDate::fromString(parser.value(todayOption), Qt::ISODate);
    if (parser.isSet(dbOption) == parser.isSet(configOption) || !admissionsOk || options.admissions < 0 || !seedOk ||
        !options.today.isValid()) {
        std::fprintf(stderr, "zud-demo: expected either --db PATH or --config FILE, a non-negative --admissions, a "
                             "numeric --seed and a --today date in the form yyyy-mm-dd\n");
        return 2;
    }

    int status = 0;
    if (parser.isSet(dbOption)) {
        status = writeFile(parser.value(dbOption), options);
    } else {
        DbSettings settings;
        if (!Config::readFile(parser.value(configOption), settings)) {
            std::fprintf(stderr, "zud-demo: cannot read %s\n", qPrintable(parser.value(configOption)));
            return 1;
        }
        // An SQLite file's name is read from the config's folder, as the program reads it.
        if (settings.engine() == SqlEngine::SQLite)
            status = writeFile(QFileInfo(parser.value(configOption)).dir().filePath(settings.database), options);
        else
            status = writeServer(settings, options);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("zud-demo"));
    return status;
}
