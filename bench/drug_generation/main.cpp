// Times the medicine record of one admission as the program runs it: loading the saved lines and
// generating from the pharmacy's charges, with the progress window's work and the drugs tab's grid
// following the lines. The admission has 300 charged items (250 tagged with a drug code, 50 not)
// over 2,000 sales lines and 200 return lines, and a saved record of its tagged items.
//
// Usage: zud-bench-drugs [RUNS]   (default 5; the median run is reported)

#include "DrugRecord.h"
#include "DrugsTab.h"
#include "MessageService.h"
#include "Session.h"
#include "Tdm_1.h"
#include "ProgressWindow.h"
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

// 250 + 50 = 300 items; the first 250 get library entries and saved lines.
constexpr int taggedItems = 250;
constexpr int untaggedItems = 50;
// 2,000 lines at 5 per sale make 400 sale headers.
constexpr int salesLines = 2000;
// Returns cover the first 200 inventory items, once each.
constexpr int returnLines = 200;
constexpr int linesPerSale = 5;
// Used both as the hospital record's ID and as the REFID and HOSPID of its sales, returns and
// saved lines.
constexpr qint64 admission = 1;

// Information messages are part of the run; anything else means the run went wrong.
class QuietMessages : public MessageService {
public:
    // Information boxes answer true so the run goes on; any other kind aborts.
    bool show(Kind kind, const QString &caption, const QString &text) override
    {
        if (kind != Kind::Information)
            qFatal("%s: %s", qPrintable(caption), qPrintable(text));
        return true;
    }
};

// Inserts through prepared statements cached per table and column list, so the 2,000 sales lines
// share one prepared statement instead of each preparing its own.
class Writer {
public:
    explicit Writer(QSqlDatabase &db) : m_db(db) {}

    // Inserts one row; returns the new row's id.
    qint64 insert(const QString &table, const QVariantMap &values)
    {
        // Columns come from keys() and values follow in the same sorted key order, so the bound
        // values line up with the prepared columns.
        QSqlQuery &query = prepared(table, values.keys());
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            qFatal("%s: %s", qPrintable(table), qPrintable(query.lastError().text()));
        // The new row's id, used below as the foreign key of the rows that follow (user, unit,
        // route, item, inventory row, sale, return).
        return query.lastInsertId().toLongLong();
    }

private:
    QSqlQuery &prepared(const QString &table, const QStringList &columns)
    {
        // The key holds table and columns, e.g. "INV_ROUTE:CANCELLED,NAME", so the same table
        // written with another column set gets its own statement.
        const QString key = table + u':' + columns.join(u',');
        auto found = m_statements.find(key);
        if (found == m_statements.end()) {
            // std::map nodes do not move as entries are added, so the returned reference stays
            // valid across later inserts.
            found = m_statements.emplace(key, QSqlQuery(m_db)).first;
            found->second.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table, columns.join(u", "), QStringList(columns.size(), QStringLiteral("?")).join(u", ")));
        }
        return found->second;
    }

    // Held by reference: the Writer must not outlive the database handle.
    QSqlDatabase &m_db;
    std::map<QString, QSqlQuery> m_statements;
};

// The hospital, one signed-in user, the discharged admission, the pharmacy's items with their
// library entries, the sales and returns, and the saved lines of the tagged items.
void writeFixture(QSqlDatabase &db)
{
    // Created before the transaction; statements are prepared as the first row of each shape is
    // written.
    Writer writer(db);
    db.transaction();
    writer.insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "BENCH HOSPITAL"}});
    const qint64 user = writer.insert("USERADMIN", {{"LOGINNAME", "rx"}, {"LOGINPASSWORD", "rx"}, {"NAME", "PHARMACIST"},
                                                    {"PHARMACYACCESS", "Y"}, {"CANCELLED", "N"}});
    writer.insert("HIS_HOSPITALRECORD", {{"ID", admission}, {"LASTNAME", "BENCH"}, {"CANCELLED", "N"},
                                         {"DATETIMEADMITTED", QDateTime(QDate(2021, 3, 1), QTime(8, 0))},
                                         {"DATETIMEDISCHARGED", QDateTime(QDate(2021, 3, 9), QTime(10, 0))}});
    const qint64 unit = writer.insert("INV_ITEMUNIT", {{"NAME", "TAB"}});
    const qint64 route = writer.insert("INV_ROUTE", {{"NAME", "ORAL"}, {"CANCELLED", "N"}});
    writer.insert("INV_FREQUENCY", {{"NAME", "BID"}, {"CANCELLED", "N"}});
    writer.insert("LIB_UNIT", {{"UNITCODE", 1}, {"UNITDESCRIPTION", "PIECE"}});

    QList<qint64> inventory;
    for (int i = 0; i < taggedItems + untaggedItems; ++i) {
        // Codes are zero-padded to four digits: i = 7 gives "DRUG0007".
        const QString code = QStringLiteral("DRUG%1").arg(i, 4, 10, QLatin1Char('0'));
        const bool tagged = i < taggedItems;
        if (tagged) {
            writer.insert("LIB_GENERIC", {{"GENERICCODE", code}, {"GENERICDESCRIPTION", "GENERIC & NAME " + code}});
            writer.insert("LIB_STRENGTH", {{"STRENGTHCODE", code}, {"STRENGTHDESCRIPTION", "500 MG"}});
            writer.insert("LIB_FORM", {{"FORMCODE", code}, {"FORMDESCRIPTION", "TABLET"}});
            writer.insert("LIB_MEDICINE", {{"DRUGCODE", code}, {"DRUGDESCRIPTION", "DRUG " + code}, {"GENCODE", code},
                                           {"STRENGTHCODE", code}, {"FORMCODE", code}, {"UNITCODE", "1"}});
        }
        // Every item, tagged or not, gets a pharmacy name, a description and an inventory row.
        const qint64 generic = writer.insert("INV_GENERIC", {{"NAME", "PHARMACY NAME " + code}});
        // Untagged items have a null MEDICINECODE.
        const qint64 item = writer.insert("INV_DESCRIPTION", {{"MEDICINECODE", tagged ? QVariant(code) : QVariant()}, {"PRICE1", 10.0},
                                                              {"ROUTEID", route}, {"INVUNITID", unit}, {"GENERICID", generic},
                                                              {"DESCRIPTION", code}, {"CANCELLED", "N"}});
        // inventory[i] is item i's inventory row, indexed by the sales and returns below.
        inventory << writer.insert("INV_INVENTORY", {{"INVDESCRIPTIONID", item}});
        // The saved line's GENERIC text differs from the library's generic description.
        if (tagged)
            writer.insert("HIS_PHICDRUGS", {{"HOSPID", admission}, {"INVID", item}, {"DRUGCODE", code}, {"QTY", 1}, {"COST", 10},
                                            {"CANCELLED", "N"}, {"GENERIC", "GENERIC  AND  NAME " + code}, {"GENERATEDBY", user},
                                            {"DATEGENERATED", QDateTime(QDate(2021, 3, 2), QTime(9, 0))}});
    }

    const QDateTime soldOn(QDate(2021, 3, 3), QTime(11, 0));
    qint64 sale = 0;
    for (int line = 0; line < salesLines; ++line) {
        if (line % linesPerSale == 0)
            sale = writer.insert("HIS_SALES", {{"REFID", admission}, {"CANCELLED", "N"}, {"SALESDATE", soldOn}, {"TRANSTYPEID", 1}});
        // Every item is sold; some at a second price.
        const double price = line < 2 * inventory.size() ? 10.0 : 12.5;
        // line % 300 cycles through the items: items 0 to 199 are sold on 7 lines and the rest on
        // 6; the first 600 lines are at 10.0 and the rest at 12.5, so every item has both prices.
        writer.insert("HIS_SALESDETAIL", {{"HEADERID", sale}, {"ITEMINVID", inventory[line % inventory.size()]}, {"QTY", 2.0},
                                          {"PRICE", price}, {"AMOUNT", 2.0 * price}, {"FREQ", "BID"}, {"FREQID", 1}, {"SOAID", 4},
                                          {"DESCRIPTION", "SALE"}});
    }
    // One return header holds all 200 return lines, each one unit of an item.
    const qint64 giveBack = writer.insert("HIS_SALESRETURN", {{"REFID", admission}, {"CANCELLED", "N"}, {"RETURNDATE", soldOn}});
    for (int line = 0; line < returnLines; ++line)
        writer.insert("HIS_SALESRETURNDETAIL", {{"HEADERID", giveBack}, {"ITEMINVID", inventory[line % inventory.size()]},
                                                {"QTY", 1.0}, {"PRICE", 10.0}, {"AMOUNT", 10.0}, {"SOAID", 4}});
    db.commit();
}

void makeDatabase(const QString &path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-drugs"));
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot create %s", qPrintable(path));
        Schema::create(db, SqlEngine::SQLite);
        writeFixture(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-drugs"));
}

} // namespace

int main(int argc, char *argv[])
{
    // Offscreen only when no platform is set, so a platform set in the environment lets the run be
    // watched on screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // A count that is no number, or below 1, gives one run.
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("drugs.sqlite"));
    makeDatabase(path);

    QuietMessages messages;
    MessageService::install(&messages);
    Tdm_1 dm;
    DbSettings settings;
    settings.driver = QStringLiteral("sqlite");
    settings.database = path;
    dm.db_1.open(settings);
    // The fixture's user must be found, else the benchmark stops.
    if (!dm.findUser(QStringLiteral("rx"), QStringLiteral("rx")))
        qFatal("no bench user");
    dm.recordSignIn();
    Session session;
    session.signIn(dm.brw_User[u"NAME"].asString(), dm.brw_User[u"ID"].asInteger(), 0, false, false, false);
    dm.openAdmission(admission);
    dm.openSummary();

    ProgressWindow progress;
    DrugRecord record(dm, session, progress);
    // Shown at a fixed size so that painting the grid is part of the times.
    DrugsTab tab(dm, record);
    tab.resize(1200, 700);
    tab.show();

    QList<qint64> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Each run loads, lets events run, then generates and lets the grid catch up; loaded is
        // the time up to the end of loading.
        record.load(admission);
        QCoreApplication::processEvents();
        const qint64 loaded = timer.elapsed();
        record.generate();
        QCoreApplication::processEvents(); // the grid shows the new lines
        // The stored time covers load and generation; the printed generation time is that minus
        // loaded.
        times << timer.elapsed();
        // The line count is that of tb_Drugs after generation.
        std::printf("run %d: load %lld ms, generation %lld ms, %d lines\n", run + 1, loaded, times.last() - loaded,
                    int(dm.tb_Drugs.recordCount()));
    }
    // The reported median is of the whole run, load included.
    std::sort(times.begin(), times.end());
    // Called before messages, a local, is destroyed.
    MessageService::install(nullptr);
    std::printf("drug-generation %lld ms for %d items\n", times[times.size() / 2], taggedItems + untaggedItems);
    return 0;
}
