// Times the in-patient list search on demo databases of a given size: the raw list query and the
// raw summaries query with the same filter, against the whole search as the program runs it
// (datasets opened, calculated fields and counts, grid model refilled and painted). Two searches
// are measured: the default one (admitted patients, the default range) and the worst case
// ("Discharged" with a range that covers every admission). The last line reads
//     list-search ratio R at N admissions, T ms
// with R the worst case's search time over its raw statements' and T the default search's time,
// after a line
//     list-memory R MB at N admissions
// with R the resident set of this process after the default search: the program as a ward
// workstation runs it, signed in, its main window showing the list; and a second such line, ending
// "with a summary open", once the first listed admission is open in the clinical summary window.
//
// Usage: zud-bench-list [ADMISSIONS ...]   (default: 10000 100000)
// With ZUD_BENCH_CACHE set to a folder, each size's demo database is made once and kept there.
//
// With ZUD_BENCH_CONFIG naming a config.txt of a database server (driver:postgres, for one), the
// search runs on that database instead, and the lines name the engine: "list-search[postgres] …".
// The bench fills the database with the demo of the first size given while it is empty, as
// zud-demo --config does, and otherwise searches it as it finds it (its admissions counted).

#include "Config.h"
#include "Connection.h"
#include "DateRange.h"
#include "DemoGenerator.h"
#include "DialogRunner.h"
#include "InpatientFilter.h"
#include "LoginDialog.h"
#include "MessageService.h"
#include "MainWindow.h"
#include "SummaryWindow.h"
#include "ZudApp.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <limits>

namespace {

// A message would wait for a click nobody gives: report it and stop.
class FailingMessages : public MessageService {
public:
    bool show(Kind, const QString &caption, const QString &text) override
    {
        qFatal("message box %s: %s", qPrintable(caption), qPrintable(text));
    }
};

// Signs in through the login dialog, as a user would, with the first active user of the demo.
class SignIn : public DialogRunner {
public:
    QString login, password;
    int exec(QDialog &dialog) override
    {
        auto &box = static_cast<LoginDialog &>(dialog);
        box.edit_username->setText(login);
        box.edit_password->setText(password);
        box.loginButton->click();
        return dialog.result();
    }
};

const QDate today(2026, 12, 1);
const QDateTime rangeStart = QDate(2000, 1, 1).startOfDay();
const QDateTime rangeEnd(today.addYears(1), QTime(23, 59));

void fillDemo(QSqlDatabase &db, SqlEngine engine, int admissions)
{
    Schema::create(db, engine);
    DemoOptions options;
    options.admissions = admissions;
    options.today = today;
    options.withSummaryPercent = 50;
    generateDemo(db, options);
}

void makeDatabase(const QString &path, int admissions)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-demo"));
    db.setDatabaseName(path);
    db.open();
    fillDemo(db, SqlEngine::SQLite, admissions);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-demo"));
}

// The first active user of the demo, to sign in with.
void readUser(const QSqlDatabase &db, SignIn &signIn)
{
    QSqlQuery user(db);
    user.exec(QStringLiteral("SELECT LOGINNAME, LOGINPASSWORD FROM USERADMIN WHERE CANCELLED = 'N' ORDER BY ID"));
    if (!user.next())
        qFatal("no active user: %s", qPrintable(user.lastError().text()));
    signIn.login = user.value(0).toString();
    signIn.password = user.value(1).toString();
}

// Readies the database server's database of `config` (ZUD_BENCH_CONFIG) and writes its config.txt
// into `folder`: filled with `admissions` while empty. Returns the admissions it holds.
int readyServer(const QString &config, const QString &folder, int admissions, SignIn &signIn)
{
    DbSettings settings;
    if (!Config::readFile(config, settings))
        qFatal("cannot read %s", qPrintable(config));
    {
        Connection connection(QStringLiteral("bench-demo"));
        connection.open(settings);
        QSqlDatabase db = connection.database();
        if (db.tables().isEmpty())
            fillDemo(db, settings.engine(), admissions);
        QSqlQuery count(db);
        count.exec(QStringLiteral("SELECT COUNT(*) FROM HIS_HOSPITALRECORD"));
        admissions = count.next() ? count.value(0).toInt() : 0;
        readUser(db, signIn);
    }
    QFile::remove(QDir(folder).filePath(QStringLiteral("config.txt")));
    if (!QFile::copy(config, QDir(folder).filePath(QStringLiteral("config.txt"))))
        qFatal("cannot copy %s", qPrintable(config));
    return admissions;
}

// Runs a dataset's statement with its bound values and reads every value of every row.
qint64 rawQueryMs(Connection &connection, const Dataset &dataset, int &rows)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    query.prepare(connection.dialect().adapt(dataset.sqlText()));
    const QVariantMap values = dataset.boundValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(u':' + it.key(), it.value());
    if (!query.exec())
        qFatal("%s", qPrintable(query.lastError().text()));
    const int columns = query.record().count();
    rows = 0;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            query.value(c);
        ++rows;
    }
    return timer.elapsed();
}

// The processor time the process has used: unlike the clock, it does not count the time the
// machine's other work takes from the benchmark.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The resident set of this process in MB (VmRSS of /proc/self/status); 0 where there is none.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    }
    return 0;
}

struct Timing {
    qint64 searchMs = std::numeric_limits<qint64>::max(); // the whole search, best of three
    double searchCpuMs = std::numeric_limits<double>::max();
    qint64 rawMs = std::numeric_limits<qint64>::max();    // its two statements run raw, best of three
    int listed = 0, summaries = 0;
    double ratio() const { return double(searchMs) / double(std::max<qint64>(1, rawMs)); }
};

// Three rounds of the search and of its statements on the same connection, the best of each
// counted (the first round also warms the file cache): what is left is the work, not the
// machine's other load. The raw statements are the ones the search sent (its summaries query
// selects only what the list reads).
Timing timeSearch(MainWindow &main, Tdm_1 &dm)
{
    Timing timing;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = cpuMs();
        main.search(QString());
        QCoreApplication::processEvents(); // the grid takes the new rows and paints
        timing.searchMs = std::min(timing.searchMs, timer.elapsed());
        timing.searchCpuMs = std::min(timing.searchCpuMs, cpuMs() - cpuStart);
        const qint64 raw = rawQueryMs(dm.db_1, dm.brw_IpdList, timing.listed) + rawQueryMs(dm.db_1, dm.brw_RFA, timing.summaries);
        timing.rawMs = std::min(timing.rawMs, raw);
    }
    return timing;
}

void report(const char *what, int admissions, const Timing &timing, const Tdm_1 &dm)
{
    std::fprintf(stderr, "%d admissions, %s: %d listed, %d summaries; raw statements %lld ms, search %lld ms "
                         "(processor %.0f ms), ratio %.2f (empty %d, draft %d, posted %d)\n",
                 admissions, what, timing.listed, timing.summaries, timing.rawMs, timing.searchMs, timing.searchCpuMs,
                 timing.ratio(), dm.empty, dm.draft, dm.posted);
}

// `serverConfig`: ZUD_BENCH_CONFIG, empty for the SQLite file; `engine` names it in the lines.
void measure(int admissions, const QString &serverConfig, const QString &engine)
{
    QTemporaryDir folder;
    SignIn signIn;
    if (!serverConfig.isEmpty()) {
        admissions = readyServer(serverConfig, folder.path(), admissions, signIn);
    } else {
        const QString path = folder.filePath(QStringLiteral("bench.sqlite"));
        // ZUD_BENCH_CACHE names a folder that keeps each size's demo database for the next run.
        const QString cache = qEnvironmentVariable("ZUD_BENCH_CACHE");
        const QString kept = QDir(cache).filePath(QStringLiteral("bench-%1.sqlite").arg(admissions));
        if (cache.isEmpty() || !QFile::exists(kept)) {
            makeDatabase(path, admissions);
            if (!cache.isEmpty())
                QFile::copy(path, kept);
        } else {
            QFile::copy(kept, path);
        }
        QFile config(folder.filePath(QStringLiteral("config.txt")));
        config.open(QIODevice::WriteOnly);
        config.write("server:\ndb:bench.sqlite\ndriver:sqlite\n");
        config.close();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-user"));
            db.setDatabaseName(path);
            db.open();
            readUser(db, signIn);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-user"));
    }
    QDir::setCurrent(folder.path());
    DialogRunner::install(&signIn);

    ZudApp app;
    Tdm_1 &dm = *app.dm_1;
    MainWindow &main = *app.mainWindow;
    main.resize(1366, 768);
    main.show();
    main.startUp();
    QCoreApplication::processEvents();

    // The search a user meets first: admitted patients in the default range, on the demo's day.
    const QDateTime demoNow(today, QTime(6, 0));
    main.statusGroup->button(0)->setChecked(true);
    main.d1 = defaultRangeStart(demoNow);
    main.d2 = defaultRangeEnd(demoNow);
    const Timing usual = timeSearch(main, dm);
    report("default search", admissions, usual, dm);
    const double memoryMb = residentMb();
    // And with the first listed admission open in the clinical summary window, as a ward keeps it.
    dm.brw_IpdList.first();
    main.viewPatient();
    QCoreApplication::processEvents();
    if (!app.summaryWindow->isOpen())
        qFatal("the summary window did not open");
    const double withSummaryMb = residentMb();
    app.summaryWindow->close();
    QCoreApplication::processEvents();

    // The worst case: every discharged patient.
    main.statusGroup->button(1)->setChecked(true);
    main.d1 = rangeStart;
    main.d2 = rangeEnd;
    const Timing worst = timeSearch(main, dm);
    report("every discharge", admissions, worst, dm);

    const QByteArray tag = engine.isEmpty() ? QByteArray() : '[' + engine.toUtf8() + ']';
    std::printf("list-memory%s %.0f MB at %d admissions\n", tag.constData(), memoryMb, admissions);
    std::printf("list-memory%s %.0f MB at %d admissions with a summary open\n", tag.constData(), withSummaryMb, admissions);
    std::printf("list-search%s ratio %.2f at %d admissions, %lld ms\n", tag.constData(), worst.ratio(), admissions,
                usual.searchMs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    FailingMessages messages;
    MessageService::install(&messages);
    QList<int> sizes;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        sizes << argument.toInt();
    const QString serverConfig = qEnvironmentVariable("ZUD_BENCH_CONFIG");
    QString engine;
    if (!serverConfig.isEmpty()) {
        DbSettings settings;
        if (!Config::readFile(serverConfig, settings))
            qFatal("cannot read %s", qPrintable(serverConfig));
        engine = settings.driver.trimmed().toLower();
        // One database: it is searched once, at the size it was filled with.
        sizes = {sizes.isEmpty() ? 10000 : sizes.front()};
    }
    if (sizes.isEmpty())
        sizes = {10000, 100000};
    for (int admissions : sizes)
        measure(admissions, serverConfig, engine);
    return 0;
}
