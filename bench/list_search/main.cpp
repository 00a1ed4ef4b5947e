// Times the in-patient list search on demo databases of a given size: the raw list query and the
// raw summaries query with the same filter, against the whole search as the program runs it
// (datasets opened, calculated fields and counts, grid model refilled and painted). The worst case
// is measured: "Discharged" with a range that covers every admission.
//
// Usage: zud-bench-list [ADMISSIONS ...]   (default: 10000 100000)

#include "DemoGenerator.h"
#include "DialogRunner.h"
#include "InpatientFilter.h"
#include "Tf_Login.h"
#include "MessageService.h"
#include "Tf_Main.h"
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
        auto &box = static_cast<Tf_Login &>(dialog);
        box.edit_username->setText(login);
        box.edit_password->setText(password);
        box.cxButtonSave->click();
        return dialog.result();
    }
};

const QDate today(2026, 12, 1);
const QDateTime rangeStart = QDate(2000, 1, 1).startOfDay();
const QDateTime rangeEnd(today.addYears(1), QTime(23, 59));

void makeDatabase(const QString &path, int admissions)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-demo"));
    db.setDatabaseName(path);
    db.open();
    Schema::create(db, SqlEngine::SQLite);
    DemoOptions options;
    options.admissions = admissions;
    options.today = today;
    options.withSummaryPercent = 50;
    generateDemo(db, options);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-demo"));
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

double measure(int admissions)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.sqlite"));
    makeDatabase(path, admissions);

    QFile config(folder.filePath(QStringLiteral("config.txt")));
    config.open(QIODevice::WriteOnly);
    config.write("server:\ndb:bench.sqlite\ndriver:sqlite\n");
    config.close();
    QDir::setCurrent(folder.path());

    SignIn signIn;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-user"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery user(db);
        user.exec(QStringLiteral("SELECT LOGINNAME, LOGINPASSWORD FROM USERADMIN WHERE CANCELLED = 'N'"));
        user.next();
        signIn.login = user.value(0).toString();
        signIn.password = user.value(1).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-user"));
    DialogRunner::install(&signIn);

    ZudApp app;
    Tdm_1 &dm = *app.dm_1;
    Tf_Main &main = *app.f_Main;
    main.resize(1366, 768);
    main.show();
    main.startUp();
    QCoreApplication::processEvents();
    main.rgStatus->button(1)->setChecked(true);
    main.d1 = rangeStart;
    main.d2 = rangeEnd;

    // Three rounds of each on the same connection, the best of each counted (the first round
    // also warms the file cache): what is left is the work, not the machine's other load.
    qint64 searchMs = std::numeric_limits<qint64>::max(), listMs = searchMs, summaryMs = searchMs;
    int listRows = 0, summaryRows = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        main.search(QString());
        QCoreApplication::processEvents(); // the grid takes the new rows and paints
        searchMs = std::min(searchMs, timer.elapsed());
        listMs = std::min(listMs, rawQueryMs(dm.db_1, dm.brw_IpdList, listRows));
        summaryMs = std::min(summaryMs, rawQueryMs(dm.db_1, dm.brw_RFA, summaryRows));
    }
    const double ratio = double(searchMs) / double(std::max<qint64>(1, listMs + summaryMs));
    std::fprintf(stderr, "%d admissions: %d listed, %d summaries; raw list %lld ms + raw summaries %lld ms = %lld ms; "
                "search %lld ms (empty %d, draft %d, posted %d)\n",
                admissions, listRows, summaryRows, listMs, summaryMs, listMs + summaryMs, searchMs, dm.empty, dm.draft,
                dm.posted);
    std::printf("list-search ratio %.2f at %d admissions\n", ratio, admissions);
    std::fflush(stdout);
    return ratio;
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
    if (sizes.isEmpty())
        sizes = {10000, 100000};
    for (int admissions : sizes)
        measure(admissions);
    return 0;
}
