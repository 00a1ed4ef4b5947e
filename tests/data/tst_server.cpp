// What a database server does that the embedded file hides: several processes writing at once,
// widths enforced. Run on either engine; what only a server can show is skipped on SQLite.
#include "Dataset.h"
#include "DbError.h"
#include "DemoGenerator.h"
#include "Values.h"
#include "schema/Schema.h"
#include "Tdm_1.h"
#include "TestDb.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <cstdio>

namespace {

constexpr auto addMedicinesArgument = "--add-medicines";

// A second workstation as a process of its own: adds `count` hand-typed medicines to the
// database the config file names, and prints each code it was handed.
int addMedicines(const QString &configPath, int count)
{
    DbSettings settings;
    if (!Config::readFile(configPath, settings))
        return 2;
    Tdm_1 dm(nullptr, QStringLiteral("workstation"));
    try {
        dm.db_1.open(settings);
        for (int i = 0; i < count; ++i)
            std::printf("%s\n", qPrintable(dm.addManualMedicine(QStringLiteral("Paracetamol 500 mg"))));
    } catch (const DbError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    }
    return 0;
}

} // namespace

class TestServer : public QObject {
    Q_OBJECT

private slots:
    void init() { m_db = std::make_unique<TestDb>(); }
    void cleanup() { m_db.reset(); }

    void summarySavedOverAnotherWorkstationIsRefused_data();
    void summarySavedOverAnotherWorkstationIsRefused();
    void summaryStartedOnTwoWorkstationsIsOneRow_data();
    void summaryStartedOnTwoWorkstationsIsOneRow();
    void medicineCodesAreHandedOutOnceAcrossProcesses();
    void unreachableServerIsReportedWithoutThePassword();
    void demoGivesTheSameRowsOnEitherEngine();
    void typedMedicineIsCutToItsColumn();
    void tooLongTextIsRefusedNamingTheColumn();
    void serverStoppedDuringASave();
    void fullWidthTextsFitTheirColumnsOnEverySavePath();

private:
    std::unique_ptr<TestDb> m_db;
};

// Two workstations, each with its own connection, open the same draft summary. The second saves
// (or posts) first; the first one's save is then refused and the stored row is the second one's.
void TestServer::summarySavedOverAnotherWorkstationIsRefused_data()
{
    QTest::addColumn<bool>("posted");
    QTest::newRow("saved elsewhere: no lost update") << false;
    QTest::newRow("posted elsewhere") << true;
}

void TestServer::summarySavedOverAnotherWorkstationIsRefused()
{
    QFETCH(bool, posted);
    m_db->insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "HOSPITAL"}});
    const qint64 admission = m_db->insert("HIS_HOSPITALRECORD", {{"LASTNAME", "SANTOS"}, {"CANCELLED", "N"}});
    m_db->insert("HIS_PHICCF4", {{"HOSPITALRECORDID", admission},
                                 {"HISTORYOFPRESENTILLNESS", "FEVER"},
                                 {"UPDATEDDATETIME", QDateTime::currentDateTime().addSecs(-60)}});
    Tdm_1 first(nullptr, QStringLiteral("first")), second(nullptr, QStringLiteral("second"));
    for (Tdm_1 *workstation : {&first, &second}) {
        workstation->db_1.open(m_db->settings());
        QVERIFY(workstation->openAdmission(admission));
        workstation->openSummary();
    }
    const Tdm_1::Holder secondHolder{2, QStringLiteral("NURSE TWO"), QStringLiteral("10.0.0.2")};
    if (posted) {
        second.postSummary(admission, secondHolder.userId);
    } else {
        second.qry_RFA[u"HISTORYOFPRESENTILLNESS"] = QStringLiteral("THEIRS");
        second.stampSummary(admission, secondHolder);
        second.writeSummary(admission);
    }

    first.qry_RFA[u"HISTORYOFPRESENTILLNESS"] = QStringLiteral("MINE");
    first.stampSummary(admission, {1, QStringLiteral("NURSE ONE"), QStringLiteral("10.0.0.1")});
    QVERIFY_THROWS_EXCEPTION(StaleRowError, first.writeSummary(admission));
    QCOMPARE(m_db->scalar("SELECT HISTORYOFPRESENTILLNESS FROM HIS_PHICCF4").toString(), posted ? "FEVER" : "THEIRS");
    QCOMPARE(m_db->scalar("SELECT COALESCE(RTRIM(CF4POSTED), 'N') FROM HIS_PHICCF4").toString(), posted ? "Y" : "N");
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 1);
}

void TestServer::summaryStartedOnTwoWorkstationsIsOneRow_data()
{
    QTest::addColumn<QString>("typed"); // what the second typed into the summary it started
    QTest::newRow("nothing typed: it becomes the first's") << QString();
    QTest::newRow("typed: written over the first's, asked") << QStringLiteral("SECOND");
}

// Both workstations open an admission without a summary and both start one: the second's write
// finds the first's row instead of inserting another.
void TestServer::summaryStartedOnTwoWorkstationsIsOneRow()
{
    QFETCH(QString, typed);
    m_db->insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "HOSPITAL"}});
    const qint64 admission = m_db->insert("HIS_HOSPITALRECORD", {{"LASTNAME", "SANTOS"}, {"CANCELLED", "N"}});
    Tdm_1 first(nullptr, QStringLiteral("first")), second(nullptr, QStringLiteral("second"));
    for (Tdm_1 *workstation : {&first, &second}) {
        workstation->db_1.open(m_db->settings());
        QVERIFY(workstation->openAdmission(admission));
        workstation->openSummary();
    }
    const Tdm_1::Holder firstHolder{1, QStringLiteral("NURSE ONE"), QStringLiteral("10.0.0.1")};
    const Tdm_1::Holder secondHolder{2, QStringLiteral("NURSE TWO"), QStringLiteral("10.0.0.2")};
    first.qry_RFA[u"HISTORYOFPRESENTILLNESS"] = QStringLiteral("FIRST");
    first.stampSummary(admission, firstHolder);
    first.writeSummary(admission);

    if (!typed.isEmpty())
        second.qry_RFA[u"HISTORYOFPRESENTILLNESS"] = typed;
    QVERIFY(second.stampSummary(admission, secondHolder));
    QVERIFY_THROWS_EXCEPTION(StaleRowError, second.writeSummary(admission));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 1);
    // The window asks only when the second's summary holds something of its own.
    QCOMPARE(second.readStoredSummary(), !typed.isEmpty());
    second.overwriteStoredSummary();
    QCOMPARE(second.stampSummary(admission, secondHolder), false);
    second.writeSummary(admission);

    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 1);
    QCOMPARE(m_db->scalar("SELECT HISTORYOFPRESENTILLNESS FROM HIS_PHICCF4").toString(), typed.isEmpty() ? "FIRST" : typed);
    QCOMPARE(m_db->scalar("SELECT CREATEDBY FROM HIS_PHICCF4").toInt(), firstHolder.userId);
    QCOMPARE(m_db->scalar("SELECT RECORDHOLDERNAME FROM HIS_PHICCF4").toString(), secondHolder.userName);
    QCOMPARE(second.qry_RFA[u"HISTORYOFPRESENTILLNESS"].asString(), typed.isEmpty() ? "FIRST" : typed);
}

// Two workstations each add 50 hand-typed medicines at the same time: every one is saved, and no
// code is handed out twice.
void TestServer::medicineCodesAreHandedOutOnceAcrossProcesses()
{
    constexpr int each = 50;
    m_db->writeConfig(m_db->folder());
    const QString config = m_db->folder() + QStringLiteral("/config.txt");
    QProcess first, second;
    for (QProcess *process : {&first, &second})
        process->start(QCoreApplication::applicationFilePath(), {addMedicinesArgument, config, QString::number(each)});
    QStringList codes;
    for (QProcess *process : {&first, &second}) {
        QVERIFY(process->waitForFinished(120'000));
        QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                 process->readAllStandardError().constData());
        codes += QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    QCOMPARE(codes.size(), 2 * each);
    QCOMPARE(QSet<QString>(codes.cbegin(), codes.cend()).size(), 2 * each);
    QCOMPARE(m_db->scalar("SELECT COUNT(DISTINCT DRUGCODE) FROM LIB_MEDICINE WHERE ISMANUAL = 'Y'").toInt(), 2 * each);
}

void TestServer::unreachableServerIsReportedWithoutThePassword()
{
    if (TestDb::engine() == SqlEngine::SQLite)
        QSKIP("the embedded database has no server and no login");
    DbSettings settings = m_db->settings();
    settings.server = m_db->folder(); // a folder where no server listens
    settings.password = QStringLiteral("S3cret-pw");
    Connection connection(QStringLiteral("dm"));
    try {
        connection.open(settings);
        QFAIL("connected where no server listens");
    } catch (const DbError &error) {
        QVERIFY2(error.text().startsWith(QStringLiteral("Could not connect to the database server.")), qPrintable(error.text()));
        QVERIFY2(!error.text().contains(settings.password), qPrintable(error.text()));
    }
}

// The demo written into the tests' database and into an SQLite file of its own, with the same seed
// and day: every table holds the same rows, as the program reads them.
void TestServer::demoGivesTheSameRowsOnEitherEngine()
{
    DemoOptions options;
    options.admissions = 30;
    options.seed = 5;
    options.today = QDate(2026, 12, 1);
    generateDemo(m_db->db(), options);
    const QString fileConnection = QStringLiteral("demo-file");
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fileConnection);
        file.setDatabaseName(m_db->folder() + QStringLiteral("/demo.sqlite"));
        QVERIFY(file.open());
        Schema::create(file, SqlEngine::SQLite);
        generateDemo(file, options);
        // Each table's rows in key order, every value as the program reads it.
        const auto rows = [](QSqlDatabase &db, const TableDef &table) {
            QStringList names;
            for (const ColumnDef &column : table.columns)
                names << column.name;
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(names.join(u", "), table.name, table.keyColumn()));
            QStringList read;
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < table.columns.size(); ++i)
                    values << Values::asString(Values::toField(table.columns.at(i), query.value(i)));
                read << values.join(u'|');
            }
            return read;
        };
        int compared = 0;
        for (const TableDef &table : Schema::tables()) {
            if (table.keyColumn().isEmpty())
                continue;
            const QStringList written = rows(m_db->db(), table);
            QCOMPARE(written, rows(file, table));
            compared += int(written.size());
        }
        QVERIFY(compared > 100);
        file.close();
    }
    QSqlDatabase::removeDatabase(fileConnection);
}

// A medicine typed by hand longer than the library's description, in letters beyond ASCII: saved
// cut to the column's width, which the server takes.
void TestServer::typedMedicineIsCutToItsColumn()
{
    Tdm_1 dm(nullptr, QStringLiteral("dm"));
    dm.db_1.open(m_db->settings());
    const QString code = dm.addManualMedicine(QString(300, u'ñ'));
    QCOMPARE(m_db->scalar("SELECT DRUGDESCRIPTION FROM LIB_MEDICINE WHERE DRUGCODE = ?", {code}).toString(), QString(255, u'ñ'));
}

// A save whose field is wider than its column (a copy or a definition that does not cut to the
// column): the server refuses it, and the user reads which column and by how much; nothing is saved.
void TestServer::tooLongTextIsRefusedNamingTheColumn()
{
    if (TestDb::engine() == SqlEngine::SQLite)
        QSKIP("SQLite stores a text of any length in any column");
    Connection connection(QStringLiteral("dm"));
    connection.open(m_db->settings());
    Dataset medicine(connection);
    medicine.define("qry_Medicine", {"SELECT DRUGCODE, DRUGDESCRIPTION, GENERICNAME", "FROM LIB_MEDICINE", "", ";"},
                    {str("DRUGCODE", 100), str("DRUGDESCRIPTION", 300), str("GENERICNAME", 500)});
    medicine.setUpdateTarget("LIB_MEDICINE", "DRUGCODE", false);
    medicine.open();
    medicine.append();
    medicine[u"DRUGCODE"] = QStringLiteral("PARAC00001");
    medicine[u"DRUGDESCRIPTION"] = QString(300, u'ñ');
    medicine[u"GENERICNAME"] = QString(300, u'ñ');
    medicine.post();
    try {
        medicine.applyUpdates();
        QFAIL("a 300-character description was saved in a 255-character column");
    } catch (const DbError &error) {
        QVERIFY2(error.text().startsWith(QStringLiteral("Could not save to the database; nothing was saved.")), qPrintable(error.text()));
        QVERIFY2(error.text().contains(QStringLiteral("Too long for the database: DRUGDESCRIPTION holds at most 255 characters, "
                                                      "and 300 were given.")),
                 qPrintable(error.text()));
        QVERIFY2(!error.text().contains(QStringLiteral("GENERICNAME")), qPrintable(error.text())); // it fits
    }
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM LIB_MEDICINE").toInt(), 0);
    QVERIFY(medicine.hasPendingUpdates());
}

// The server stops at once (as in a power cut) while a new summary is being saved: its row is sent,
// the admission's is not. The user reads that the connection was lost, and a try while the server
// is down that it cannot be reached; once the server is back, nothing of the save is there, the
// same data module connects again by itself, and saving again writes the summary once.
void TestServer::serverStoppedDuringASave()
{
    if (TestDb::engine() == SqlEngine::SQLite)
        QSKIP("the embedded database has no server to stop");
    // The cluster the tests run on, stopped and started by the script that made it (as its user).
    const QString cluster = qEnvironmentVariable("ZUD_TEST_PG_HOST");
    if (!QFileInfo::exists(cluster + QStringLiteral("/data/postmaster.pid")))
        QSKIP("ZUD_TEST_PG_HOST names no cluster of scripts/pg-cluster.sh that this test may stop");
    const auto server = [&cluster](const char *action) {
        return QProcess::execute(QStringLiteral(ZUD_SOURCE_DIR "/scripts/pg-cluster.sh"), {QLatin1String(action), cluster});
    };
    m_db->insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "HOSPITAL"}});
    const qint64 admission = m_db->insert("HIS_HOSPITALRECORD", {{"LASTNAME", "SANTOS"}, {"CANCELLED", "N"}});
    Tdm_1 dm(nullptr, QStringLiteral("dm"));
    dm.db_1.open(m_db->settings());
    QVERIFY(dm.openAdmission(admission));
    dm.openSummary();
    dm.qry_RFA[u"HISTORYOFPRESENTILLNESS"] = QStringLiteral("FEVER");
    dm.stampSummary(admission, {1, QStringLiteral("NURSE ONE"), QStringLiteral("10.0.0.1")});
    bool stopped = false;
    // The next tests need the server, whatever this one finds.
    auto resume = qScopeGuard([&] {
        if (stopped)
            server("resume");
    });
    dm.db_1.setTrace([&](const QString &sql, const QSqlQuery &) {
        if (!stopped && sql.startsWith(QStringLiteral("UPDATE HIS_HOSPITALRECORD")))
            stopped = server("crash") == 0;
    });
    const auto failureOf = [&dm, admission] {
        try {
            dm.writeSummary(admission);
        } catch (const DbError &error) {
            return error.text();
        }
        return QString();
    };
    QString text = failureOf();
    dm.db_1.setTrace({});
    QVERIFY(stopped);
    QVERIFY2(text.startsWith(QStringLiteral("The connection to the database was lost; nothing was saved. Check that the "
                                            "database server is running")),
             qPrintable(text));
    text = failureOf();
    QVERIFY2(text.startsWith(QStringLiteral("Could not connect to the database server.")), qPrintable(text));

    resume.dismiss();
    QCOMPARE(server("resume"), 0);
    m_db->reconnect();
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 0);
    dm.writeSummary(admission);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 1);
    QCOMPARE(m_db->scalar("SELECT HISTORYOFPRESENTILLNESS FROM HIS_PHICCF4").toString(), "FEVER");
    QVERIFY(!dm.summaryModified());
}

// Every dataset the program saves through, each with one row whose texts fill their fields (what
// the boxes bound to them take) in letters beyond ASCII: the server takes every row, so no box
// holds more than its column. One character more than the first bounded column holds is refused
// naming that column.
void TestServer::fullWidthTextsFitTheirColumnsOnEverySavePath()
{
    if (TestDb::engine() == SqlEngine::SQLite)
        QSKIP("SQLite stores a text of any length in any column");
    Tdm_1 dm(nullptr, QStringLiteral("dm"));
    dm.db_1.open(m_db->settings());
    const QString letters = QStringLiteral("ÑÉÁÍÓÚÜÇ");
    int saved = 0;
    for (const Dataset *dataset : dm.findChildren<Dataset *>()) {
        if (dataset->updateTable().isEmpty())
            continue;
        const TableDef *table = Schema::table(dataset->updateTable());
        QVERIFY2(table, qPrintable(dataset->updateTable()));
        // A letter of its own for each dataset: two datasets of one table write distinct keys.
        const QChar letter = letters.at(saved % letters.size());
        QStringList columns;
        QVariantList values;
        QString bounded; // the first bounded text column, to overfill
        for (const FieldDef &field : dataset->fields()) {
            const ColumnDef *column = table->column(field.name);
            if (field.calculated || !column || column->identity || columns.contains(column->name))
                continue;
            QVariant value;
            if (field.type == FieldType::String || field.type == FieldType::FixedString || field.type == FieldType::Text) {
                value = QString(field.size > 0 ? field.size : 2000, letter);
                if (bounded.isEmpty() && column->size > 0 && column->type != FieldType::Text)
                    bounded = column->name;
            } else if (column->required) {
                value = column->type == FieldType::DateTime ? QVariant(QDateTime::currentDateTime()) : QVariant(1);
            } else {
                continue;
            }
            columns << column->name;
            values << value;
        }
        try {
            dm.db_1.insertRow(table->name, columns, values, table->identityColumn());
        } catch (const DbError &error) {
            QFAIL(qPrintable(dataset->name() + QStringLiteral(": ") + error.text()));
        }
        ++saved;
        if (bounded.isEmpty())
            continue;
        const qsizetype at = columns.indexOf(bounded);
        values[at] = QString(table->column(bounded)->size + 1, letter);
        try {
            dm.db_1.insertRow(table->name, columns, values, table->identityColumn());
            QFAIL(qPrintable(dataset->name() + QStringLiteral(": a text longer than ") + bounded + QStringLiteral(" was saved")));
        } catch (const DbError &error) {
            QVERIFY2(error.text().contains(QStringLiteral("Too long for the database: %1 holds at most").arg(bounded)),
                     qPrintable(error.text()));
        }
    }
    QVERIFY(saved >= 15);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String(addMedicinesArgument))
        return addMedicines(arguments.at(2), arguments.at(3).toInt());
    TestServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_server.moc"
