/*
 * Exercises Dataset, MemTable, Dialect, DbError, Connection and the row storage types, each test
 * against a fresh TestDb opened by init. Tests make datasets through summaryDataset and
 * patientSearch or on the stack, change rows and post them into the dataset's cache. They then
 * check with direct TestDb queries what applyUpdates wrote, or did not write when a write was
 * refused or a row was stale. Some tests run only on SQLite and skip otherwise. Others call
 * Dialect, DbError or an unopened Connection directly to check the statements and messages they
 * make.
 */
#include "Dataset.h"
#include "DbError.h"
#include "Guard.h"
#include "MemTable.h"
#include "ScriptedMessages.h"
#include "Tdm_1.h"
#include "TestDb.h"
#include "schema/Schema.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

class TestDataset : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void editOnEmptyResultInsertsOnApply();
    void closeDiscardsUnappliedChanges();
    void searchTextIsBound_data();
    void searchTextIsBound();
    void updateWritesOnlyChangedColumns();
    void rejectedWriteReachesTheUser();
    void retryAfterRefusalWritesOnce();
    void staleRowIsNotOverwritten_data();
    void staleRowIsNotOverwritten();
    void writesOfATransactionStandOrFallTogether();
    void openErrorLeavesDatasetClosed();
    void navigationLocateAndBookmarks();
    void stringsAreCutToTheFieldSize();
    void serverTimeComesFromTheFirstCompanyRow();
    void memTableKeepsItsSortOrder();
    void calculatedFieldsFollowTheRowBeingEdited();
    void hospitalAddressAndAccreditationBoxes_data();
    void hospitalAddressAndAccreditationBoxes();
    void sqliteReadsTheClockInStoredForm();
    void postgreSqlRewritesOnlyWhatItCannotRun_data();
    void postgreSqlRewritesOnlyWhatItCannotRun();
    void failuresSayWhatFailedAndWhatToCheck();
    void lockWaitsAndRepeatedDriverTexts();
    void tooLongRefusalsNameTheColumn_data();
    void tooLongRefusalsNameTheColumn();
    void storedDateTimesReadAsLocalTime_data();
    void storedDateTimesReadAsLocalTime();
    void dateTimesAreWrittenAndBoundAsLocalTime();
    void statementsAreForwardOnly();
    void rowKeepsWhatWasSet_data();
    void rowKeepsWhatWasSet();

private:
    Dataset &summaryDataset();
    Dataset &patientSearch(const QString &text);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Connection> m_connection;
    // Datasets made by the helpers live here, so the references the helpers return stay valid
    // until cleanup. Each is held by unique_ptr, so a Dataset keeps its address when the vector
    // grows.
    std::vector<std::unique_ptr<Dataset>> m_datasets;
};

void TestDataset::init()
{
    m_db = std::make_unique<TestDb>();
    m_connection = std::make_unique<Connection>("tst_dataset");
    m_connection->open(m_db->settings());
}

void TestDataset::cleanup()
{
    // Datasets go first because they were made on the connection. The connection goes before the
    // test database it opened.
    m_datasets.clear();
    m_connection.reset();
    m_db.reset();
}

Dataset &TestDataset::summaryDataset()
{
    auto dataset = std::make_unique<Dataset>(*m_connection);
    dataset->define("qry_RFA", {"SELECT *", "FROM HIS_PHICCF4", "", "ORDER BY ID"}, Schema::fieldsOf(u"HIS_PHICCF4"));
    dataset->setUpdateTarget("HIS_PHICCF4", "ID");
    m_datasets.push_back(std::move(dataset));
    return *m_datasets.back();
}

// Fills the WHERE slot with a LIKE on the bound :t, the text wrapped in percent signs, and opens
// at once. The text is bound as a value and never becomes part of the statement's text.
Dataset &TestDataset::patientSearch(const QString &text)
{
    auto dataset = std::make_unique<Dataset>(*m_connection);
    dataset->define("brw_Search", {"SELECT ID, LASTNAME", "FROM HIS_HOSPITALRECORD", "", "ORDER BY ID"},
                    {int64("ID"), str("LASTNAME", 30)});
    dataset->setLine(2, "WHERE LASTNAME LIKE :t", {{"t", "%" + text + "%"}});
    dataset->open();
    m_datasets.push_back(std::move(dataset));
    return *m_datasets.back();
}

// Editing an empty result becomes an insert. Post keeps the row in the dataset's cache, and only
// applyUpdates writes it and reads the new identity back into ID.
void TestDataset::editOnEmptyResultInsertsOnApply()
{
    Dataset &rfa = summaryDataset();
    // ID 0 is expected to match no row, so the result is empty.
    rfa.setLine(2, "WHERE ID = :id", {{"id", 0}});
    rfa.open();
    QCOMPARE(rfa.recordCount(), 0);
    rfa.edit();
    QCOMPARE(rfa.state(), AbstractDataset::State::Insert);
    rfa["HOSPITALRECORDID"] = 42;
    rfa["OBAPPLICABLE"] = "Y";
    rfa.post();
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 0); // cached until applied
    rfa.applyUpdates();

    const qint64 id = m_db->scalar("SELECT ID FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = 42").toLongLong();
    QVERIFY(id > 0);
    QCOMPARE(rfa["ID"].asLargeInt(), id); // the identity is read back into the row
    QCOMPARE(m_db->scalar("SELECT OBAPPLICABLE FROM HIS_PHICCF4").toString(), "Y");
    QVERIFY(!rfa.hasPendingUpdates());
}

// A change to the stored row and an appended row are both posted, then close drops them. The
// reopened dataset shows the stored text, and a later applyUpdates has nothing to write.
void TestDataset::closeDiscardsUnappliedChanges()
{
    m_db->insert("HIS_PHICCF4", {{"HOSPITALRECORDID", 7}, {"PAIN_SITE", "LEFT KNEE"}});
    Dataset &rfa = summaryDataset();
    rfa.open();
    rfa.edit();
    rfa["PAIN_SITE"] = "RIGHT KNEE";
    rfa.post();
    rfa.append();
    rfa["HOSPITALRECORDID"] = 8;
    rfa.post();
    rfa.close();
    rfa.open();
    QCOMPARE(rfa.recordCount(), 1);
    QCOMPARE(rfa["PAIN_SITE"].asString(), "LEFT KNEE");
    rfa.applyUpdates();
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 1);
    QCOMPARE(m_db->scalar("SELECT PAIN_SITE FROM HIS_PHICCF4").toString(), "LEFT KNEE");
}

// Rows give a search text and the last names it must find among D'ANGELO, DELA CRUZ and SANTOS.
// Quotes and semicolons match as plain characters, while % and _ keep their LIKE meaning, because
// the text is bound as it is.
void TestDataset::searchTextIsBound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("apostrophe finds the name with it") << "D'ANGELO" << QStringList{"D'ANGELO"};
    QTest::newRow("quote cannot end the literal") << "' OR '1'='1" << QStringList{};
    QTest::newRow("statement cannot be stacked") << "'; DELETE FROM HIS_HOSPITALRECORD; --" << QStringList{};
    QTest::newRow("percent stays a wildcard of LIKE") << "DELA%CRUZ" << QStringList{"DELA CRUZ"};
    QTest::newRow("underscore stays a wildcard of LIKE") << "SANT_S" << QStringList{"SANTOS"};
    // 300 A's are longer than the 30-character field, and binding them must neither fail nor
    // match.
    QTest::newRow("300 characters find nothing") << QString(300, 'A') << QStringList{};
    QTest::newRow("empty text finds every row") << "" << QStringList{"D'ANGELO", "DELA CRUZ", "SANTOS"};
}

void TestDataset::searchTextIsBound()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    for (const char *name : {"D'ANGELO", "DELA CRUZ", "SANTOS"})
        m_db->insert("HIS_HOSPITALRECORD", {{"LASTNAME", name}, {"CANCELLED", "N"}});

    Dataset &search = patientSearch(text);
    QStringList names;
    for (search.first(); !search.eof(); search.next())
        names << search["LASTNAME"].asString();
    QCOMPARE(names, found);
    // The count of three proves that the DELETE inside the search text never ran.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_HOSPITALRECORD").toInt(), 3);
}

// Only PAIN_SITE was changed in the dataset, so the update must name that column alone. Otherwise
// the "96" written meanwhile would be overwritten with the "80" read at open.
void TestDataset::updateWritesOnlyChangedColumns()
{
    const qint64 id = m_db->insert("HIS_PHICCF4", {{"HOSPITALRECORDID", 5}, {"PAIN_SITE", "HEAD"}, {"VITALHR", "80"}});
    Dataset &rfa = summaryDataset();
    rfa.open();
    rfa.edit();
    rfa["PAIN_SITE"] = "CHEST";
    rfa.post();
    // Another workstation changes another column meanwhile.
    m_db->exec("UPDATE HIS_PHICCF4 SET VITALHR = '96' WHERE ID = ?", {id});
    rfa.applyUpdates();
    QCOMPARE(m_db->scalar("SELECT PAIN_SITE FROM HIS_PHICCF4").toString(), "CHEST");
    // A fixed-width column comes back padded from a server.
    QCOMPARE(m_db->scalar("SELECT RTRIM(VITALHR) FROM HIS_PHICCF4").toString(), "96");
}

// Two appended rows go in one applyUpdates, the second reusing a stored key. guarded reports the
// failure by returning false, and ScriptedMessages collects what would have been shown to the
// user.
void TestDataset::rejectedWriteReachesTheUser()
{
    m_db->insert("LIB_MEDICINE", {{"DRUGCODE", "PARAC0001"}, {"DRUGDESCRIPTION", "PARACETAMOL"}});
    Dataset medicine(*m_connection);
    medicine.define("qry_Medicine", {"SELECT *", "FROM LIB_MEDICINE", "", ";"}, Schema::fieldsOf(u"LIB_MEDICINE"));
    medicine.setUpdateTarget("LIB_MEDICINE", "DRUGCODE", false);
    medicine.open();
    medicine.append();
    medicine["DRUGCODE"] = "AMOXI0001";
    medicine.post();
    medicine.append();
    medicine["DRUGCODE"] = "PARAC0001"; // the key is taken
    medicine.post();

    ScriptedMessages messages;
    bool finished = false;
    QVERIFY(!guarded([&] {
        medicine.applyUpdates();
        finished = true;
    }));
    QVERIFY(!finished); // the handler stops at the failure
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].kind, MessageService::Kind::Error);
    // SQLite and the servers word the duplicate key differently, so the check looks for the
    // engine's own words.
    const char *const taken = TestDb::engine() == SqlEngine::SQLite ? "UNIQUE constraint failed" : "violates unique constraint";
    QVERIFY2(messages.shown[0].text.contains(taken), qPrintable(messages.shown[0].text));
    // One transaction: the good row is not written either, and both stay pending.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM LIB_MEDICINE").toInt(), 1);
    QVERIFY(medicine.hasPendingUpdates());
}

// A refused write keeps every change pending; once the cause is gone, one retry writes each row once.
void TestDataset::retryAfterRefusalWritesOnce()
{
    Dataset &rfa = summaryDataset();
    rfa.open();
    rfa.edit();
    rfa["HISTORYOFPRESENTILLNESS"] = "FEVER";
    rfa.post();
    // refuseWrites makes the test database reject writes to the table. The first applyUpdates
    // throws, and the posted row stays pending rather than being dropped.
    m_db->refuseWrites("HIS_PHICCF4");
    QVERIFY_THROWS_EXCEPTION(DbError, rfa.applyUpdates());
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 0);
    QVERIFY(rfa.hasPendingUpdates());

    m_db->allowWrites("HIS_PHICCF4");
    rfa.applyUpdates();
    QVERIFY(!rfa.hasPendingUpdates());
    rfa.applyUpdates(); // nothing left to send
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 1);
    QCOMPARE(m_db->scalar("SELECT HISTORYOFPRESENTILLNESS FROM HIS_PHICCF4").toString(), "FEVER");

    // This time only UPDATE is refused, so the insert above stands and the change to it fails. The
    // error carries TestDb::refusalText for the table.
    m_db->refuseWrites("HIS_PHICCF4", {"UPDATE"});
    rfa.edit();
    rfa["HISTORYOFPRESENTILLNESS"] = "COUGH";
    rfa.post();
    try {
        rfa.applyUpdates();
        QFAIL("the update was not refused");
    } catch (const DbError &error) {
        QVERIFY2(error.text().contains(TestDb::refusalText("HIS_PHICCF4")), qPrintable(error.text()));
    }
    // The stored row keeps the text applied before the refused update.
    QCOMPARE(m_db->scalar("SELECT HISTORYOFPRESENTILLNESS FROM HIS_PHICCF4").toString(), "FEVER");
}

// The same stamp is stored in three text forms. Each form must be taken as the value read at open,
// so a difference of form alone never counts as a change made elsewhere.
void TestDataset::staleRowIsNotOverwritten_data()
{
    QTest::addColumn<QString>("storedStamp"); // as another program left it in the database
    QTest::addColumn<bool>("changedMeanwhile");
    QTest::newRow("unchanged") << "2021-03-05T14:30:00.123" << false;
    QTest::newRow("unchanged, kept with a blank") << "2021-03-05 14:30:00.123" << false;
    QTest::newRow("unchanged, without milliseconds") << "2021-03-05 14:30:00" << false;
    QTest::newRow("saved elsewhere meanwhile") << "2021-03-05T14:30:00.123" << true;
}

// The version columns must still hold what was read: a row saved elsewhere meanwhile is not
// overwritten (the change stays pending) until the dataset is rebased on the stored row.
void TestDataset::staleRowIsNotOverwritten()
{
    QFETCH(QString, storedStamp);
    QFETCH(bool, changedMeanwhile);
    m_db->exec("INSERT INTO HIS_PHICCF4 (HOSPITALRECORDID, UPDATEDDATETIME, HISTORYOFPRESENTILLNESS) VALUES (1, ?, 'FEVER')",
               {storedStamp});
    Dataset &rfa = summaryDataset();
    // Set before open, so that the values of both columns are read with the row.
    rfa.setVersionColumns({"UPDATEDDATETIME", "CF4POSTED"});
    rfa.open();
    rfa.edit();
    rfa["HISTORYOFPRESENTILLNESS"] = "MINE";
    rfa.post();
    if (changedMeanwhile)
        m_db->exec("UPDATE HIS_PHICCF4 SET HISTORYOFPRESENTILLNESS = 'THEIRS', UPDATEDDATETIME = '2021-03-05T14:31:00.000'");
    const auto history = [this] { return m_db->scalar("SELECT HISTORYOFPRESENTILLNESS FROM HIS_PHICCF4").toString(); };
    if (!changedMeanwhile) {
        rfa.applyUpdates();
        QCOMPARE(history(), "MINE");
        return;
    }
    // The write throws StaleRowError, leaves the other program's text in place and keeps the
    // change pending.
    QVERIFY_THROWS_EXCEPTION(StaleRowError, rfa.applyUpdates());
    QCOMPARE(history(), "THEIRS");
    QVERIFY(rfa.hasPendingUpdates());

    // A second dataset reads the row as now stored. After rebaseOn with it the retry overwrites
    // "THEIRS", and the table still holds one row.
    Dataset &stored = summaryDataset();
    stored.open();
    rfa.rebaseOn(stored);
    rfa.applyUpdates();
    QCOMPARE(history(), "MINE");
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 1);
}

// Writes made inside a transaction of the connection are final only with it: a refusal later
// in it takes back what went before, and every change stays pending for the retry.
void TestDataset::writesOfATransactionStandOrFallTogether()
{
    const qint64 admission = m_db->insert("HIS_HOSPITALRECORD", {{"LASTNAME", "SANTOS"}, {"CHIEFCOMPLAINT", "FEVER"}});
    Dataset &rfa = summaryDataset();
    rfa.open();
    rfa.edit(); // a new row
    rfa["HOSPITALRECORDID"] = double(admission);
    Dataset admissions(*m_connection);
    admissions.define("qry_HospRec", {"SELECT ID, CHIEFCOMPLAINT", "FROM HIS_HOSPITALRECORD", "", ";"},
                      {int64("ID"), str("CHIEFCOMPLAINT", 255)});
    admissions.setUpdateTarget("HIS_HOSPITALRECORD", "ID");
    admissions.open();
    admissions.edit();
    admissions["CHIEFCOMPLAINT"] = "COUGH";
    // Both writes run inside one Connection::Transaction. When applyUpdates throws, the lambda
    // leaves without commit, and the checks after the throw show that no transaction is left open.
    const auto writeBoth = [&] {
        Connection::Transaction transaction(*m_connection);
        rfa.applyUpdates();
        admissions.applyUpdates();
        transaction.commit();
    };

    // The second dataset's write is refused after the first was sent. The first must be taken back
    // too: no HIS_PHICCF4 row, and the new row is still new and pending.
    m_db->refuseWrites("HIS_HOSPITALRECORD");
    QVERIFY_THROWS_EXCEPTION(DbError, writeBoth());
    QVERIFY(!m_connection->inTransaction());
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 0);
    QVERIFY(rfa.hasPendingUpdates() && rfa.currentRowIsNew());
    QVERIFY(admissions.hasPendingUpdates());

    m_db->allowWrites("HIS_HOSPITALRECORD");
    writeBoth();
    QVERIFY(!rfa.hasPendingUpdates() && !admissions.hasPendingUpdates());
    QVERIFY(!rfa["ID"].isNull()); // the new row's identity, taken over on commit
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 1);
    QCOMPARE(m_db->scalar("SELECT CHIEFCOMPLAINT FROM HIS_HOSPITALRECORD").toString(), "COUGH");
}

// The driver's text naming the column reaches the DbError, in whatever letter case the engine
// uses.
void TestDataset::openErrorLeavesDatasetClosed()
{
    Dataset broken(*m_connection);
    broken.define("brw_Broken", {"SELECT NOSUCHCOLUMN", "FROM HIS_HOSPITALRECORD", "", ";"}, {str("NOSUCHCOLUMN")});
    try {
        broken.open();
        QFAIL("open should fail");
    } catch (const DbError &error) {
        QVERIFY2(error.text().contains("NOSUCHCOLUMN", Qt::CaseInsensitive), qPrintable(error.text()));
    }
    // A failed open leaves the dataset inactive, not half open with no rows.
    QVERIFY(!broken.isActive());
}

void TestDataset::navigationLocateAndBookmarks()
{
    for (const char *name : {"AQUINO", "BAUTISTA", "CRUZ"})
        m_db->insert("HIS_HOSPITALRECORD", {{"LASTNAME", name}});
    Dataset &list = patientSearch("");
    // recNo counts from 1, and open places the dataset on the first row.
    QCOMPARE(list.recNo(), 1);
    QVERIFY(!list.eof());
    // last sets eof while staying on the final row, whose fields still read.
    list.last();
    QVERIFY(list.eof());
    QCOMPARE(list["LASTNAME"].asString(), "CRUZ");

    QVERIFY(list.locate(u"LASTNAME", "BAUTISTA"));
    QCOMPARE(list.recNo(), 2);
    const auto mark = list.bookmark();
    QVERIFY(!list.locate(u"LASTNAME", "REYES"));
    QCOMPARE(list.recNo(), 2); // a failed locate stays put
    list.first();
    list.gotoBookmark(mark);
    QCOMPARE(list["LASTNAME"].asString(), "BAUTISTA");
    QVERIFY(list.locate(u"ID", QString("3"))); // compared as the field's type
    QCOMPARE(list["LASTNAME"].asString(), "CRUZ");

    QVERIFY_THROWS_EXCEPTION(std::logic_error, list.edit()); // brw_ datasets are read only
    // An unknown field name throws as soon as its value is asked for.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, list["NOSUCHFIELD"].asString());
}

void TestDataset::stringsAreCutToTheFieldSize()
{
    // A text longer than the field (a wider column of the hospital's, here a literal: a server
    // keeps the column's own width).
    m_db->insert("HIS_DISPOSITION", {{"NAME", "DAMA"}});
    Dataset disposition(*m_connection);
    disposition.define("brw_Disposition", {"SELECT ID, 'DISCHARGED AGAINST MEDICAL ADVICE' AS NAME", "FROM HIS_DISPOSITION", "", ";"},
                       {int64("ID"), str("NAME")});
    // NAME has no size given, so the 33-character literal is cut to its first 20 characters when
    // it is read.
    disposition.open();
    QCOMPARE(disposition["NAME"].asString(), "DISCHARGED AGAINST M"); // a string field holds 20 by default

    // A fixed-length column comes back padded from SQL Server and is read trimmed.
    m_db->insert("INV_FREQUENCY", {{"NAME", "Q4H   "}});
    Dataset frequency(*m_connection);
    frequency.define("brw_Padded", {"SELECT NAME", "FROM INV_FREQUENCY", "", ";"}, {fixedStr("NAME", 50)});
    frequency.open();
    QCOMPARE(frequency["NAME"].asString(), "Q4H");

    Dataset &rfa = summaryDataset();
    rfa.open();
    rfa.append();
    // RECORDHOLDERIP takes 25 characters by its schema field, so the 40 ones are cut as soon as
    // they are set, before any post.
    rfa["RECORDHOLDERIP"] = QString(40, '1');
    QCOMPARE(rfa["RECORDHOLDERIP"].asString().size(), 25);
    // An unset date field is null, yet reads as 30 December 1899 at midnight, the zero date-time.
    // An unset float reads as 0.
    QVERIFY(rfa["LMP"].isNull());
    QCOMPARE(rfa["LMP"].asDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    QCOMPARE(rfa["HEIGHT"].asFloat(), 0.0);
}

void TestDataset::serverTimeComesFromTheFirstCompanyRow()
{
    // With no row in SYS_COMPANYLIST, serverNow gives the zero date-time.
    Tdm_1 dm;
    dm.db_1.open(m_db->settings());
    QCOMPARE(dm.serverNow(), QDateTime(QDate(1899, 12, 30), QTime(0, 0))); // no company row: zero time

    for (int id = 1; id <= 3; ++id)
        m_db->insert("SYS_COMPANYLIST", {{"ID", id}, {"NAME", QString("BRANCH %1").arg(id)}});
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // With three rows the clock is read through brw_ST, which is left on row 1 of 3. The window of
    // a second either side allows for the read falling between the test's own two clock readings.
    const QDateTime now = dm.serverNow(dm.brw_ST);
    QVERIFY2(now >= before && now <= QDateTime::currentDateTime().addSecs(1), qPrintable(now.toString(Qt::ISODateWithMs)));
    QCOMPARE(dm.brw_ST.recordCount(), 3);
    QCOMPARE(dm.brw_ST.recNo(), 1);
}

// setIndexFieldNames sorts by RANK, then NAME, so B (rank 1) comes before A and C (rank 2). A row
// posted later goes into its sorted place: BB with rank 1 sorts after B and becomes row 2. Opening
// the table again empties it.
void TestDataset::memTableKeepsItsSortOrder()
{
    MemTable table;
    table.define("tb_Test", {str("NAME", 20), int32("RANK")});
    table.open();
    for (const auto &[name, rank] : {std::pair{"C", 2}, {"A", 2}, {"B", 1}}) {
        table.append();
        table["NAME"] = name;
        table["RANK"] = rank;
    }
    // The three names all arrive, so each append posted the row before it, and only the last row
    // needs this post.
    table.post();
    table.setIndexFieldNames("RANK;NAME");
    QStringList order;
    for (table.first(); !table.eof(); table.next())
        order << table["NAME"].asString();
    QCOMPARE(order, QStringList({"B", "A", "C"}));

    table.append();
    table["NAME"] = "BB";
    table["RANK"] = 1;
    table.post();
    QCOMPARE(table.recNo(), 2); // posted into its place
    table.open();
    QCOMPARE(table.recordCount(), 0);
}

void TestDataset::calculatedFieldsFollowTheRowBeingEdited()
{
    MemTable table;
    table.define("tb_Test", {str("LAST", 20), str("FIRST", 20), calc(str("NAME", 42))});
    int rules = 0;
    // The rule counts its runs, so the test can see when a calculated field is worked out.
    table.setCalcRule([&rules](CalcRow &row) {
        ++rules;
        row[u"NAME"] = row[u"LAST"].asString() + QStringLiteral(", ") + row[u"FIRST"].asString();
    });
    table.setIndexFieldNames("NAME");
    table.open();
    for (const auto &[last, first] : {std::pair{"SANTOS", "JUAN"}, {"CRUZ", "ANA"}}) {
        table.append();
        table["LAST"] = last;
        // With FIRST still unset, the name reads "SANTOS, ".
        QCOMPARE(table["NAME"].asString(), QString::fromLatin1(last) + QStringLiteral(", ")); // read while editing
        table["FIRST"] = first;
    }
    table.post();
    // The new rows were placed by their calculated name.
    table.first();
    // The rows are in calculated-name order: "CRUZ, ANA" sorts before "SANTOS, JUAN".
    QCOMPARE(table["NAME"].asString(), u"CRUZ, ANA");

    // Values set one after another run the rule once, when the row is read or posted.
    table.edit();
    // Reset after edit, so that only runs caused by the three sets below are counted.
    rules = 0;
    table["LAST"] = "DELA CRUZ";
    table["FIRST"] = "MARIA";
    table["LAST"] = "DE LA CRUZ";
    QCOMPARE(rules, 0);
    QCOMPARE(table["NAME"].asString(), u"DE LA CRUZ, MARIA");
    table.post();
    // The read above already ran the rule, and nothing was set between it and post, so post does
    // not run it again and the count stays at 1.
    QCOMPARE(rules, 1);
    QCOMPARE(table["NAME"].asString(), u"DE LA CRUZ, MARIA");

    // A cancelled edit leaves the posted name.
    table.edit();
    table["FIRST"] = "ROSA";
    table.cancel();
    QCOMPARE(table["NAME"].asString(), u"DE LA CRUZ, MARIA");
    table.edit();
    table["FIRST"] = "ROSA";
    // The same change, posted this time, does reach the calculated name.
    table.post();
    QCOMPARE(table["NAME"].asString(), u"DE LA CRUZ, ROSA");
}

// Parts are upper-cased and joined with ", ". A part that is missing or only blanks is left out,
// except the province, whose absence still leaves the separator after the city. The accreditation
// number fills nine one-character boxes, and boxes past its end are empty.
void TestDataset::hospitalAddressAndAccreditationBoxes_data()
{
    QTest::addColumn<QVariantMap>("company");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("boxes");

    const QStringList none(9, QString());
    QTest::newRow("all parts, nine characters")
        << QVariantMap{{"NOSTREET", "123 Rizal St."}, {"BARANGAY", "Poblacion"}, {"CITY", "Tagum City"},
                       {"PROVINCE", "Davao del Norte"}, {"PHICACCREDITATIONNO", "H12345678"}}
        << "123 RIZAL ST., POBLACION, TAGUM CITY, DAVAO DEL NORTE"
        << QStringList{"H", "1", "2", "3", "4", "5", "6", "7", "8"};
    QTest::newRow("blank parts skipped, five characters")
        << QVariantMap{{"NOSTREET", "  "}, {"CITY", "Iloilo City"}, {"PROVINCE", "Iloilo"}, {"PHICACCREDITATIONNO", "H0987"}}
        << "ILOILO CITY, ILOILO" << QStringList{"H", "0", "9", "8", "7", "", "", "", ""};
    QTest::newRow("blank province leaves the separator")
        << QVariantMap{{"NOSTREET", "Km. 5"}, {"BARANGAY", "Lanang"}, {"CITY", "Davao City"}} << "KM. 5, LANANG, DAVAO CITY, "
        << none;
}

void TestDataset::hospitalAddressAndAccreditationBoxes()
{
    QFETCH(QVariantMap, company);
    QFETCH(QString, address);
    QFETCH(QStringList, boxes);
    // The row asked for is ID 1. The second company row, ID 2, must be left out by the WHERE, so
    // the count of 1 checks that the filter took effect.
    company.insert("ID", 1);
    m_db->insert("SYS_COMPANYLIST", company);
    m_db->insert("SYS_COMPANYLIST", {{"ID", 2}, {"NOSTREET", "Other branch"}});

    Tdm_1 dm;
    dm.db_1.open(m_db->settings());
    Tdm_1::requery(dm.brw_HCI, 2, "WHERE ID = 1");
    QCOMPARE(dm.brw_HCI.recordCount(), 1);
    QCOMPARE(dm.brw_HCI["ADDRESS"].asString(), address);
    QStringList accreditation;
    for (int k = 1; k <= 9; ++k)
        accreditation << dm.brw_HCI[QString("ACC%1").arg(k)].asString();
    QCOMPARE(accreditation, boxes);
}

void TestDataset::sqliteReadsTheClockInStoredForm()
{
    // The clock must compare with date-times Qt stored ("yyyy-MM-ddThh:mm:ss.zzz").
    const Dialect sqlite(SqlEngine::SQLite);
    // CURRENT_TIMESTAMP becomes SQLite's strftime in local time, with %f giving seconds and
    // milliseconds in the "T" form Qt stores. SQL Server keeps the statement as written.
    QCOMPARE(sqlite.adapt("SELECT CURRENT_TIMESTAMP AS NOW from x"),
             "SELECT strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime') AS NOW from x");
    QCOMPARE(Dialect(SqlEngine::SqlServer).adapt("SELECT CURRENT_TIMESTAMP AS NOW"), "SELECT CURRENT_TIMESTAMP AS NOW");
    // Table hints are SQL Server's; SQLite's transaction holds the write lock instead.
    const QString held = "SELECT *\nFROM LIB_MEDICINE\nWITH (UPDLOCK, HOLDLOCK) WHERE DRUGCODE = :code";
    // The lock hint is cut out, and the blank that followed it is kept before WHERE.
    QCOMPARE(sqlite.adapt(held), "SELECT *\nFROM LIB_MEDICINE\n WHERE DRUGCODE = :code");
    QCOMPARE(Dialect(SqlEngine::SqlServer).adapt(held), held);
    // One batch turns off row counts, inserts with positional marks and selects the new identity
    // as BIGINT, so the insert reads its own key back.
    QCOMPARE(Dialect(SqlEngine::SqlServer).insertStatement("T", {"A", "B"}, "ID"),
             "SET NOCOUNT ON; INSERT INTO T (A, B) VALUES (?, ?); SELECT CAST(SCOPE_IDENTITY() AS BIGINT)");

    m_db->insert("SYS_COMPANYLIST", {{"ID", 1}});
    const QDateTime stored = QDateTime::currentDateTime().addSecs(-5);
    // A row stored five seconds ago must compare as earlier than the adapted clock. As texts this
    // holds only when both use the same form; with a blank for the "T", the stored text would sort
    // later on the same day.
    m_db->insert("HIS_PHICCF4", {{"CREATEDDATETIME", stored}});
    Dataset newer(*m_connection);
    newer.define("brw_Newer", {"SELECT ID", "FROM HIS_PHICCF4", "WHERE CREATEDDATETIME < (SELECT CURRENT_TIMESTAMP)", ";"}, {int64("ID")});
    newer.open();
    QCOMPARE(newer.recordCount(), 1);
}

// In these rows LIKE becomes the case-blind ILIKE, and ESCAPE '' is added unless the statement
// names its own escape. An ID matched with LIKE is first cast to VARCHAR. LIB_MEDICINE's UNITCODE
// is trimmed, turned to NULL when empty and cast to INTEGER before it is compared. The lock hint
// becomes FOR UPDATE at the end, in place of the closing ";".
void TestDataset::postgreSqlRewritesOnlyWhatItCannotRun_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("adapted");
    QTest::newRow("clock") << "SELECT CURRENT_TIMESTAMP AS NOW FROM SYS_COMPANYLIST" << "SELECT CURRENT_TIMESTAMP AS NOW FROM SYS_COMPANYLIST";
    QTest::newRow("number matched as text")
        << "WHERE D.CANCELLED = 'N' AND D.ID LIKE :t AND D.DATETIMEDISCHARGED IS NULL"
        << "WHERE D.CANCELLED = 'N' AND CAST(D.ID AS VARCHAR) ILIKE :t ESCAPE '' AND D.DATETIMEDISCHARGED IS NULL";
    QTest::newRow("text, no escape named") << "WHERE NAME LIKE :name AND CANCELLED = 'N'"
                                           << "WHERE NAME ILIKE :name ESCAPE '' AND CANCELLED = 'N'";
    QTest::newRow("escape named") << "WHERE UPPER(Description) Like :f ESCAPE '!' AND CANCELLED ='N'"
                                  << "WHERE UPPER(Description) ILIKE :f ESCAPE '!' AND CANCELLED ='N'";
    QTest::newRow("positional") << "WHERE LASTNAME LIKE ?" << "WHERE LASTNAME ILIKE ? ESCAPE ''";
    QTest::newRow("unit code, a number joined with text")
        << "LEFT JOIN LIB_UNIT ON (LIB_UNIT.UNITCODE = LIB_MEDICINE.UNITCODE)"
        << "LEFT JOIN LIB_UNIT ON (LIB_UNIT.UNITCODE = CAST(NULLIF(TRIM(LIB_MEDICINE.UNITCODE), '') AS INTEGER))";
    QTest::newRow("locking read") << "SELECT *\nFROM LIB_MEDICINE\nWITH (UPDLOCK, HOLDLOCK) WHERE DRUGCODE = :code\n;"
                                  << "SELECT *\nFROM LIB_MEDICINE WHERE DRUGCODE = :code FOR UPDATE";
}

// Each row is also run through the SQL Server dialect, which must leave it untouched. The
// PostgreSQL insert reads the identity back with RETURNING in the same statement.
void TestDataset::postgreSqlRewritesOnlyWhatItCannotRun()
{
    QFETCH(QString, written);
    QFETCH(QString, adapted);
    QCOMPARE(Dialect(SqlEngine::PostgreSql).adapt(written), adapted);
    QCOMPARE(Dialect(SqlEngine::SqlServer).adapt(written), written);
    QCOMPARE(Dialect(SqlEngine::PostgreSql).insertStatement("T", {"A", "B"}, "ID"), "INSERT INTO T (A, B) VALUES (?, ?) RETURNING ID");
}

// A failure names what could not be done and where to look, then the database's words once.
void TestDataset::failuresSayWhatFailedAndWhatToCheck()
{
    if (TestDb::engine() != SqlEngine::SQLite)
        QSKIP("the database file's words: the server's are checked by tst_server");
    // Returns the DbError's text, or an empty string if the action did not throw, so a missing
    // failure makes the startsWith checks fail.
    const auto failureOf = [](const std::function<void()> &action) {
        try {
            action();
        } catch (const DbError &error) {
            return error.text();
        }
        return QString();
    };
    Dataset missing(*m_connection);
    missing.define("brw_Missing", {"SELECT ID", "FROM NO_SUCH_TABLE", "", ";"}, {int64("ID")});
    QString text = failureOf([&] { missing.open(); });
    QVERIFY2(text.startsWith("Could not read from the database file " + m_db->path() + ". Check that the file is still there"),
             qPrintable(text));
    QVERIFY2(text.endsWith("\n\nno such table: NO_SUCH_TABLE"), qPrintable(text));

    Dataset &rfa = summaryDataset();
    rfa.open();
    rfa.append();
    rfa["HISTORYOFPRESENTILLNESS"] = "FEVER";
    rfa.post();
    // The posted row stays pending after this refusal. The write after the file is removed sends
    // it again.
    m_db->refuseWrites("HIS_PHICCF4");
    text = failureOf([&] { rfa.applyUpdates(); });
    QVERIFY2(text.startsWith("Could not save to the database file " + m_db->path() + "; nothing was saved."), qPrintable(text));
    QCOMPARE(text.count(TestDb::refusalText("HIS_PHICCF4")), 1);
    m_db->allowWrites("HIS_PHICCF4");

    // The file deleted under the running program: a write fails and says so.
    QVERIFY(QFile::remove(m_db->path()));
    // With the file gone, the row still pending is written again. SQLite reports the missing file
    // as a read-only database, and that text ends the message.
    text = failureOf([&] { rfa.applyUpdates(); });
    QVERIFY2(text.startsWith("Could not save to the database file " + m_db->path()), qPrintable(text));
    QVERIFY2(text.endsWith("\n\nattempt to write a readonly database"), qPrintable(text));
}

// isLockWait takes the errors with codes "5" and "1222" as waits on another writer. For such an
// error Connection::failure words the message as busy, says nothing was changed and then adds the
// driver's text once. A connection error is no lock wait.
void TestDataset::lockWaitsAndRepeatedDriverTexts()
{
    const QSqlError locked("Unable to fetch row", "database is locked", QSqlError::StatementError, "5");
    QVERIFY(DbError::isLockWait(locked));
    QCOMPARE(m_connection->failure(DbError::Action::Write, locked).text(),
             "The database is busy: another workstation is saving to it. Wait a moment and try again; nothing was "
             "changed.\n\ndatabase is locked");
    const QSqlError serverLock("Unable to execute statement", "[FreeTDS][SQL Server]Lock request time out period exceeded.",
                               QSqlError::StatementError, "1222");
    QVERIFY(DbError::isLockWait(serverLock));

    const QSqlError noDriver("Driver not loaded", "Driver not loaded", QSqlError::ConnectionError);
    QVERIFY(!DbError::isLockWait(noDriver));
    // driverWords gives the database's text and falls back to the driver's text when the
    // database's is empty. Where both texts are the same, the words appear once.
    QCOMPARE(DbError::driverWords(noDriver), "Driver not loaded");
    QCOMPARE(DbError::driverWords(QSqlError("Error opening database", "unable to open database file")), "unable to open database file");
    QCOMPARE(DbError::driverWords(QSqlError("Error opening database", "")), "Error opening database");
}

// Rows give the error code and words as each server reports them, the length of the description
// sent and the sentence the user must read. PostgreSQL's 22001, SQL Server's 8152 and SQL Server's
// words without a code all name DRUGDESCRIPTION at 255 against 300 given. With 2628 and 200
// characters sent, the stated width of 255 was not passed, so the message says only that it holds
// less than was given. Code 515 adds no sentence.
void TestDataset::tooLongRefusalsNameTheColumn_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("length"); // of the description written
    QTest::addColumn<QString>("named"); // what the user reads of it; empty: no text too long
    const QString tooLong = "DRUGDESCRIPTION holds at most 255 characters, and 300 were given";
    QTest::newRow("PostgreSQL") << "22001" << "ERROR:  value too long for type character varying(255)" << 300 << tooLong;
    QTest::newRow("SQL Server 8152") << "8152" << "[FreeTDS][SQL Server]String or binary data would be truncated." << 300 << tooLong;
    QTest::newRow("SQL Server's words alone") << "" << "[FreeTDS][SQL Server]String or binary data would be truncated." << 300
                                              << tooLong;
    const QString named = "[FreeTDS][SQL Server]String or binary data would be truncated in table 'zud.dbo.LIB_MEDICINE', column "
                          "'DRUGDESCRIPTION'. Truncated value: 'ñññ'.";
    QTest::newRow("SQL Server 2628") << "2628" << named << 300 << tooLong;
    QTest::newRow("SQL Server 2628, a column narrower than known") << "2628" << named << 200
                                                                   << "DRUGDESCRIPTION holds less than was given";
    QTest::newRow("another refusal") << "515" << "[FreeTDS][SQL Server]Cannot insert the value NULL into column 'DRUGCODE'"
                                     << 300 << "";
}

// The refusal of a text too long for its column, as either server words it, tells the user which
// column, how wide it is and how much was given.
void TestDataset::tooLongRefusalsNameTheColumn()
{
    QFETCH(QString, code);
    QFETCH(QString, words);
    QFETCH(int, length);
    QFETCH(QString, named);
    // The Connection is never opened and only words the failure. Its message names no database
    // file.
    const Connection server("tst_dataset_toolong");
    const QSqlError error("Unable to execute statement", words, QSqlError::StatementError, code);
    const QString text = server.writeFailure("LIB_MEDICINE", {"DRUGCODE", "DRUGDESCRIPTION", "GENERICNAME"},
                                             {"PARAC00001", QString(length, u'ñ'), QString(300, u'ñ')}, error)
                             .text();
    QVERIFY2(text.startsWith("Could not save to the database; nothing was saved."), qPrintable(text));
    // An empty "named" means the message must carry no too-long sentence at all.
    if (named.isEmpty())
        QVERIFY2(!text.contains("Too long"), qPrintable(text));
    else
        QVERIFY2(text.contains("\n\nToo long for the database: " + named + ".\n\n"), qPrintable(text));
    QVERIFY2(text.endsWith(words), qPrintable(text));
}

// SQLite keeps whatever text was bound, and each form is read back as local time. Missing seconds,
// fraction or time count as zero, and a Z or an offset gives the local time of that instant: 08:30
// at +08:00 is 00:30 UTC.
void TestDataset::storedDateTimesReadAsLocalTime_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDateTime>("local");
    QTest::newRow("Qt's form") << "2021-03-07T14:15:00.000" << QDateTime(QDate(2021, 3, 7), QTime(14, 15));
    QTest::newRow("blank for the T, no fraction") << "2021-03-07 14:15:30" << QDateTime(QDate(2021, 3, 7), QTime(14, 15, 30));
    QTest::newRow("minutes only") << "2021-03-07T14:15" << QDateTime(QDate(2021, 3, 7), QTime(14, 15));
    QTest::newRow("a date alone") << "2021-03-07" << QDateTime(QDate(2021, 3, 7), QTime(0, 0));
    QTest::newRow("UTC") << "2026-09-14T16:00:00.000Z" << QDateTime(QDate(2026, 9, 14), QTime(16, 0), Qt::UTC).toLocalTime();
    QTest::newRow("offset") << "2026-09-15T08:30:00+08:00"
                            << QDateTime(QDate(2026, 9, 15), QTime(0, 30), Qt::UTC).toLocalTime();
}

void TestDataset::storedDateTimesReadAsLocalTime()
{
    if (TestDb::engine() != SqlEngine::SQLite)
        QSKIP("texts stored in a date-time column: a server keeps its own date-time type");
    QFETCH(QString, stored);
    QFETCH(QDateTime, local);
    m_db->exec("INSERT INTO HIS_PHICCF4 (LMP) VALUES (?)", {stored});
    Dataset &rfa = summaryDataset();
    rfa.open();
    const QDateTime read = rfa["LMP"].asDateTime();
    QCOMPARE(read, local);
    // The value read is in local time, not UTC or an offset, so later comparisons and display use
    // the wall clock.
    QCOMPARE(read.timeSpec(), Qt::LocalTime);
    // Values::mdy gives month/day/year for the field's value, and the next check gives the same
    // for the text as stored.
    QCOMPARE(Values::mdy(rfa["LMP"].value()), local.toString("MM/dd/yyyy"));
    QCOMPARE(Values::mdy(QVariant(stored)), local.toString("MM/dd/yyyy")); // the list's form, from the text as kept
}

void TestDataset::dateTimesAreWrittenAndBoundAsLocalTime()
{
    // A date-time that comes with a zone (a UTC one, as Qt's date boxes give) is the local time it
    // names: stored without a zone, and compared as such in a filter.
    const QDateTime local(QDate(2026, 9, 15), QTime(0, 0));
    Dataset &rfa = summaryDataset();
    rfa.open();
    rfa.append();
    rfa["LMP"] = local.toUTC();
    // toOffsetFromUtc keeps the instant but shows it 5 hours behind UTC. Stored, it must come back
    // as the local 09:34:32.447 it was made from.
    rfa["CREATEDDATETIME"] = QDateTime(local.date(), QTime(9, 34, 32, 447)).toOffsetFromUtc(-5 * 3600);
    rfa.post();
    rfa.applyUpdates();
    QCOMPARE(m_db->scalar("SELECT LMP FROM HIS_PHICCF4").toString(), "2026-09-15T00:00:00.000");
    QCOMPARE(m_db->scalar("SELECT CREATEDDATETIME FROM HIS_PHICCF4").toString(), "2026-09-15T09:34:32.447");

    Dataset found(*m_connection);
    found.define("brw_Found", {"SELECT ID", "FROM HIS_PHICCF4", "", ";"}, {int64("ID")});
    // The bounds are bound as UTC and compared as the local times they stand for. Midnight to
    // 23:59 of that day finds the one row stored at midnight.
    found.setLine(2, "WHERE LMP BETWEEN :s AND :e", {{"s", local.toUTC()}, {"e", QDateTime(local.date(), QTime(23, 59)).toUTC()}});
    found.open();
    QCOMPARE(found.recordCount(), 1);
}

// Read and write alike: FreeTDS would run a scrollable statement as a server cursor, in which an
// insert that reads back its identity cannot run.
void TestDataset::statementsAreForwardOnly()
{
    QList<std::pair<QString, bool>> seen;
    // setTrace records each statement the connection runs, with whether its query is forward only.
    const auto watch = [&](const QString &sql, const QSqlQuery &query) { seen.append({sql, query.isForwardOnly()}); };
    m_connection->setTrace(watch);
    Dataset &rfa = summaryDataset();
    rfa.open();
    rfa.edit();
    rfa["HISTORYOFPRESENTILLNESS"] = "FEVER";
    rfa.post();
    rfa.applyUpdates();
    rfa.edit();
    rfa["HISTORYOFPRESENTILLNESS"] = "COUGH";
    rfa.post();
    rfa.applyUpdates();
    QCOMPARE(seen.size(), 3); // the query, the insert, the update
    for (const auto &[sql, forwardOnly] : std::as_const(seen))
        QVERIFY2(forwardOnly, qPrintable(sql));

    // The insert as the SQL Server engine makes it, through the same statement: one batch that
    // reads the identity back. No server here, so the statement fails once it is made.
    Connection sqlServer("tst_dataset_sqlserver");
    // An unopened Connection reports the SQL Server engine, so insertRow builds that engine's
    // statement here.
    QCOMPARE(sqlServer.engine(), SqlEngine::SqlServer);
    seen.clear();
    sqlServer.setTrace(watch);
    QVERIFY_THROWS_EXCEPTION(DbError, sqlServer.insertRow("HIS_PHICDRUGS", {"HOSPID", "QTY"}, {1.0, 2.0}, "ID"));
    // The statement is traced once, although running it fails for lack of a server.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].first,
             "SET NOCOUNT ON; INSERT INTO HIS_PHICDRUGS (HOSPID, QTY) VALUES (?, ?); SELECT CAST(SCOPE_IDENTITY() AS BIGINT)");
}


void TestDataset::rowKeepsWhatWasSet_data()
{
    // Each set is {field, value}; the row's fields: 0 ID (64-bit number), 1 LAST (text of 10), 2 FLAG
    // (one character), 3 FIRST (text of 10), 4 NOTE (unbounded text), 5 NAME (calculated text of
    // 25), 6 AGE (number), 7 COST (double), 8 ADMITTED (date-time), 9 SHOWN (calculated flag).
    QTest::addColumn<QVariantList>("sets");
    QTest::addColumn<QVariantList>("expected");
    const QVariant null;
    const QVariantList unset = {null, null, null, null}; // fields 6 to 9
    QTest::newRow("nothing set") << QVariantList{} << QVariantList{null, null, null, null, null, null} + unset;
    QTest::newRow("every field") << QVariantList{QVariantList{0, 7LL}, QVariantList{1, "CRUZ"}, QVariantList{2, "Y"},
                                                 QVariantList{3, "ANA"}, QVariantList{4, "long note"},
                                                 QVariantList{5, "CRUZ, ANA"}}
                                 << QVariantList{7LL, "CRUZ", "Y", "ANA", "long note", "CRUZ, ANA"} + unset;
    // Texts set out of field order must each land in their own field.
    QTest::newRow("later text set first") << QVariantList{QVariantList{5, "CRUZ, ANA"}, QVariantList{3, "ANA"},
                                                          QVariantList{1, "CRUZ"}}
                                          << QVariantList{null, "CRUZ", null, "ANA", null, "CRUZ, ANA"} + unset;
    // LAST grows from 2 characters to its full 10 and shrinks to 1 while FIRST and NAME hold
    // values set after it. Both of them must come back unchanged.
    QTest::newRow("earlier text grows and shrinks")
        << QVariantList{QVariantList{1, "AB"}, QVariantList{3, "ANA"}, QVariantList{5, "X"}, QVariantList{1, "ABCDEFGHIJ"},
                        QVariantList{1, "A"}}
        << QVariantList{null, "A", null, "ANA", null, "X"} + unset;
    QTest::newRow("empty is not null") << QVariantList{QVariantList{1, ""}, QVariantList{2, ""}, QVariantList{3, "ANA"}}
                                       << QVariantList{null, "", "", "ANA", null, null} + unset;
    QTest::newRow("set back to null") << QVariantList{QVariantList{1, "CRUZ"}, QVariantList{2, "N"}, QVariantList{3, "ANA"},
                                                      QVariantList{1, null}, QVariantList{2, null}}
                                      << QVariantList{null, null, null, "ANA", null, null} + unset;
    // Numbers set and then set back to null are null again, like a row where nothing was set.
    QTest::newRow("numbers set back to null")
        << QVariantList{QVariantList{0, 7LL}, QVariantList{6, 42}, QVariantList{7, 2.5}, QVariantList{0, null},
                        QVariantList{6, null}, QVariantList{7, null}}
        << QVariantList{null, null, null, null, null, null} + unset;
    QTest::newRow("beyond ASCII") << QVariantList{QVariantList{1, "PEÑA"}, QVariantList{2, "Ñ"}, QVariantList{3, "José"}}
                                  << QVariantList{null, "PEÑA", "Ñ", "José", null, null} + unset;
    QTest::newRow("numbers, a date and a flag")
        << QVariantList{QVariantList{6, 42}, QVariantList{7, 2.35}, QVariantList{8, "2026-12-01T08:30:00.000"},
                        QVariantList{9, true}, QVariantList{1, "CRUZ"}}
        << QVariantList{null, "CRUZ", null, null, null, null, 42, 2.35, "2026-12-01T08:30:00.000", true};
    // The lowest 64-bit and 32-bit values and -1e300 keep their exact values. AGE is set twice and
    // keeps the last.
    QTest::newRow("numbers at their limits")
        << QVariantList{QVariantList{0, std::numeric_limits<qlonglong>::min()}, QVariantList{6, -1},
                        QVariantList{7, -1e300}, QVariantList{6, std::numeric_limits<int>::min()}}
        << QVariantList{std::numeric_limits<qlonglong>::min(), null, null, null, null, null,
                        std::numeric_limits<int>::min(), -1e300, null, null};
    QTest::newRow("only an empty text") << QVariantList{QVariantList{3, ""}}
                                        << QVariantList{null, null, null, "", null, null} + unset;
    QTest::newRow("numbers and a flag, no text")
        << QVariantList{QVariantList{2, "Y"}, QVariantList{6, -1}, QVariantList{0, 7LL}}
        << QVariantList{7LL, null, "Y", null, null, null, -1, null, null, null};
    const QDateTime admitted(QDate(2026, 12, 1), QTime(8, 30));
    // A date-time field keeps the type it was last given: text stays a QString, and a QDateTime
    // stays a QDateTime.
    QTest::newRow("date-time as text, then as such")
        << QVariantList{QVariantList{8, "2026-12-01T08:30:00.000"}, QVariantList{8, admitted}, QVariantList{1, "CRUZ"}}
        << QVariantList{null, "CRUZ", null, null, null, null, null, null, admitted, null};
    QTest::newRow("date-time as such, then as text")
        << QVariantList{QVariantList{8, admitted}, QVariantList{8, "2026-12-01"}, QVariantList{1, "CRUZ"}}
        << QVariantList{null, "CRUZ", null, null, null, null, null, null, "2026-12-01", null};
}

// Each row's sets go into one RowValues. The result must match the expected nullness, value and
// metatype, so an int, a qlonglong and a QString are told apart. reversed is given the expected
// values from the last field to the first and must compare equal to row.
void TestDataset::rowKeepsWhatWasSet()
{
    QFETCH(QVariantList, sets);
    QFETCH(QVariantList, expected);
    const FieldDefs fields = {int64("ID"),      str("LAST", 10),       str("FLAG", 1),   str("FIRST", 10),
                              text("NOTE"),     calc(str("NAME", 25)), int32("AGE"),     flt("COST"),
                              dateTime("ADMITTED"), calc(boolean("SHOWN"))};
    // One layout from the field list serves the set rows, the packed rows and the copy below.
    const RowLayout layout(fields);
    RowValues row(layout), reversed(layout);
    for (const QVariant &set : std::as_const(sets))
        row.set(set.toList()[0].toInt(), set.toList()[1]);
    for (int field = 0; field < expected.size(); ++field) {
        QCOMPARE(row.isNull(field), expected[field].isNull());
        QCOMPARE(row.get(field), expected[field]);
        QCOMPARE(row.get(field).metaType(), expected[field].metaType());
        reversed.set(expected.size() - 1 - field, expected[expected.size() - 1 - field]);
    }
    // The same values set in another order make an equal row: posting compares rows to see a change.
    QVERIFY(row == reversed);
    // So does a row packed at once from the values, as a fetched row is, after another row that
    // held every field.
    RowPacker packer(layout, fields);
    // The first take fills every field, ID with 1 and the others with the same text. The second
    // take therefore starts from a packer that last held a full row, and none of it may carry
    // over.
    for (int field = 0; field < layout.fieldCount(); ++field)
        packer.add(field, field == 0 ? QVariant(1LL) : QVariant(QStringLiteral("ÑANDU")));
    const RowValues full = packer.take();
    for (int field = 0; field < expected.size(); ++field)
        packer.add(field, expected[field]);
    const RowValues fetched = packer.take();
    for (int field = 0; field < expected.size(); ++field) {
        QCOMPARE(fetched.get(field), expected[field]);
        QCOMPARE(fetched.get(field).metaType(), expected[field].metaType());
    }
    QVERIFY(fetched == row);
    // The full row keeps its own text after the packer is used again.
    QCOMPARE(full.get(3), QVariant(QStringLiteral("ÑANDU")));
    // A fetched row takes a later value like any other (one without texts is kept cut short).
    RowValues edited = fetched;
    // FIRST, field 3, is changed, and every other field must keep its expected value.
    edited.set(3, QStringLiteral("ÑANDU"));
    for (int field = 0; field < expected.size(); ++field)
        QCOMPARE(edited.get(field), field == 3 ? QVariant(QStringLiteral("ÑANDU")) : expected[field]);
    QVERIFY(edited != row);
    // Changing one field in reversed makes it differ from both the set row and the fetched row.
    reversed.set(3, QStringLiteral("OTHER"));
    QVERIFY(row != reversed);
    QVERIFY(fetched != reversed);
}

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
