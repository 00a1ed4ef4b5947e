#include "Cf4Source.h"
#include "DbCheck.h"
#include "Dialect.h"
#include "InpatientFilter.h"
#include "SqlCheck.h"
#include "Tdm_1.h"
#include "TestDb.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Positional parameters named for the checker.
QString positionalNamed(QString statement)
{
    for (int number = 1; statement.contains('?'); ++number)
        statement.replace(statement.indexOf('?'), 1, QString(":p%1").arg(number));
    return statement;
}

} // namespace

// Every statement the datasets send reads as T-SQL: the texts as SQL Server receives them, with
// each filter line the operations set. The operations run here on SQLite, with the connection's
// trace collecting what they send; the datasets' texts as defined are added, so that no dataset
// goes unchecked.
class TestSqlSyntax : public QObject {
    Q_OBJECT
private slots:
    void datasetStatementsAreTransactSql();
};

void TestSqlSyntax::datasetStatementsAreTransactSql()
{
    if (const QString reason = SqlCheck::unavailable(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    TestDb db;
    db.insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "HOSPITAL"}});
    db.insert("USERADMIN", {{"LOGINNAME", "doc"}, {"LOGINPASSWORD", "pw"}, {"NAME", "DOC"}, {"CANCELLED", "N"}});
    const qint64 admission = db.insert("HIS_HOSPITALRECORD", {{"LASTNAME", "SANTOS"}, {"CANCELLED", "N"}});

    Tdm_1 dm;
    QStringList statements;
    for (const Dataset *dataset : dm.findChildren<Dataset *>())
        statements << dataset->sqlText();
    dm.db_1.open(db.settings());
    dm.db_1.setTrace([&](const QString &sql, const QSqlQuery &) { statements << sql; });

    dm.openCompanyInfo();
    dm.serverNow();
    dm.serverNow(dm.brw_ST);
    QVERIFY(dm.findUser("doc", "pw"));
    dm.recordSignIn();
    QVERIFY(dm.findUserForPasswordChange("doc", "pw"));
    for (bool discharged : {false, true}) {
        for (auto by : {InpatientFilter::By::LastName, InpatientFilter::By::FirstName, InpatientFilter::By::HospitalRecordNumber}) {
            InpatientFilter filter;
            filter.discharged = discharged;
            filter.by = by;
            filter.start = QDate(2021, 1, 1).startOfDay();
            filter.end = QDateTime(QDate(2021, 12, 31), QTime(23, 59));
            filter.text = "O'HARA";
            dm.searchInpatients(filter);
        }
    }
    dm.openAdmission(admission);
    dm.openSummary();
    // The summary's own look-ups and writes around it.
    const Tdm_1::Holder holder = {1, "DOC", "10.0.4.17"};
    dm.findOtherHolder(admission, holder);
    dm.updatePatPosting(admission);
    dm.readStoredSummary();
    dm.releaseSummaryHolder(admission, holder);
    dm.releaseWorkstationHolds(holder.address, admission);
    dm.reloadSignedInUser(1);
    // Orders and the medicine record.
    dm.refreshOrders(admission);
    dm.openOrderPhysicians(admission);
    dm.openDosingLists();
    dm.openSavedDrugs(admission);
    dm.openDrugCharges(admission, 1);
    dm.cancelDrugLine(1, 1);
    dm.readCf4Source(admission);
    // User administration, unposting, the drug catalogue and the charges view.
    dm.openUsers();
    dm.searchUsers("O'HARA");
    dm.loginTaken("DOC", 1);
    dm.startUnposting(admission);
    dm.openCatalogue();
    dm.addManualMedicine("Amoxicillin");
    dm.startDosingName(Tdm_1::DosingList::Frequency);
    dm.fillCharges(admission, 1);
    // The form records and the CF4 printout.
    dm.findInpatient(admission);
    dm.openFormRecords(admission, true);
    dm.saveFormUpdate(2, admission, 1);
    dm.prepareCf4(admission);
    Tdm_1::requery(dm.brw_HCI, 2, "WHERE ID = 1");
    Tdm_1::requery(dm.brw_syscompanylist, 2, "WHERE ID = 1");

    // The database check's questions, with the SQL Server forms of those that differ by engine.
    const Dialect sqlite(SqlEngine::SQLite);
    const Dialect sqlServer(SqlEngine::SqlServer);
    dm.db_1.setTrace({});
    QVERIFY(DbCheck::run(db.settings(), [](const DbCheck::Line &) {}, [&](const QString &sql, const QSqlQuery &) {
        if (sql != sqlite.serverFactsStatement() && sql != sqlite.columnsStatement())
            statements << sql;
    }));
    statements << sqlServer.serverFactsStatement() << sqlServer.columnsStatement();

    statements.removeDuplicates();
    QByteArray input;
    for (QString statement : std::as_const(statements)) {
        // Writes are built by the dialect with positional parameters; they are checked on their own.
        if (statement.trimmed().startsWith("SELECT", Qt::CaseInsensitive))
            input += positionalNamed(statement).toUtf8() + "\nGO\n";
    }
    // The trace saw the operations' filter lines, not only the texts as defined.
    QVERIFY(std::any_of(statements.cbegin(), statements.cend(), [](const QString &sql) {
        return sql.contains("D.DATETIMEDISCHARGED BETWEEN :s AND :e) AND D.CANCELLED = 'N' AND D.ID LIKE :t");
    }));
    QVERIFY(std::any_of(statements.cbegin(), statements.cend(),
                        [](const QString &sql) { return sql.contains("HIS_SALES.TRANSTYPEID IN (1,2)"); }));
    QVERIFY(std::any_of(statements.cbegin(), statements.cend(),
                        [](const QString &sql) { return sql.contains("WITH (UPDLOCK, HOLDLOCK) WHERE DRUGCODE = :code"); }));
    // The writes as SQL Server receives them: the positional parameters named for the checker,
    // the statements of the insert's batch one by one (the row-count switch aside).
    QStringList writes = {sqlServer.updateStatement("HIS_PHICCF4", {"CF4POSTED", "CF4POSTEDBY"}, "ID",
                                                    {sqlServer.nearTimeCondition("UPDATEDDATETIME"), "CF4POSTED IS NULL"})};
    writes << sqlServer.insertStatement("HIS_PHICCF4", {"HOSPITALRECORDID", "OBAPPLICABLE"}, "ID").split("; ");
    writes << sqlServer.insertStatement("LIB_MEDICINE", {"DRUGCODE", "DRUGDESCRIPTION"}, QString());
    for (const QString &write : std::as_const(writes)) {
        if (write != "SET NOCOUNT ON")
            input += positionalNamed(write).toUtf8() + "\nGO\n";
    }
    const SqlCheck::Run run = SqlCheck::run(input);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
}

QTEST_GUILESS_MAIN(TestSqlSyntax)
#include "tst_sqlsyntax.moc"
