/*
 * Tests Tdm_1's one-row form records for one admission, each test function and data row on a fresh
 * TestDb. init seeds a company row, one active and one cancelled user and an admission, then opens
 * Tdm_1's connection on that database. cleanup releases the data module before the database. Forms
 * 2 to 6, reached through formRecord, are opened by openFormRecord or openFormRecords, stamped by
 * stampFormRecord and written by writeFormRecord. saveFormUpdate is the common save that touches
 * only an existing row and keeps a refused change pending. Calculated fields: the creator's name
 * and the abstract's DATE.
 */
#include "DbError.h"
#include "Tdm_1.h"
#include "TestDb.h"

#include <QTest>

namespace {

// The admission's DATETIMEADMITTED, a fixed time.
const QDateTime admitted(QDate(2021, 3, 1), QTime(8, 0));

} // namespace

// The one-row form records of an admission: opening, the stamps of their saves, the common save of
// the chosen form, and their calculated fields.
class TestFormRecords : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newRowIsCreatedThenUpdated_data();
    void newRowIsCreatedThenUpdated();
    void viewPatientOpensEachRecord();
    void commonSaveStampsOnlyAnExistingRow();
    void refusedCommonSaveKeepsTheChangeAndRetriesOnce();
    void creatorNameOfActiveUsersOnly();
    void abstractDateFromCreationOrServerToday();

private:
    // rows counts every row of the table. stored orders by ID, so with the single row these tests
    // make, it returns that row's value.
    int rows(const QString &table) { return m_db->scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
    QVariant stored(const QString &table, const QString &column)
    {
        return m_db->scalar(QString("SELECT %1 FROM %2 ORDER BY ID").arg(column, table));
    }

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Tdm_1> m_dm;
    qint64 m_admission = 0;
    // IDs of the users inserted in init: one with CANCELLED "N" and one with "Y".
    qint64 m_active = 0, m_removed = 0;
};

void TestFormRecords::init()
{
    // init runs before each test function and data row, so every case starts from this same seeded
    // database.
    m_db = std::make_unique<TestDb>();
    m_db->insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "HOSPITAL"}});
    m_active = m_db->insert("USERADMIN", {{"LOGINNAME", "doc"}, {"NAME", "DR. ACTIVE"}, {"CANCELLED", "N"}});
    m_removed = m_db->insert("USERADMIN", {{"LOGINNAME", "old"}, {"NAME", "DR. REMOVED"}, {"CANCELLED", "Y"}});
    m_admission = m_db->insert("HIS_HOSPITALRECORD", {{"LASTNAME", "SANTOS"}, {"CANCELLED", "N"}, {"DATETIMEADMITTED", admitted}});
    m_dm = std::make_unique<Tdm_1>();
    m_dm->db_1.open(m_db->settings());
}

void TestFormRecords::cleanup()
{
    // The data module, which has the database open, is released first.
    m_dm.reset();
    m_db.reset();
}

void TestFormRecords::newRowIsCreatedThenUpdated_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("createdBy");
    QTest::addColumn<QString>("updatedBy");
    QTest::addColumn<QString>("text"); // a text column of the form
    // The clinical record and CF3 keep their stamps in CREATEDBY/UPDATEDBY; the other forms use
    // the ...ID columns.
    QTest::newRow("discharge summary") << 2 << "HIS_PHICDISCHARGESUMMARY" << "CREATEDBYID" << "UPDATEDBYID" << "COURSEINTHEWARD";
    QTest::newRow("medical abstract") << 3 << "HIS_PHICMEDABSTRACT" << "CREATEDBYID" << "UPDATEDBYID" << "RECOMMENDATION";
    QTest::newRow("clinical record") << 4 << "HIS_PHICPCR" << "CREATEDBY" << "UPDATEDBY" << "CHIEFCOMP";
    QTest::newRow("OB history") << 5 << "HIS_PHICOB" << "CREATEDBYID" << "UPDATEDBYID" << "PRENATALHISTORY";
    QTest::newRow("CF3") << 6 << "HIS_PHICCF3" << "CREATEDBY" << "UPDATEDBY" << "OBINDEX";
}

void TestFormRecords::newRowIsCreatedThenUpdated()
{
    QFETCH(int, form);
    QFETCH(QString, table);
    QFETCH(QString, createdBy);
    QFETCH(QString, updatedBy);
    QFETCH(QString, text);
    Dataset &record = *m_dm->formRecord(form);
    m_dm->openFormRecord(record, m_admission);
    // No row exists yet for the admission, so the record opens in Insert state.
    QCOMPARE(record.state(), AbstractDataset::State::Insert);

    const QDateTime first(QDate(2021, 3, 2), QTime(9, 30)), second(QDate(2021, 3, 3), QTime(11, 0));
    // HOSPRECID is set by hand before the first write.
    record[u"HOSPRECID"] = m_admission;
    // On a new row the stamp fills only the created columns: user 7 at `first`.
    m_dm->stampFormRecord(record, 7, first);
    m_dm->writeFormRecord(record, m_admission);
    QCOMPARE(rows(table), 1);
    QCOMPARE(stored(table, createdBy).toInt(), 7);
    QCOMPARE(stored(table, "CREATEDDATETIME").toDateTime(), first);
    QVERIFY(stored(table, updatedBy).isNull());
    QVERIFY(stored(table, "UPDATEDDATETIME").isNull());
    // After the write the dataset sits on the stored row in Edit state, so later writes update
    // that row instead of adding one.
    QCOMPARE(record.state(), AbstractDataset::State::Edit); // on the stored row again

    // Saved as read: not an update.
    m_dm->stampFormRecord(record, 8, second);
    m_dm->writeFormRecord(record, m_admission);
    QVERIFY(stored(table, updatedBy).isNull());
    QVERIFY(stored(table, "UPDATEDDATETIME").isNull());

    // After a real change the update columns get 8 and `second`, while the created columns keep 7
    // and `first`, and there is still one row.
    record[text] = QStringLiteral("CHANGED");
    m_dm->stampFormRecord(record, 8, second);
    m_dm->writeFormRecord(record, m_admission);
    QCOMPARE(rows(table), 1);
    QCOMPARE(stored(table, createdBy).toInt(), 7);
    QCOMPARE(stored(table, "CREATEDDATETIME").toDateTime(), first);
    QCOMPARE(stored(table, updatedBy).toInt(), 8);
    QCOMPARE(stored(table, "UPDATEDDATETIME").toDateTime(), second);
}

void TestFormRecords::viewPatientOpensEachRecord()
{
    // Without a summary every record starts new; the CF3 without orientation.
    m_dm->openFormRecords(m_admission, false);
    // Forms 2 to 6 are the five form records.
    for (int form = 2; form <= 6; ++form)
        QCOMPARE(m_dm->formRecord(form)->state(), AbstractDataset::State::Insert);
    // A new CF3 without a summary gets DEVORIENTATION "N"; with a summary it stays null, as the
    // loop below shows.
    QCOMPARE(m_dm->qry_CF3[u"DEVORIENTATION"].asString(), "N");

    // An existing row is edited, never started again beside it (also for an admission whose
    // summary was never stored).
    const qint64 pcr = m_db->insert("HIS_PHICPCR", {{"HOSPRECID", double(m_admission)}, {"FAMHISTORY", "DIABETES"}});
    m_db->insert("HIS_PHICPCR", {{"HOSPRECID", double(m_admission + 1)}, {"FAMHISTORY", "OTHER ADMISSION"}});
    // The existing row is opened for editing whether or not the admission has a summary.
    for (bool hasSummary : {false, true}) {
        m_dm->openFormRecords(m_admission, hasSummary);
        QCOMPARE(m_dm->qry_PCR.state(), AbstractDataset::State::Edit);
        QCOMPARE(m_dm->qry_PCR[u"ID"].asLargeInt(), pcr);
        QCOMPARE(m_dm->qry_PCR[u"FAMHISTORY"].asString(), "DIABETES");
        QCOMPARE(m_dm->qry_CF3[u"DEVORIENTATION"].isNull(), hasSummary);
    }
}

void TestFormRecords::commonSaveStampsOnlyAnExistingRow()
{
    m_db->insert("HIS_PHICOB", {{"HOSPRECID", m_admission}, {"EDC", "MAY 2021"}, {"CREATEDBYID", 3}});
    m_dm->openFormRecords(m_admission, true);
    m_dm->qry_OB[u"AOG"] = "36 WEEKS";
    // The stamp comes from the server's clock, so it is checked within two seconds on either side
    // of the save.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    m_dm->saveFormUpdate(5, m_admission, 9);
    QCOMPARE(stored("HIS_PHICOB", "AOG").toString(), "36 WEEKS");
    QCOMPARE(stored("HIS_PHICOB", "UPDATEDBYID").toInt(), 9);
    QCOMPARE(stored("HIS_PHICOB", "CREATEDBYID").toInt(), 3);
    const QDateTime updated = stored("HIS_PHICOB", "UPDATEDDATETIME").toDateTime();
    QVERIFY(updated >= before && updated <= QDateTime::currentDateTime().addSecs(2)); // the server's clock
    // lastServerTime returns the same server time that was stamped.
    QCOMPARE(m_dm->lastServerTime(), updated);
    QCOMPARE(m_dm->qry_OB.state(), AbstractDataset::State::Edit);

    // A new row waits for its form's own save; other forms have nothing to save here.
    m_dm->qry_DisSum[u"COURSEINTHEWARD"] = "TYPED";
    // Form 2's record is still a new row, so it is not written; forms 1, 7 and 8 have no record
    // here. The table stays empty and the typed text stays in the dataset.
    for (int form : {2, 1, 7, 8})
        m_dm->saveFormUpdate(form, m_admission, 9);
    QCOMPARE(rows("HIS_PHICDISCHARGESUMMARY"), 0);
    QCOMPARE(m_dm->qry_DisSum[u"COURSEINTHEWARD"].asString(), "TYPED");
}

void TestFormRecords::refusedCommonSaveKeepsTheChangeAndRetriesOnce()
{
    m_db->insert("HIS_PHICPCR", {{"HOSPRECID", double(m_admission)}, {"NUTSTATUS", "GOOD"}});
    m_dm->openFormRecords(m_admission, true);
    m_dm->qry_PCR[u"NUTSTATUS"] = "WASTED";
    // From here on, an UPDATE on HIS_PHICPCR fails with TestDb's refusal text, and saveFormUpdate
    // throws it as a DbError.
    m_db->refuseWrites("HIS_PHICPCR", {"UPDATE"});
    try {
        m_dm->saveFormUpdate(4, m_admission, 9);
        QFAIL("the refused write went through");
    } catch (const DbError &error) {
        QVERIFY(error.text().contains(TestDb::refusalText("HIS_PHICPCR")));
    }
    // The stored row is untouched and has no UPDATEDBY, so nothing of the refused save was
    // written.
    QCOMPARE(stored("HIS_PHICPCR", "NUTSTATUS").toString(), "GOOD");
    QVERIFY(stored("HIS_PHICPCR", "UPDATEDBY").isNull());
    // The change stays pending in the dataset, which lets the next save write it.
    QVERIFY(m_dm->qry_PCR.hasPendingUpdates());

    m_db->allowWrites("HIS_PHICPCR");
    // The retry writes the pending change stamped with user 10, updating the single row instead of
    // adding another.
    m_dm->saveFormUpdate(4, m_admission, 10); // the next save writes what was refused
    QCOMPARE(rows("HIS_PHICPCR"), 1);
    QCOMPARE(stored("HIS_PHICPCR", "NUTSTATUS").toString(), "WASTED");
    QCOMPARE(stored("HIS_PHICPCR", "UPDATEDBY").toInt(), 10);
    QVERIFY(!m_dm->qry_PCR.hasPendingUpdates());
    QCOMPARE(m_dm->qry_PCR.state(), AbstractDataset::State::Edit);
}

void TestFormRecords::creatorNameOfActiveUsersOnly()
{
    m_db->insert("HIS_PHICDISCHARGESUMMARY", {{"HOSPRECID", m_admission}, {"CREATEDBYID", m_active}});
    m_db->insert("HIS_PHICPCR", {{"HOSPRECID", double(m_admission)}, {"CREATEDBY", m_removed}});
    m_dm->openFormRecords(m_admission, true);
    // Before openAdmission the users list is not open, so the name is empty.
    QCOMPARE(m_dm->qry_DisSum[u"CREATEDBYNAME"].asString(), ""); // the users list is not open yet
    m_dm->openAdmission(m_admission);                          // opens it on the active users
    m_dm->openFormRecords(m_admission, true);
    QCOMPARE(m_dm->qry_DisSum[u"CREATEDBYNAME"].asString(), "DR. ACTIVE");
    // The removed user, with CANCELLED "Y", is not in the list of active users, so the name is
    // empty.
    QCOMPARE(m_dm->qry_PCR[u"CREATEDBYNAME"].asString(), ""); // a removed user has no name here
}

void TestFormRecords::abstractDateFromCreationOrServerToday()
{
    m_dm->openFormRecords(m_admission, true);
    // With no abstract row, DATE is today's date.
    QCOMPARE(m_dm->qry_MedAbs[u"DATE"].value(), QVariant(QDate::currentDate()));
    m_db->insert("HIS_PHICMEDABSTRACT", {{"HOSPRECID", m_admission}, {"CREATEDDATETIME", QDateTime(QDate(2021, 3, 7), QTime(22, 15))}});
    m_dm->openFormRecords(m_admission, true);
    // With a row, DATE is the date part of CREATEDDATETIME: 22:15 on 7 March 2021 gives
    // 2021-03-07.
    QCOMPARE(m_dm->qry_MedAbs[u"DATE"].value(), QVariant(QDate(2021, 3, 7)));
}

QTEST_MAIN(TestFormRecords)
#include "tst_formrecords.moc"
