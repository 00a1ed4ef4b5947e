/*
 * Runs DbCheck against databases that TestDb builds and checks the lines it reports. A demo
 * database must pass with no warnings. A copy with one dropped table and one narrowed column must
 * fail with exactly those two failures. A missing config.txt or database must fail at the first
 * step. A data-driven table passes catalogue values straight to DbCheck::declared and
 * DbCheck::judge. Lines are sorted by Outcome through texts, and pass lines are matched by their
 * start through a prefix test. Row counts are taken before and after each full check to show that
 * everything it wrote was rolled back.
 */
#include "DbCheck.h"
#include "DemoGenerator.h"
#include "TestDb.h"
#include "schema/Schema.h"

#include <QTest>

using DbCheck::Outcome;

// FieldDef has to be a registered metatype before serverDeclarations_data can use it as a QTest
// data column.
Q_DECLARE_METATYPE(FieldDef)

// The database check of the hospital's IT staff on the tests' engine: the demo database, and a
// copy of it with a narrowed column and a missing table. The SQL Server declarations, which no
// server here can give, are judged from the catalogue's values as SQL Server states them.
class TestDbCheck : public QObject {
    Q_OBJECT
private slots:
    void demoDatabasePasses();
    void narrowedColumnAndMissingTableFail();
    void noConfigOrNoDatabaseFails();
    void serverDeclarations_data();
    void serverDeclarations();

private:
    // Fills `db` with generated demo data, with the admission count of DemoOptions set to 40.
    static void makeDemo(TestDb &db);
    // The lines of a check of `db`, and whether it passed.
    static QList<DbCheck::Line> check(const TestDb &db, bool &passed);
    // The texts of the lines with `outcome`, kept in the order the check reported them.
    static QStringList texts(const QList<DbCheck::Line> &lines, Outcome outcome);
    // The row count of every table of the catalogue that the database has.
    static QHash<QString, qint64> rowCounts(TestDb &db);
};

void TestDbCheck::makeDemo(TestDb &db)
{
    DemoOptions options;
    options.admissions = 40;
    generateDemo(db.db(), options);
}

QList<DbCheck::Line> TestDbCheck::check(const TestDb &db, bool &passed)
{
    QList<DbCheck::Line> lines;
    // The callback collects each line in the order run reports it. The pass verdict is run's
    // return value, kept apart from the lines, so a result can be checked against both.
    passed = DbCheck::run(db.settings(), [&](const DbCheck::Line &line) { lines << line; });
    return lines;
}

QStringList TestDbCheck::texts(const QList<DbCheck::Line> &lines, Outcome outcome)
{
    QStringList some;
    for (const DbCheck::Line &line : lines) {
        if (line.outcome == outcome)
            some << line.text;
    }
    return some;
}

QHash<QString, qint64> TestDbCheck::rowCounts(TestDb &db)
{
    QHash<QString, qint64> counts;
    const QStringList present = db.db().tables();
    // Going through the catalogue instead of db.tables() skips tables outside the schema. A table
    // that is missing gets no entry, so no COUNT query is run on it. The name test ignores case,
    // so a table the engine lists in another case still counts.
    for (const TableDef &table : Schema::tables()) {
        if (present.contains(table.name, Qt::CaseInsensitive))
            counts.insert(table.name, db.scalar("SELECT COUNT(*) FROM " + table.name).toLongLong());
    }
    return counts;
}

void TestDbCheck::demoDatabasePasses()
{
    TestDb db;
    makeDemo(db);
    // Taken before the check and compared after it, so any row the check left behind or removed
    // shows up as a difference.
    const QHash<QString, qint64> before = rowCounts(db);
    bool passed = false;
    const QList<DbCheck::Line> lines = check(db, passed);

    // When the check fails, the message lists every failure text, one per line.
    QVERIFY2(passed, qPrintable(texts(lines, Outcome::Failure).join('\n')));
    QCOMPARE(texts(lines, Outcome::Warning), QStringList());
    QCOMPARE(rowCounts(db), before);
    const QStringList passes = texts(lines, Outcome::Pass);
    // Tells whether any pass line starts with `start`. Only the stable start of each line is
    // pinned, not the whole text.
    const auto passed_ = [&](const QString &start) {
        return std::any_of(passes.cbegin(), passes.cend(), [&](const QString &text) { return text.startsWith(start); });
    };
    QVERIFY(passed_("Connected: " + TestDb::engineName() + " "));
    // With, say, 30 tables in the catalogue, the expected prefix is "All 30 tables and ".
    QVERIFY(passed_(QStringLiteral("All %1 tables and ").arg(Schema::tables().size())));
    QVERIFY(passed_("SYS_COMPANYLIST has the hospital's row"));
    QVERIFY(passed_("Server clock "));
    // Each of these nine tables must report an insert whose new ID was read back.
    for (const char *table : {"HIS_PHICCF4", "HIS_DOCTORSORDER", "HIS_PHICDRUGS", "HIS_PHICCF3", "HIS_REFFERALFORM", "HIS_ICDRECORD",
                              "INV_FREQUENCY", "INV_ROUTE", "USERADMIN"})
        QVERIFY2(passed_(QStringLiteral("%1: insert with the new ID read back").arg(table)), table);
    QVERIFY(passed_("LIB_MEDICINE: insert, and an update of one column"));
    QVERIFY(passed_("HIS_PHICCF4: the record holder's stamp at the server's time, and its release"));
    QVERIFY(passed_("HIS_HOSPITALRECORD: an update of one column"));
    // This is the check's own claim about its rollback; the QCOMPARE of row counts above confirms
    // it independently.
    QVERIFY(passed_("Rolled back: the row counts of the 16 tables written are as before"));
    QCOMPARE(lines.last().text, "Result: PASSED, 0 warning(s)");
    // format puts a six-wide column in front of each line: "PASS  " for a pass (see the other
    // test), and six spaces for the result line.
    QCOMPARE(DbCheck::format(lines.last()), "      Result: PASSED, 0 warning(s)");
}

void TestDbCheck::narrowedColumnAndMissingTableFail()
{
    TestDb db;
    makeDemo(db);
    // Drops HIS_PHICCF3 to make the missing table.
    db.exec("DROP TABLE HIS_PHICCF3");
    // filter keeps every statement containing the text. Exactly one must match, so the replacement
    // below edits only the CREATE statement of HIS_PHICDRUGS.
    const QStringList create = Schema::createStatements(TestDb::engine()).filter("CREATE TABLE HIS_PHICDRUGS (");
    QCOMPARE(create.size(), 1);
    db.exec("DROP TABLE HIS_PHICDRUGS");
    // Recreated empty, with DOSSAGE at 20 characters where the schema needs 30.
    db.exec(QString(create[0]).replace("DOSSAGE VARCHAR(30)", "DOSSAGE VARCHAR(20)"));
    const QHash<QString, qint64> before = rowCounts(db);
    // Starts at true, so only the check itself can make the assertion below hold.
    bool passed = true;
    const QList<DbCheck::Line> lines = check(db, passed);

    QVERIFY(!passed);
    // The engines name the declared type differently. SQLite's declared text is shown in lower
    // case; the other engine's catalogue calls it "character varying".
    const QString narrowed = TestDb::engine() == SqlEngine::SQLite ? "varchar(20)" : "character varying(20)";
    // Exactly two failures, in this order: the narrowed column first, then the missing table.
    QCOMPARE(texts(lines, Outcome::Failure), (QStringList{"HIS_PHICDRUGS.DOSSAGE is " + narrowed + ": narrower than the 30 characters it must hold",
                                                          "HIS_PHICCF3: table missing"}));
    const QStringList notes = texts(lines, Outcome::Note);
    // Both damaged tables are left out of the write steps and noted there, instead of being
    // counted as failures again.
    QVERIFY(notes.contains("HIS_PHICDRUGS: not tried (see above)"));
    QVERIFY(notes.contains("HIS_PHICCF3: not tried (see above)"));
    QCOMPARE(rowCounts(db), before);
    QCOMPARE(lines.last().text, "Result: FAILED, 2 failure(s), 0 warning(s)");
    // The line before the result is still the rollback pass, so the failures do not stop the
    // rollback step.
    QVERIFY(DbCheck::format(lines[lines.size() - 2]).startsWith("PASS  Rolled back"));
}

void TestDbCheck::noConfigOrNoDatabaseFails()
{
    // A fresh TestDb whose folder has no config.txt.
    TestDb db;
    QList<DbCheck::Line> lines;
    const auto collect = [&](const DbCheck::Line &line) { lines << line; };
    // The missing file is reported as the first line, as a failure, and runWithConfig returns
    // false.
    QVERIFY(!DbCheck::runWithConfig(db.folder() + "/config.txt", collect));
    QCOMPARE(lines.first().outcome, Outcome::Failure);
    QCOMPARE(lines.first().text, "config.txt not found: " + db.folder() + "/config.txt");

    lines.clear();
    DbSettings missing = db.settings();
    // The embedded engine names a file in the test folder; the server engine names a database that
    // the server lacks.
    const bool embedded = TestDb::engine() == SqlEngine::SQLite;
    missing.database = embedded ? db.folder() + "/none.sqlite" : "zud_none";
    QVERIFY(!DbCheck::run(missing, collect));
    const QStringList failures = texts(lines, Outcome::Failure);
    // Exactly one failure: nothing after the failed connection adds any, and the result line
    // (checked below) still comes last.
    QCOMPARE(failures.size(), 1);
    if (embedded) {
        QCOMPARE(failures[0], "Cannot connect: Could not open the database file " + missing.database +
                                  ". Check the \"db:\" line of config.txt and that the file exists.\n\nNo such file.");
    } else {
        // For the server only the start of the message and the database name are pinned; the rest
        // of the message is not checked.
        QVERIFY2(failures[0].startsWith("Cannot connect: Could not connect to the database server. Check the \"server:\" and "
                                        "\"db:\" lines of config.txt") && failures[0].contains("zud_none"),
                 qPrintable(failures[0]));
    }
    QCOMPARE(lines.last().text, "Result: FAILED, 1 failure(s), 0 warning(s)");
}

void TestDbCheck::serverDeclarations_data()
{
    QTest::addColumn<FieldDef>("needed");
    QTest::addColumn<QVariantList>("declared"); // DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE
    QTest::addColumn<bool>("sqlite");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("shown");
    // Outcomes are stored as ints in the data rows and compared as ints in serverDeclarations.
    const int pass = int(Outcome::Pass), warn = int(Outcome::Warning), fail = int(Outcome::Failure);
    // A null QVariant is a catalogue column that is NULL, such as the length of an int or the
    // precision of a varchar.
    const QVariant none;
    QTest::newRow("varchar wide enough") << str("DOSSAGE", 30) << QVariantList{"varchar", 50, none, none} << false << pass << "varchar(50)";
    QTest::newRow("varchar narrower") << str("DOSSAGE", 30) << QVariantList{"varchar", 20, none, none} << false << fail << "varchar(20)";
    // A length of -1 is shown as "max" and passes for a need of 500 characters.
    QTest::newRow("nvarchar(max)") << str("GENERIC", 500) << QVariantList{"nvarchar", -1, none, none} << false << pass << "nvarchar(max)";
    // A length of 2147483647 is also shown as "(max)".
    QTest::newRow("text") << str("DOCTORSORDER", 2000) << QVariantList{"text", 2147483647, none, none} << false << pass << "text(max)";
    // Text that may be any length only warns in a bounded column, even a wide one of 4000
    // characters.
    QTest::newRow("bounded text where any length goes")
        << text("COURSEINTHEWARD") << QVariantList{"varchar", 4000, none, none} << false << warn << "varchar(4000)";
    // The catalogue precision decides the case: int for a 64-bit id passes, smallint (precision 5)
    // for a 32-bit number fails, and numeric(18,0) passes.
    QTest::newRow("int for a 64-bit id") << int64("ID") << QVariantList{"int", none, 10, 0} << false << pass << "int";
    QTest::newRow("smallint for a 32-bit number") << int32("PFID") << QVariantList{"smallint", none, 5, 0} << false << fail << "smallint";
    QTest::newRow("numeric(18,0) for an id") << int64("ID") << QVariantList{"numeric", none, 18, 0} << false << pass << "numeric(18,0)";
    QTest::newRow("varchar for a number") << int32("PFID") << QVariantList{"varchar", 10, none, none} << false << fail << "varchar(10)";
    QTest::newRow("float for a quantity") << flt("QTY") << QVariantList{"float", none, 53, none} << false << pass << "float";
    // real (precision 24) warns where float (precision 53) passes; an int for a quantity also only
    // warns.
    QTest::newRow("real for a quantity") << flt("QTY") << QVariantList{"real", none, 24, none} << false << warn << "real";
    QTest::newRow("int for a quantity") << flt("QTY") << QVariantList{"int", none, 10, 0} << false << warn << "int";
    QTest::newRow("decimal as needed") << decimal("COST", 15, 2) << QVariantList{"decimal", none, 15, 2} << false << pass << "decimal(15,2)";
    QTest::newRow("decimal narrower") << decimal("COST", 15, 2) << QVariantList{"decimal", none, 10, 2} << false << fail << "decimal(10,2)";
    // money (19,4) covers decimal(15,2) and passes, while decimal(10,2) fails on precision.
    QTest::newRow("money") << decimal("COST", 15, 2) << QVariantList{"money", none, 19, 4} << false << pass << "money";
    QTest::newRow("datetime") << dateTime("DATEORDERED") << QVariantList{"datetime", none, none, none} << false << pass << "datetime";
    // A date loses the time, so it fails; smalldatetime keeps a coarser time, so it only warns.
    QTest::newRow("date for a date and time") << dateTime("DATEORDERED") << QVariantList{"date", none, none, none} << false << fail << "date";
    QTest::newRow("smalldatetime") << dateTime("DATEORDERED") << QVariantList{"smalldatetime", none, none, none} << false << warn
                                   << "smalldatetime";
    // In SQLite the sizes come only from the declared type text; the length columns are null, and
    // the text is shown in lower case.
    QTest::newRow("SQLite: sizes in the declared type")
        << str("DOSSAGE", 30) << QVariantList{"VARCHAR(20)", none, none, none} << true << fail << "varchar(20)";
    QTest::newRow("SQLite: INTEGER holds 64 bits") << int64("ID") << QVariantList{"INTEGER", none, none, none} << true << pass << "integer";
}

void TestDbCheck::serverDeclarations()
{
    QFETCH(FieldDef, needed);
    QFETCH(QVariantList, declared);
    QFETCH(bool, sqlite);
    QFETCH(int, outcome);
    QFETCH(QString, shown);
    // declared builds the shown text, such as "decimal(15,2)", from the four catalogue values in
    // the column order noted above.
    const DbCheck::Declared found = DbCheck::declared(declared[0], declared[1], declared[2], declared[3]);
    QCOMPARE(found.text, shown);
    const DbCheck::Judgement judgement = DbCheck::judge(needed, found, sqlite ? SqlEngine::SQLite : SqlEngine::SqlServer);
    QCOMPARE(int(judgement.outcome), outcome);
    // A reason is given exactly when the outcome is not a pass.
    QCOMPARE(judgement.reason.isEmpty(), outcome == int(Outcome::Pass));
}

QTEST_GUILESS_MAIN(TestDbCheck)
#include "tst_dbcheck.moc"
