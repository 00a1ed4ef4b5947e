/*
 * Checks the table catalogue behind Schema three ways: against fixed expectations for whole tables
 * and single columns, against a SQLite database built from it once in initTestCase, and against
 * the committed per-engine scripts and an external SQL Server checker. describe() turns a
 * catalogue field into "NAME Type(size)" text, so expectations read as plain strings.
 * definitionLine() pulls one column's line out of the generated CREATE TABLE statements, and
 * sqliteColumns() reads back what SQLite actually declared. Every database test shares m_db, so
 * QtTest running initTestCase first, and stopping the class if it fails, is what they rely on.
 * createFailsWholeWithDriverText opens its own connection and file so the shared schema stays
 * untouched.
 */
#include "DbError.h"
#include "SqlCheck.h"
#include "schema/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// The preprocessor macro ZUD_SOURCE_DIR gives the source tree root; committedScriptsMatchCatalogue
// joins it with repository-relative script paths such as "db/schema/sqlite.sql".
const QString sourceDir = QStringLiteral(ZUD_SOURCE_DIR);

// "NAME Type(size)", the way the column tables of the hospital database describe a column.
QString describe(const FieldDef &field)
{
    // Sized types print their width: a String field of size 10 named DIALOTIC becomes "DIALOTIC
    // String(10)", and a FixedString of size 1 becomes "Fixed(1)".
    const auto sized = [&](const char *type) { return QStringLiteral("%1(%2)").arg(QLatin1String(type)).arg(field.size); };
    QString type;
    // The switch has no default case, so a type not listed leaves `type` empty and the result is
    // the name followed by a single space.
    switch (field.type) {
    case FieldType::String: type = sized("String"); break;
    case FieldType::FixedString: type = sized("Fixed"); break;
    case FieldType::Text: type = QStringLiteral("Text"); break;
    case FieldType::Int32: type = QStringLiteral("Int32"); break;
    case FieldType::Int64: type = QStringLiteral("Int64"); break;
    case FieldType::Float: type = QStringLiteral("Float"); break;
    case FieldType::Single: type = QStringLiteral("Single"); break;
    // Decimal prints precision from `size` and scale from `scale`: size 15 and scale 2 give
    // "Decimal(15,2)", as in the HIS_PHICDRUGS COST row.
    case FieldType::Decimal: type = QStringLiteral("Decimal(%1,%2)").arg(field.size).arg(field.scale); break;
    case FieldType::DateTime: type = QStringLiteral("DateTime"); break;
    case FieldType::Date: type = QStringLiteral("Date"); break;
    case FieldType::Time: type = QStringLiteral("Time"); break;
    case FieldType::Boolean: type = QStringLiteral("Boolean"); break;
    case FieldType::Binary: type = QStringLiteral("Binary"); break;
    }
    return field.name + u' ' + type;
}

// Keeps catalogue order, so comparing the result with a list also checks the order of the columns,
// not just their presence.
QStringList described(const FieldDefs &fields)
{
    QStringList list;
    for (const FieldDef &field : fields)
        list.append(describe(field));
    return list;
}

// The column definition line of `column` in the CREATE TABLE statement of `table`.
QString definitionLine(SqlEngine engine, const QString &table, const QString &column)
{
    // The trailing " (" keeps a table from matching another whose name merely begins with it. The
    // prefix must match the generator's exact spacing, or no statement is found.
    const QString head = QStringLiteral("CREATE TABLE %1 (").arg(table);
    for (const QString &statement : Schema::createStatements(engine)) {
        if (!statement.startsWith(head))
            continue;
        // Each column definition sits on its own line; trimming and dropping the trailing comma
        // turns "    DIALOTIC VARCHAR(10)," into "DIALOTIC VARCHAR(10)".
        for (QString line : statement.split(u'\n')) {
            line = line.trimmed();
            if (line.endsWith(u','))
                line.chop(1);
            // The first space-separated word is compared exactly, with case, and the first
            // matching line across all statements is returned.
            if (line.section(u' ', 0, 0) == column)
                return line;
        }
    }
    // Empty when the table or the column is not found, which makes the caller's QCOMPARE print an
    // empty actual value.
    return {};
}

// One row of SQLite's table_info: the declared type as written in CREATE TABLE, plus the NOT NULL
// and primary-key flags.
struct ColumnInfo {
    QString declaredType;
    bool notNull = false;
    bool primaryKey = false;
};

// The columns of a table as the SQLite database declares them, in table order.
QList<std::pair<QString, ColumnInfo>> sqliteColumns(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return {};
    QList<std::pair<QString, ColumnInfo>> columns;
    while (query.next()) {
        // In table_info, "pk" is the column's position within the primary key and 0 outside it, so
        // any nonzero value counts as part of the key.
        columns.append({query.value(QStringLiteral("name")).toString(),
                        {query.value(QStringLiteral("type")).toString(), query.value(QStringLiteral("notnull")).toInt() != 0,
                         query.value(QStringLiteral("pk")).toInt() != 0}});
    }
    return columns;
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void lookupIgnoresCase();
    void tableColumns_data();
    void tableColumns();
    void columnDeclarations_data();
    void columnDeclarations();

    void databaseHasEveryCatalogueColumnAndIndex_data();
    void databaseHasEveryCatalogueColumnAndIndex();
    void columnDefinitions_data();
    void columnDefinitions();
    void identityAssignedOnInsert_data();
    void identityAssignedOnInsert();
    void keysRejectBadRows_data();
    void keysRejectBadRows();
    void indexesServeLookups_data();
    void indexesServeLookups();
    void createFailsWholeWithDriverText();

    void committedScriptsMatchCatalogue_data();
    void committedScriptsMatchCatalogue();
    void sqlServerScriptParses();
    void sqlCheckRejectsBrokenStatements_data();
    void sqlCheckRejectsBrokenStatements();

private:
    QTemporaryDir m_dir;
    // Opened in initTestCase and shared by every database test, so rows inserted by one test stay
    // visible to the tests that run after it.
    QSqlDatabase m_db; // the schema created once, in a fresh SQLite file
};

void TestSchema::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A named connection leaves the default connection alone and can be removed by that name in
    // cleanupTestCase.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema"));
    m_db.setDatabaseName(m_dir.filePath(QStringLiteral("schema.db")));
    QVERIFY2(m_db.open(), qPrintable(m_db.lastError().text()));
    // Schema::create reports failure by throwing DbError; QFAIL here stops the whole class, since
    // every later test depends on this schema.
    try {
        Schema::create(m_db, SqlEngine::SQLite);
    } catch (const DbError &error) {
        QFAIL(qPrintable(error.text()));
    }
}

void TestSchema::cleanupTestCase()
{
    m_db.close();
    // The handle must be released before removeDatabase, otherwise Qt warns that the connection is
    // still in use.
    m_db = {};
    QSqlDatabase::removeDatabase(QStringLiteral("schema"));
}

void TestSchema::lookupIgnoresCase()
{
    // A lower-case lookup must return the definition under its stored upper-case name; the same
    // holds for column lookup below.
    const TableDef *summary = Schema::table(u"his_phiccf4");
    QVERIFY(summary);
    QCOMPARE(summary->name, QStringLiteral("HIS_PHICCF4"));
    QVERIFY(summary->column(u"dialotic"));
    QCOMPARE(summary->column(u"dialotic")->name, QStringLiteral("DIALOTIC"));
    // Unknown names yield a null pointer and an empty field list rather than throwing, which
    // columnDeclarations relies on for its empty rows.
    QVERIFY(!summary->column(u"NOSUCHCOLUMN"));
    QVERIFY(!Schema::table(u"NOSUCHTABLE"));
    QVERIFY(Schema::fieldsOf(u"NOSUCHTABLE").isEmpty());
}

// Whole tables as the hospital database has them: names, order, types and widths.
void TestSchema::tableColumns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    // The expected key column; empty for a table that has none.
    QTest::addColumn<QString>("key");

    QTest::newRow("doctor's orders")
        << "HIS_DOCTORSORDER"
        << QStringList{"ID Int64", "HOSPITALRECNO Float", "CANCELLED String(1)", "DATECREATED DateTime",
                       "CREATEDBY Int32", "CREATEDDATETIME DateTime", "UPDATEDBY Int32", "UPDATEDATETIME DateTime",
                       "CANCELLEDBY Int32", "CANCELLEDDATETIME DateTime", "TIMEIN DateTime", "ORDERTYPE String(1)",
                       "ORDERVALIDATEBY Int32", "ORDERVALIDATEDDATETIME DateTime", "DATEORDERED DateTime",
                       "ORDERREQUESTEDBY Int32", "VALIDATE String(1)", "STATUS String(30)", "EXCLUDE Fixed(1)",
                       "DOCTORSORDER String(2000)", "NURSEID Int32", "NURSEDATETIME DateTime", "NURSEVALIDATE Fixed(1)",
                       "NURSENOTE String(1000)", "PROGRESSNOTE String(1000)", "IVF String(500)",
                       "DIAGNOSTICS String(500)", "REMARKS String(100)", "MEDICATION String(1000)"}
        << "ID";
    QTest::newRow("medicine record")
        << "HIS_PHICDRUGS"
        << QStringList{"ID Int64", "HOSPID Float", "QTY Float", "DOSSAGE String(30)", "FREQUENCYID Int32",
                       "ROUTEID Int32", "FREQNAME String(100)", "ROUTENAME String(100)", "COST Decimal(15,2)",
                       "UNIT String(50)", "STRENGTH String(50)", "FORM String(50)", "PACKAGE String(50)",
                       "DRUGCODE String(50)", "ISMANUAL Fixed(1)", "CANCELLED Fixed(1)", "CANCELLEDBY Int32",
                       "CANCELLEDDATETIME DateTime", "GENERIC String(500)", "DRUGDESCRIPTION String(500)",
                       "INVID Int32", "ITEMDESCRIPTION String(255)", "DATEGENERATED DateTime", "GENERATEDBY Int32"}
        << "ID";
    QTest::newRow("users")
        << "USERADMIN"
        << QStringList{"ID Int64", "LOGINNAME String(10)", "LOGINPASSWORD String(10)", "NAME String(60)",
                       "PFID Int32", "PHARMACYACCESS String(1)", "UNPOSTZUD String(1)", "ADMINISTRATOR String(1)",
                       "CANCELLED String(1)", "CREATEDBY Int32", "CREATEDDATETIME DateTime", "UPDATEDBY Int32",
                       "UPDATEDDATETIME DateTime"}
        << "ID";
    QTest::newRow("referral form, 32-bit key")
        << "HIS_REFFERALFORM"
        << QStringList{"ID Int32", "HOSPRECID Int32", "RFDATE DateTime", "RFTIME Time", "RFHCI Text",
                       "RFHCIPHICNO Text", "RFHCIADDRESS Text", "RFATNDNGPHYSICIAN Text", "PIPATIENTNAME Text",
                       "PIDOB DateTime", "PIAGE Int32", "PIDIAGNOSIS Text", "PIICD10CODE Int32",
                       "PIREFERRALREASON Text", "RHCIRECEIPTDATE DateTime", "RHCIRECEIPTTIME Time",
                       "RHCIDOB DateTime", "RHCIHCI Text", "RHCIHCIPHICNO Text", "RHCCIADDRESS Text",
                       "RHCIRECIEVINGPHYSCIAN Text", "RHCINURSE Text", "CREATEDDATETIME DateTime",
                       "CREATEDBY Int32", "UPDATEDBY Int32", "UPDATEDDATETIME DateTime"}
        << "ID";
    // Empty key: the table has neither a key column nor an identity.
    QTest::newRow("sale lines, no ID")
        << "HIS_SALESDETAIL"
        << QStringList{"HEADERID Int64", "ITEMINVID Int64", "QTY Float", "PRICE Float", "AMOUNT Float",
                       "FREQ Fixed(50)", "FREQID Int32", "SOAID Int32", "DESCRIPTION Fixed(50)"}
        << "";
    QTest::newRow("drug library, keyed by code")
        << "LIB_MEDICINE"
        << QStringList{"DRUGCODE String(100)", "DRUGDESCRIPTION String(255)", "GENCODE String(100)",
                       "SALTCODE String(100)", "FORMCODE String(100)", "STRENGTHCODE String(100)",
                       "UNITCODE String(100)", "PACKAGECODE String(100)", "GENERICNAME String(500)",
                       "ISMANUAL Fixed(1)"}
        << "DRUGCODE";
}

void TestSchema::tableColumns()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QString, key);

    QCOMPARE(described(Schema::fieldsOf(table)), columns);
    const TableDef *def = Schema::table(table);
    QVERIFY(def);
    QCOMPARE(def->keyColumn(), key);
    // Only tables keyed by ID expect an identity. LIB_MEDICINE has keyColumn "DRUGCODE" but an
    // empty identityColumn, because its key is a natural code rather than a number the database
    // assigns.
    QCOMPARE(def->identityColumn(), key == u"ID" ? key : QString());
}

// Single columns worth pinning: odd types and widths, spellings that must not be corrected, and
// the ends of the numbered runs. An empty declaration means the column must not exist.
void TestSchema::columnDeclarations_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("declaration");

    // addRow names each row "TABLE.COLUMN", for example "HIS_PHICCF4.DIALOTIC", so a failure
    // points straight at the column.
    const auto row = [](const char *table, const char *column, const char *declaration) {
        QTest::addRow("%s.%s", table, column) << table << column << declaration;
    };
    row("HIS_PHICCF4", "HOSPITALRECORDID", "HOSPITALRECORDID Float");
    row("HIS_PHICCF4", "DIALOTIC", "DIALOTIC String(10)");
    row("HIS_PHICCF4", "DIASTOLIC", "");
    row("HIS_PHICCF4", "VITALHR", "VITALHR Fixed(100)");
    row("HIS_PHICCF4", "VITALRR", "VITALRR String(100)");
    row("HIS_PHICCF4", "HISTORYOFPRESENTILLNESS", "HISTORYOFPRESENTILLNESS Text");
    row("HIS_PHICCF4", "CHESOTHERS", "CHESOTHERS Text");
    row("HIS_PHICCF4", "HEENABNORMALPR", "HEENABNORMALPR Fixed(1)");
    row("HIS_PHICCF4", "PMH_TYPHOIDFEVER", "PMH_TYPHOIDFEVER Fixed(1)");
    row("HIS_PHICCF4", "SKINSWELLING", "SKINSWELLING Fixed(1)");
    row("HIS_PHICCF4", "OBGYN_NA", "OBGYN_NA String(1)");
    row("HIS_PHICCF4", "VITALWEIGHT", "VITALWEIGHT String(20)");
    row("HIS_PHICCF4", "VITALSATURATION", "VITALSATURATION String(20)");
    row("HIS_PHICCF4", "UNPOSTREMARKS", "UNPOSTREMARKS String(500)");
    row("HIS_DOCTORSORDER", "UPDATEDDATETIME", "");
    row("HIS_PHICDRUGS", "DOSAGE", "");
    row("HIS_HOSPITALRECORD", "ADMITINGDIAGNOSIS", "ADMITINGDIAGNOSIS String(255)");
    row("HIS_HOSPITALRECORD", "CF4POSTED", "CF4POSTED String(1)");
    row("HIS_ICDRECORD", "HOSPITALRECORDID", "HOSPITALRECORDID Single");
    row("HIS_SALES", "REFID", "REFID Single");
    row("HIS_PHICPCR", "HOSPRECID", "HOSPRECID Float");
    row("HIS_PHICMEDABSTRACT", "HOSPRECID", "HOSPRECID Int32");
    row("HIS_PHICOB", "EXTRMITIES", "EXTRMITIES String(200)");
    row("HIS_PHICOB", "G5", "G5 String(20)");
    row("HIS_PHICOB", "G6", "");
    row("HIS_PHICOB", "YEAR1", "YEAR1 Int32");
    row("HIS_PHICOB", "COMPLICATIONS5", "COMPLICATIONS5 String(100)");
    row("HIS_PHICCF3", "DOV_1", "");
    row("HIS_PHICCF3", "DOV_2", "DOV_2 DateTime");
    row("HIS_PHICCF3", "BP_12", "BP_12 String(100)");
    row("HIS_PHICCF3", "TEMP_12", "TEMP_12 String(1)");
    row("HIS_PHICCF3", "TEMP_13", "");
    row("HIS_PHICCF3", "OB_I", "OB_I String(1)");
    row("HIS_PHICCF3", "OB_J", "");
    row("HIS_PHICCF3", "MEDRISK_K", "MEDRISK_K String(1)");
    row("HIS_PHICCF3", "DELIVERYTIME", "DELIVERYTIME Time");
    row("HIS_REFFERALLETTER", "REASONFORREFFERAL", "REASONFORREFFERAL Text");
    row("HIS_REFFERALLETTER", "SEX", "SEX String(10)");
    row("LIB_UNIT", "UNITCODE", "UNITCODE Int32");
    row("INV_GENERIC", "NAME", "NAME Fixed(60)");
    row("INV_FREQUENCY", "NAME", "NAME String(100)");
    row("INV_ROUTE", "CANCELLEDDATETIME", "CANCELLEDDATETIME DateTime");
    row("SYS_COMPANYLIST", "PHIC_REPRESENTATIVE", "PHIC_REPRESENTATIVE String(70)");
}

void TestSchema::columnDeclarations()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, declaration);

    const TableDef *def = Schema::table(table);
    QVERIFY(def);
    const ColumnDef *found = def->column(column);
    // A missing column becomes an empty string, so it compares equal to the rows whose expected
    // declaration is empty.
    QCOMPARE(found ? describe(*found) : QString(), declaration);
}

void TestSchema::databaseHasEveryCatalogueColumnAndIndex_data()
{
    QTest::addColumn<QString>("table");
    // One row per catalogue table, so any table added to the catalogue is covered without editing
    // this test.
    for (const TableDef &def : Schema::tables())
        QTest::newRow(qPrintable(def.name)) << def.name;
}

void TestSchema::databaseHasEveryCatalogueColumnAndIndex()
{
    QFETCH(QString, table);

    QStringList created;
    for (const auto &[name, info] : sqliteColumns(m_db, table))
        created.append(name);
    QStringList catalogued;
    for (const FieldDef &field : Schema::fieldsOf(table))
        catalogued.append(field.name);
    // table_info lists columns in table order, so this comparison also proves the created table
    // keeps catalogue order.
    QCOMPARE(created, catalogued);

    QSqlQuery indexes(m_db);
    // SQLite creates its own "sqlite_autoindex" indexes for UNIQUE and PRIMARY KEY constraints;
    // they are not in the catalogue, so they are left out. ORDER BY name, together with sort() on
    // the catalogue side, makes the comparison independent of declaration order.
    QVERIFY(indexes.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '%1' "
                                        "AND name NOT LIKE 'sqlite_autoindex%' ORDER BY name")
                             .arg(table)));
    QStringList createdIndexes;
    while (indexes.next())
        createdIndexes.append(indexes.value(0).toString());
    QStringList cataloguedIndexes;
    // No null check is needed: every row's table name comes from Schema::tables(), so the lookup
    // finds it.
    for (const IndexDef &index : Schema::table(table)->indexes)
        cataloguedIndexes.append(index.name);
    cataloguedIndexes.sort();
    QCOMPARE(createdIndexes, cataloguedIndexes);
}

// One row per kind of column definition, in both engines; SQLite's is read back from the database.
void TestSchema::columnDefinitions_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("sqliteType");
    QTest::addColumn<bool>("notNull");
    QTest::addColumn<bool>("primaryKey");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("sqlServer");

    // notNull is false because the SQLite definition carries no NOT NULL clause, even though the
    // column is the primary key.
    QTest::newRow("64-bit identity") << "HIS_PHICCF4" << "ID" << "INTEGER" << false << true
                                     << "ID INTEGER PRIMARY KEY AUTOINCREMENT"
                                     << "ID BIGINT IDENTITY(1,1) NOT NULL PRIMARY KEY";
    // A 32-bit and a 64-bit identity look the same in SQLite (INTEGER) and differ only in SQL
    // Server, as INT versus BIGINT.
    QTest::newRow("32-bit identity") << "HIS_REFFERALLETTER" << "ID" << "INTEGER" << false << true
                                     << "ID INTEGER PRIMARY KEY AUTOINCREMENT"
                                     << "ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY";
    QTest::newRow("natural key") << "LIB_MEDICINE" << "DRUGCODE" << "VARCHAR(100)" << true << true
                                 << "DRUGCODE VARCHAR(100) NOT NULL PRIMARY KEY"
                                 << "DRUGCODE VARCHAR(100) NOT NULL PRIMARY KEY";
    // A key that is not an identity gets NOT NULL and no AUTOINCREMENT in both engines.
    QTest::newRow("required integer key") << "LIB_UNIT" << "UNITCODE" << "INTEGER" << true << true
                                          << "UNITCODE INTEGER NOT NULL PRIMARY KEY"
                                          << "UNITCODE INT NOT NULL PRIMARY KEY";
    QTest::newRow("string") << "HIS_PHICCF4" << "DIALOTIC" << "VARCHAR(10)" << false << false
                            << "DIALOTIC VARCHAR(10)" << "DIALOTIC VARCHAR(10)";
    QTest::newRow("fixed string") << "HIS_PHICCF4" << "VITALHR" << "CHAR(100)" << false << false
                                  << "VITALHR CHAR(100)" << "VITALHR CHAR(100)";
    // Text is the one type whose spelling differs between the engines: TEXT in SQLite and
    // VARCHAR(MAX) in SQL Server.
    QTest::newRow("text") << "HIS_PHICCF4" << "HEENOTH" << "TEXT" << false << false
                          << "HEENOTH TEXT" << "HEENOTH VARCHAR(MAX)";
    QTest::newRow("32-bit integer") << "HIS_PHICCF4" << "CF4POSTEDBY" << "INTEGER" << false << false
                                    << "CF4POSTEDBY INTEGER" << "CF4POSTEDBY INT";
    QTest::newRow("64-bit integer") << "HIS_PHICDISCHARGESUMMARY" << "HOSPRECID" << "BIGINT" << false << false
                                    << "HOSPRECID BIGINT" << "HOSPRECID BIGINT";
    QTest::newRow("float") << "HIS_PHICCF4" << "HOSPITALRECORDID" << "FLOAT" << false << false
                           << "HOSPITALRECORDID FLOAT" << "HOSPITALRECORDID FLOAT";
    QTest::newRow("single") << "HIS_ICDRECORD" << "HOSPITALRECORDID" << "REAL" << false << false
                            << "HOSPITALRECORDID REAL" << "HOSPITALRECORDID REAL";
    QTest::newRow("decimal") << "HIS_PHICDRUGS" << "COST" << "DECIMAL(15,2)" << false << false
                             << "COST DECIMAL(15,2)" << "COST DECIMAL(15,2)";
    QTest::newRow("date-time") << "HIS_HOSPITALRECORD" << "DATETIMEADMITTED" << "DATETIME" << false << false
                               << "DATETIMEADMITTED DATETIME" << "DATETIMEADMITTED DATETIME";
    QTest::newRow("time") << "HIS_PHICCF3" << "DELIVERYTIME" << "TIME" << false << false
                          << "DELIVERYTIME TIME" << "DELIVERYTIME TIME";
}

void TestSchema::columnDefinitions()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, sqliteType);
    QFETCH(bool, notNull);
    QFETCH(bool, primaryKey);
    QFETCH(QString, sqlite);
    QFETCH(QString, sqlServer);

    // Both engines' lines come from the generated statements; only the SQLite side is also checked
    // against a live database below.
    QCOMPARE(definitionLine(SqlEngine::SQLite, table, column), sqlite);
    QCOMPARE(definitionLine(SqlEngine::SqlServer, table, column), sqlServer);

    const auto columns = sqliteColumns(m_db, table);
    const auto created = std::find_if(columns.begin(), columns.end(), [&](const auto &entry) { return entry.first == column; });
    QVERIFY(created != columns.end());
    // declaredType is the type text exactly as written in CREATE TABLE, so "VARCHAR(100)" keeps
    // its width.
    QCOMPARE(created->second.declaredType, sqliteType);
    QCOMPARE(created->second.notNull, notNull);
    QCOMPARE(created->second.primaryKey, primaryKey);
}

// The tables the program inserts into: the database assigns ID, and never gives an ID twice.
void TestSchema::identityAssignedOnInsert_data()
{
    QTest::addColumn<QString>("table");
    // Each table is inserted into only here, and the first insert expects ID 1, so no earlier test
    // in the shared database may write to these tables.
    for (const char *table : {"HIS_PHICCF4", "HIS_DOCTORSORDER", "HIS_PHICDRUGS", "INV_FREQUENCY", "INV_ROUTE",
                              "USERADMIN", "HIS_PHICCF3", "HIS_PHICDISCHARGESUMMARY", "HIS_PHICOB",
                              "HIS_PHICMEDABSTRACT", "HIS_PHICPCR", "HIS_REFFERALLETTER", "HIS_REFFERALFORM",
                              "HIS_ICDRECORD"})
        QTest::newRow(table) << table;
}

void TestSchema::identityAssignedOnInsert()
{
    QFETCH(QString, table);

    QCOMPARE(Schema::table(table)->identityColumn(), QStringLiteral("ID"));
    QSqlQuery query(m_db);
    // DEFAULT VALUES succeeds only if every column other than ID accepts NULL or has a default, so
    // this also checks that these tables have no other required column.
    const QString insert = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    QVERIFY2(query.exec(insert), qPrintable(query.lastError().text()));
    // The table is still empty, so the first ID handed out is 1.
    QCOMPARE(query.lastInsertId().toLongLong(), 1);
    // An identity does not hand out the ID of a deleted row again.
    QVERIFY2(query.exec(QStringLiteral("DELETE FROM %1").arg(table)), qPrintable(query.lastError().text()));
    QVERIFY2(query.exec(insert), qPrintable(query.lastError().text()));
    // Expects 2, not 1. With AUTOINCREMENT, SQLite remembers the largest ID ever used, whereas a
    // plain INTEGER PRIMARY KEY could reuse 1 once the table is empty.
    QCOMPARE(query.lastInsertId().toLongLong(), 2);
    // Confirms the stored row carries the same ID that lastInsertId reported.
    QVERIFY(query.exec(QStringLiteral("SELECT ID FROM %1").arg(table)));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toLongLong(), 2);
}

void TestSchema::keysRejectBadRows_data()
{
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<QString>("rejected");
    QTest::addColumn<QString>("driverText");

    // The accepted statement runs first, so the identical second insert collides with the 'D-1'
    // row; that row stays in the shared database afterwards.
    QTest::newRow("drug code twice") << "INSERT INTO LIB_MEDICINE (DRUGCODE) VALUES ('D-1')"
                                     << "INSERT INTO LIB_MEDICINE (DRUGCODE) VALUES ('D-1')" << "UNIQUE";
    // An empty accepted statement means nothing is inserted first. DRUGCODE is NOT NULL (see
    // columnDefinitions), so leaving it out is rejected.
    QTest::newRow("drug without code") << "" << "INSERT INTO LIB_MEDICINE (DRUGDESCRIPTION) VALUES ('X')"
                                       << "NOT NULL";
}

void TestSchema::keysRejectBadRows()
{
    QFETCH(QString, accepted);
    QFETCH(QString, rejected);
    QFETCH(QString, driverText);

    QSqlQuery query(m_db);
    if (!accepted.isEmpty())
        QVERIFY2(query.exec(accepted), qPrintable(query.lastError().text()));
    QVERIFY(!query.exec(rejected));
    // Only a fragment of SQLite's message is matched; a text such as "UNIQUE constraint failed:
    // LIB_MEDICINE.DRUGCODE" contains "UNIQUE".
    QVERIFY2(query.lastError().text().contains(driverText), qPrintable(query.lastError().text()));
}

// The filters the program runs per admission, user or sale find their rows through an index
// instead of reading the whole table.
void TestSchema::indexesServeLookups_data()
{
    QTest::addColumn<QString>("query");

    // The tables are empty; EXPLAIN QUERY PLAN chooses a plan from the schema, so the index choice
    // is tested without any rows present.
    QTest::newRow("admitted") << "SELECT D.ID FROM HIS_HOSPITALRECORD D WHERE (D.DATETIMEADMITTED BETWEEN "
                                 "'2021-03-01 00:00' AND '2021-03-07 23:59') AND D.CANCELLED = 'N' "
                                 "AND D.DATETIMEDISCHARGED IS NULL";
    QTest::newRow("discharged") << "SELECT D.ID FROM HIS_HOSPITALRECORD D WHERE (D.DATETIMEDISCHARGED BETWEEN "
                                   "'2021-03-01 00:00' AND '2021-03-07 23:59') AND D.CANCELLED = 'N'";
    QTest::newRow("summary") << "SELECT * FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = '5'";
    QTest::newRow("orders") << "SELECT * FROM HIS_DOCTORSORDER where CANCELLED = 'N' and HOSPITALRECNO = '5'";
    QTest::newRow("medicine record")
        << "SELECT * FROM HIS_PHICDRUGS where HOSPID = '5' and (CANCELLED ='N' or CANCELLED is null)";
    QTest::newRow("sales") << "SELECT * FROM HIS_SALES WHERE REFID = '5' AND CANCELLED = 'N'";
    QTest::newRow("sale lines") << "SELECT * FROM HIS_SALESDETAIL WHERE HEADERID = 7";
    QTest::newRow("returns") << "SELECT * FROM HIS_SALESRETURN WHERE REFID = '5' AND CANCELLED = 'N'";
    QTest::newRow("return lines") << "SELECT * FROM HIS_SALESRETURNDETAIL WHERE HEADERID = 7";
    QTest::newRow("attending physicians")
        << "SELECT DISTINCT(PHYSICIANSLISTID), DRNAME FROM HIS_PFRECORD where HOSPITALRECORDID = '5'";
    QTest::newRow("physician's records") << "SELECT * FROM HIS_PFRECORD WHERE PHYSICIANSLISTID = 3";
    QTest::newRow("rooms") << "SELECT * FROM HIS_ROOMRECORD WHERE HIS_ROOMRECORD.HOSPITALRECORDID = '5'";
    QTest::newRow("sign-in") << "SELECT * FROM USERADMIN where LOGINNAME='DOC' and LOGINPASSWORD='x'";
    QTest::newRow("diagnoses") << "SELECT * FROM HIS_ICDRECORD WHERE HOSPITALRECORDID ='5'";
    for (const char *form : {"HIS_PHICCF3", "HIS_PHICDISCHARGESUMMARY", "HIS_PHICOB", "HIS_PHICMEDABSTRACT",
                             "HIS_PHICPCR", "HIS_REFFERALFORM", "HIS_REFFERALLETTER"})
        QTest::newRow(form) << QStringLiteral("SELECT * FROM %1 WHERE HOSPRECID ='5'").arg(QLatin1String(form));
}

void TestSchema::indexesServeLookups()
{
    QFETCH(QString, query);

    QSqlQuery plan(m_db);
    // EXPLAIN QUERY PLAN returns one row per step, with a "detail" text such as "SEARCH D USING
    // INDEX ..." or "SCAN D".
    QVERIFY2(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + query), qPrintable(plan.lastError().text()));
    QStringList steps;
    while (plan.next())
        steps.append(plan.value(QStringLiteral("detail")).toString());
    const QString planText = steps.join(QStringLiteral("; "));
    // Any step beginning with "SCAN " reads through a whole table or index, including a
    // covering-index scan, and fails the row; an empty plan fails too.
    QVERIFY2(!steps.isEmpty() && steps.filter(QRegularExpression(QStringLiteral("^SCAN "))).isEmpty(),
             qPrintable(planText));
    // A named index must also appear, so a search that goes only through the integer primary key,
    // with no index named, does not pass.
    QVERIFY2(planText.contains(QStringLiteral("USING INDEX")), qPrintable(planText));
}

// A failing statement reaches the caller with the driver's text, and nothing of the schema stays.
void TestSchema::createFailsWholeWithDriverText()
{
    // A separate connection and file keep the deliberate failure away from m_db's schema.
    const QString connection = QStringLiteral("partial");
    {
        // db and query live inside the braces so both are destroyed before removeDatabase runs
        // after the block.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(m_dir.filePath(QStringLiteral("partial.db")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Making HIS_ICDCODE beforehand makes the schema's own CREATE for that table collide with
        // it.
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE HIS_ICDCODE (ID INTEGER)")));

        QString driverText;
        try {
            Schema::create(db, SqlEngine::SQLite);
        } catch (const DbError &error) {
            driverText = error.text();
        }
        // The expected fragment is SQLite's own message, which has to come through DbError::text
        // unchanged.
        QVERIFY2(driverText.contains(QStringLiteral("HIS_ICDCODE already exists")), qPrintable(driverText));

        QVERIFY(query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")));
        QStringList left;
        while (query.next())
            left.append(query.value(0).toString());
        // Only the table made by the test may remain; none of the schema's tables may survive,
        // whatever order they were created in.
        QCOMPARE(left, QStringList{QStringLiteral("HIS_ICDCODE")});
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void TestSchema::committedScriptsMatchCatalogue_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<SqlEngine>("engine");
    QTest::newRow("SQLite") << "db/schema/sqlite.sql" << SqlEngine::SQLite;
    QTest::newRow("SQL Server") << "db/schema/sqlserver.sql" << SqlEngine::SqlServer;
    QTest::newRow("PostgreSQL") << "db/schema/postgresql.sql" << SqlEngine::PostgreSql;
}

void TestSchema::committedScriptsMatchCatalogue()
{
    QFETCH(QString, file);
    QFETCH(SqlEngine, engine);

    QFile script(sourceDir + u'/' + file);
    QVERIFY2(script.open(QIODevice::ReadOnly), qPrintable(script.errorString()));
    // The whole text is compared exactly, so line endings and a trailing newline must match as
    // well.
    const bool current = QString::fromUtf8(script.readAll()) == Schema::createScript(engine);
    QVERIFY2(current, qPrintable(file + QStringLiteral(" differs from the catalogue in data/schema; "
                                                       "regenerate it: cmake --build <build dir> --target schema-scripts")));
}

void TestSchema::sqlServerScriptParses()
{
    // A non-empty reason means the checker cannot run here, so the test is skipped rather than
    // failed.
    if (const QString reason = SqlCheck::unavailable(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const SqlCheck::Run run = SqlCheck::run(Schema::createScript(SqlEngine::SqlServer).toUtf8());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // The expected count comes from the catalogue: with 40 statements, the output must contain "40
    // statements, 0 failed".
    const int statements = int(Schema::createStatements(SqlEngine::SqlServer).size());
    QVERIFY2(run.output.contains(QStringLiteral("%1 statements, 0 failed").arg(statements)), qPrintable(run.output));
}

// The check above is only worth something if the checker fails what SQL Server would refuse.
void TestSchema::sqlCheckRejectsBrokenStatements_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");

    // Records end at a "GO" line, and messages name the line as "<stdin>:N".
    QTest::newRow("unclosed column list") << "CREATE TABLE T (ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY\nGO\n"
                                         << "<stdin>:1: Expected";
    QTest::newRow("error on a later record")
        << "SELECT ID FROM T WHERE ID = :id\nGO\nSELECT ID\nFROM T WHERE\nGO\n" << "<stdin>:4: Expected";
    QTest::newRow("words the parser falls back on") << "INSERT INTO T (A) OUTPUT INSERTED.ID VALUES (:a)\nGO\n"
                                                    << "<stdin>:1: not read as a statement";
    // There is no GO line, so the whole input is one record holding two statements.
    QTest::newRow("two statements in one record") << "SELECT 1; SELECT 2\n" << "one statement expected";
    QTest::newRow("no statement at all") << "-- nothing\nGO\n" << "no statements found";
}

void TestSchema::sqlCheckRejectsBrokenStatements()
{
    QFETCH(QString, input);
    QFETCH(QString, message);

    if (const QString reason = SqlCheck::unavailable(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const SqlCheck::Run run = SqlCheck::run(input.toUtf8());
    // Rejected input must give exit code 1, against the 0 that sqlServerScriptParses expects for
    // the generated script.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(message), qPrintable(run.output));
}

// Runs the class under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
