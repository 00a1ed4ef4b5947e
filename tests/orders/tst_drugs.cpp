/*
 * Exercises the medicine record of an admission from end to end: pharmacy charges built in a test
 * database are netted into lines, shown in a grid tab, edited, saved, cancelled and loaded again.
 * Each test gets a fresh fixture, pharmacy builder, progress window, record and tab from init(),
 * and cleanup() destroys them in the reverse order of their dependencies. Most tests drive the tab
 * through its buttons, actions and cell editors, then check the in-memory lines, the rows written
 * to HIS_PHICDRUGS and the messages the fixture collected. A few call DrugCharges and DrugTexts
 * directly, and countStatements builds a separate fixture to compare statement counts between a
 * small and a large admission.
 */
#include "DatasetGrid.h"
#include "DrugCharges.h"
#include "DrugRecord.h"
#include "DrugTexts.h"
#include "DrugsTab.h"
#include "OrdersFixture.h"
#include "PharmacyBuilder.h"
#include "ProgressWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>

#include <memory>

using Kind = MessageService::Kind;

// A sale (or a return) of a test: quantity, price and frequency, on a day of March 2021.
struct Sale {
    double quantity;
    double price;
    QString frequency;
    int day;
};
// Registers the list type so QTest::addColumn and QFETCH can carry lists of sales and returns as
// data columns.
Q_DECLARE_METATYPE(QList<Sale>)

namespace {

// Message texts compared exactly against what the fixture's message service collected, so any
// wording change in the record must be mirrored here.
const QString chargesMissing = QStringLiteral("No medicine charges found.");
const QString generated = QStringLiteral("Generating medicine record complete.");
const QString uncodedWarning = QStringLiteral("Some item(s) has/have no generic code indicated and cannot be saved at the moment!");
const QString saveComplete = QStringLiteral("Updating medicine record complete.");
const QString hasCharges = QStringLiteral("Patient has drugs and medicine charges found. Cannot perform this function!");

// The statements a load and then a generation send for an admission of `items` charged items,
// half of them saved already; and the lines the record ends with.
struct StatementCounts {
    // Statement deltas measured on the data module's connection: one taken across load() alone and
    // one across generate() alone.
    quint64 load = 0, generation = 0;
    int lines = 0;
};

StatementCounts countStatements(int items)
{
    OrdersFixture fixture;
    PharmacyBuilder pharmacy(fixture.db);
    // One transaction around the setup inserts, so building 300 items does not commit each insert
    // on its own; the commit must come before open() so the record reads the rows.
    fixture.db.db().transaction();
    for (int i = 0; i < items; ++i) {
        const QString code = QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0'));
        pharmacy.medicine(code, "GENERIC " + code, "DRUG " + code);
        const PharmacyBuilder::Item item = pharmacy.item(code, "ITEM " + code);
        pharmacy.sell(fixture.admission, item, 3, 10);
        // Every third item gets a return and every even item already has a saved line, so netting,
        // returns and matching against saved lines are all exercised. Only even i reach the insert
        // below, so i % 4 is 0 or 2: i = 0, 4, 8 … are stamped by the doctor and i = 2, 6, 10 … by
        // the nurse; i % 60 keeps the minute valid.
        if (i % 3 == 0)
            pharmacy.giveBack(fixture.admission, item, 1);
        if (i % 2 == 0)
            fixture.db.insert("HIS_PHICDRUGS", {{"HOSPID", fixture.admission}, {"INVID", item.id}, {"DRUGCODE", code},
                                                {"QTY", 2}, {"COST", 10}, {"CANCELLED", "N"},
                                                {"GENERATEDBY", i % 4 ? fixture.nurseId : fixture.doctorId},
                                                {"DATEGENERATED", QDateTime(QDate(2021, 3, 7), QTime(14, i % 60))}});
    }
    fixture.db.db().commit();
    fixture.open(fixture.admission);
    fixture.signIn("doctor");
    ProgressWindow progress;
    DrugRecord record(fixture.dm, fixture.session, progress);
    const Connection &connection = fixture.dm.db_1;

    // Each count is the difference of the running statement counter taken around one call, so
    // fixture setup and sign-in are excluded.
    StatementCounts counts;
    quint64 start = connection.statementCount();
    record.load(fixture.admission);
    counts.load = connection.statementCount() - start;
    start = connection.statementCount();
    record.generate();
    counts.generation = connection.statementCount() - start;
    counts.lines = fixture.dm.tb_Drugs.recordCount();
    return counts;
}

} // namespace

// Qt Test suite; each private slot is a test, and a slot ending in _data supplies the rows that
// its namesake runs once per row.
class TestDrugs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void calculatedFields_data();
    void calculatedFields();
    void mergeRule_data();
    void mergeRule();
    void returnWithoutSale();
    void itemsInQueryOrderThenById();
    void netTotalKeptThroughSaveAndLoad();
    void namesAndDosages_data();
    void namesAndDosages();
    void generatingAgainKeepsTheLines();
    void generationStampComesFromTheSavedLine();
    void nothingCharged();
    void saveWritesTheRecord_data();
    void saveWritesTheRecord();
    void nothingToSave_data();
    void nothingToSave();
    void deletingLines();
    void generatingAfterADeleteFindsEachItemsLine();
    void databaseErrorWritesNoLine();
    void refusedSaveAndDelete();
    void longDosageIsCutOnlyWithConsent_data();
    void longDosageIsCutOnlyWithConsent();
    void dosageEditorHoldsWhatALineKeeps();
    void quantityEnteredAndLeftKeepsItsPrecision();
    void editorWritesOnlyItsOwnLine_data();
    void editorWritesOnlyItsOwnLine();
    void noMedicineRule_data();
    void noMedicineRule();
    void checkOfTheTab_data();
    void checkOfTheTab();
    void offeredFrequenciesAndRoutes();
    void editingRule_data();
    void editingRule();
    void loadFillsGenerationColumnsAndLabel();
    void statementsDoNotGrowWithItems();

private:
    Tdm_1 &dm() { return m_fixture->dm; }
    // The record's in-memory line table; the grid, the record and these helpers all read and write
    // the same table.
    MemTable &lines() { return m_fixture->dm.tb_Drugs; }
    // Reads a field of a given row by name; the table's current row is not moved.
    QVariant line(int row, QStringView field) { return lines().valueAt(row, lines().fieldIndex(field)); }
    int lineOfItem(qint64 item);
    // The stored fields of every line.
    QList<QVariantList> snapshot();
    QVariant saved(const QString &column, qint64 item);
    void appendLine(const QVariantMap &values);
    // Opens the grid's editor of a cell.
    QWidget *editCell(int row, int column);
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Shows the tab in an active window, for tests that go by the keyboard focus.
    void showTab();
    QPoint cellCentre(int row, int column);
    // Three items with a drug code, each sold once, generated into three lines.
    QList<PharmacyBuilder::Item> generateThreeLines();

    // Owns the database, the data module and the session that every other member refers to, so it
    // is destroyed last.
    std::unique_ptr<OrdersFixture> m_fixture;
    std::unique_ptr<PharmacyBuilder> m_pharmacy;
    std::unique_ptr<ProgressWindow> m_progress;
    std::unique_ptr<DrugRecord> m_record;
    std::unique_ptr<QWidget> m_host;
    // Owned by m_host as its Qt child; deleted when m_host is reset, so it must not be used after
    // cleanup().
    DrugsTab *m_tab = nullptr;
};

void TestDrugs::init()
{
    // Each step needs the previous one: the builder writes into the fixture's database, the record
    // needs the opened admission and the signed-in session, and the tab needs the record.
    m_fixture = std::make_unique<OrdersFixture>();
    m_pharmacy = std::make_unique<PharmacyBuilder>(m_fixture->db);
    m_fixture->open(m_fixture->admission);
    m_fixture->signIn("doctor");
    m_progress = std::make_unique<ProgressWindow>();
    m_record = std::make_unique<DrugRecord>(dm(), m_fixture->session, *m_progress);
    m_host = std::make_unique<QWidget>();
    // Parented to the host widget so showTab() can show and activate it in a real window.
    m_tab = new DrugsTab(dm(), *m_record, m_host.get());
    // Starts each test from the admission's saved lines, then lets the tab enable or disable its
    // controls for that admission.
    m_record->load(m_fixture->admission);
    m_tab->refreshControls();
}

void TestDrugs::cleanup()
{
    // The host goes first because it deletes the tab, which refers to the record; the record
    // refers to the progress window, and everything refers to the fixture's data module.
    m_host.reset();
    m_record.reset();
    m_progress.reset();
    m_pharmacy.reset();
    m_fixture.reset();
}

// Linear scan by INVID; returns -1 when no line holds the item, which tests use to prove a line is
// gone.
int TestDrugs::lineOfItem(qint64 item)
{
    for (int row = 0; row < lines().recordCount(); ++row) {
        if (line(row, u"INVID").toLongLong() == item)
            return row;
    }
    return -1;
}

// Captures every field, calculated ones included, so comparing two snapshots shows whether any
// value or the row order changed.
QList<QVariantList> TestDrugs::snapshot()
{
    QList<QVariantList> rows;
    for (int row = 0; row < lines().recordCount(); ++row) {
        QVariantList values;
        for (int field = 0; field < lines().fields().size(); ++field)
            values << lines().valueAt(row, field);
        rows << values;
    }
    return rows;
}

// The column name is pasted into the SQL, which also lets callers pass an expression such as
// COUNT(*) to count an item's rows.
QVariant TestDrugs::saved(const QString &column, qint64 item)
{
    return m_fixture->db.scalar("SELECT " + column + " FROM HIS_PHICDRUGS WHERE INVID = ?", {item});
}

// The line is appended and posted like a user edit, so the table computes its calculated fields on
// the posted line, which stays current for the caller to read.
void TestDrugs::appendLine(const QVariantMap &values)
{
    lines().append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        lines()[it.key()] = it.value();
    lines().post();
}

// Makes the cell current before editing so the table's current row follows the grid. Returns null
// when the cell is read-only or no editor opened, which callers catch with QVERIFY.
QWidget *TestDrugs::editCell(int row, int column)
{
    QTableView *view = m_tab->drugsTable;
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    view->edit(index);
    return view->indexWidget(index);
}

// A window that is not active does not take keyboard focus, so editor and key tests would be flaky
// without waiting for activation.
void TestDrugs::showTab()
{
    m_host->resize(1200, 600);
    m_tab->resize(m_host->size());
    m_host->show();
    m_host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
}

// Returns viewport coordinates, which is why callers click on the table's viewport and not on the
// table itself.
QPoint TestDrugs::cellCentre(int row, int column)
{
    QTableView *view = m_tab->drugsTable;
    return view->visualRect(view->model()->index(row, column)).center();
}

// Clearing the messages afterwards leaves only what the test itself triggers, not the generation
// report.
QList<PharmacyBuilder::Item> TestDrugs::generateThreeLines()
{
    QList<PharmacyBuilder::Item> items;
    for (const char *code : {"A1", "B1", "C1"}) {
        m_pharmacy->medicine(code, QString::fromLatin1(code), "DRUG");
        items << m_pharmacy->item(code, code);
        m_pharmacy->sell(m_fixture->admission, items.last(), 1, 10);
    }
    click(m_tab->generateButton);
    m_fixture->messages.clear();
    return items;
}

// Each row checks the four fields the table derives from QTY, FORMDESCRIPTION, TOTAL, COST,
// DOSAGE, FREQ and ROUTE. TOTAL and COST are taken as given, not recomputed from each other: in
// the "tablets" row 1200 prints as "Php 1,200.00" and 120 as "P120.00", with the form upper-cased
// in every derived text except DQTY.
void TestDrugs::calculatedFields_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("form");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("cost");
    QTest::addColumn<QStringList>("dosageFrequencyRoute");
    QTest::addColumn<QStringList>("expected"); // DQTY, TOTALCOST, DOSAGEDESC, TOTALMEDS
    QTest::newRow("tablets") << 10.0 << "tablet" << 1200.0 << 120.0 << QStringList{"500 mg", "bid", "oral"}
                             << QStringList{"10 tablet(s)", "Php 1,200.00 (P120.00 X 10 TABLET(S))",
                                            "10 TABLET(S), 500 MG, BID, ORAL", "Php 1,200.00\r\n(P120.00 X 10 TABLET(S))*"};
    // An empty form still gives "(s)", and empty dosage, frequency and route still leave their
    // comma separators in DOSAGEDESC.
    QTest::newRow("empty parts keep their separators")
        << 5.0 << "" << 50.0 << 10.0 << QStringList{"", "", ""}
        << QStringList{"5 (s)", "Php 50.00 (P10.00 X 5 (S))", "5 (S), , , ", "Php 50.00\r\n(P10.00 X 5 (S))*"};
    // A fractional quantity of 2.5 is printed as is, and zero amounts still print with two
    // decimals.
    QTest::newRow("zero amounts and a fraction")
        << 2.5 << "ml" << 0.0 << 0.0 << QStringList{"5 ml", "q4", "iv"}
        << QStringList{"2.5 ml(s)", "Php 0.00 (P0.00 X 2.5 ML(S))", "2.5 ML(S), 5 ML, Q4, IV", "Php 0.00\r\n(P0.00 X 2.5 ML(S))*"};
    // Totals are rounded to two places with thousands separators: 1234567.891 prints as
    // 1,234,567.89.
    QTest::newRow("thousands") << 1000.0 << "cap" << 1234567.891 << 1234.5 << QStringList{"1", "od", "po"}
                               << QStringList{"1000 cap(s)", "Php 1,234,567.89 (P1,234.50 X 1000 CAP(S))", "1000 CAP(S), 1, OD, PO",
                                              "Php 1,234,567.89\r\n(P1,234.50 X 1000 CAP(S))*"};
}

void TestDrugs::calculatedFields()
{
    QFETCH(double, quantity);
    QFETCH(QString, form);
    QFETCH(double, total);
    QFETCH(double, cost);
    QFETCH(QStringList, dosageFrequencyRoute);
    QFETCH(QStringList, expected);
    appendLine({{"QTY", quantity}, {"FORMDESCRIPTION", form}, {"TOTAL", total}, {"COST", cost}, {"DOSAGE", dosageFrequencyRoute[0]},
                {"FREQ", dosageFrequencyRoute[1]}, {"ROUTE", dosageFrequencyRoute[2]}});
    // Reads the derived fields from the table's current record, which is the line appendLine just
    // posted.
    const QStringList calculated = {lines()[u"DQTY"].asString(), lines()[u"TOTALCOST"].asString(),
                                    lines()[u"DOSAGEDESC"].asString(), lines()[u"TOTALMEDS"].asString()};
    QCOMPARE(calculated, expected);
}

void TestDrugs::mergeRule_data()
{
    QTest::addColumn<bool>("tagged");
    QTest::addColumn<QList<Sale>>("sales");
    QTest::addColumn<QList<Sale>>("returns"); // quantity and day only
    QTest::addColumn<double>("quantity");     // 0: no line
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("cost");
    QTest::addColumn<QString>("frequency");
    // Worked by hand: the returns are valued at the item's average sale price.
    QTest::newRow("two prices, returns netted once") << true << QList<Sale>{{16, 12.50, "BID", 5}, {5, 14.00, "BID", 6}}
                                                     << QList<Sale>{{3, 0, "", 7}} << 18.0 << 270 - 3 * 270.0 / 21 << 12.8571
                                                     << "BID";
    // 5 × 12.50 + 5 × 14.00 = 132.50 over 10 units, average 13.25; returning 5 leaves 5 units and
    // 132.50 − 5 × 13.25 = 66.25.
    QTest::newRow("two prices, half returned") << true << QList<Sale>{{5, 12.50, "BID", 5}, {5, 14.00, "BID", 6}}
                                               << QList<Sale>{{5, 0, "", 7}} << 5.0 << 66.25 << 13.25 << "BID";
    // The latest sale is the cheaper one, which the sales query lists first.
    QTest::newRow("two dates, prices and frequencies; returns on two later dates")
        << true << QList<Sale>{{6, 6.00, "BID", 5}, {10, 5.00, "TID", 6}} << QList<Sale>{{2, 0, "", 7}, {1, 0, "", 8}} << 13.0
        << 69.875 << 5.375 << "TID";
    // One price: 10 at 100 less 3 returned leaves 7 units and 700, so cost stays 100.
    QTest::newRow("one price") << true << QList<Sale>{{10, 100, "BID", 5}} << QList<Sale>{{3, 0, "", 6}} << 7.0 << 700.0
                               << 100.0 << "BID";
    // Quantities round half to even but totals use the exact amounts: 5.5 rounds to 6 and 2.5 to
    // 2, giving 4 units, while the total is 55 − 2.5 × 10 = 30 and the cost 30 / 4 = 7.5.
    QTest::newRow("halves to even: 5.5 sold, 2.5 returned")
        << true << QList<Sale>{{5.5, 10, "BID", 5}} << QList<Sale>{{2.5, 0, "", 6}} << 4.0 << 30.0 << 7.5 << "BID";
    // Each sale is rounded on its own before summing: 2.5 and 2.5 become 2 and 2, so 4 units
    // rather than 5; the total 25 + 30 = 55 gives a cost of 13.75, and the frequency comes from
    // the later sale.
    QTest::newRow("each row rounded") << true << QList<Sale>{{2.5, 10, "BID", 5}, {2.5, 12, "TID", 6}} << QList<Sale>{}
                                      << 4.0 << 55.0 << 13.75 << "TID";
    // A fully returned item, at one price or two, leaves no line at all; the expected quantity 0
    // tells mergeRule to stop after the count check.
    QTest::newRow("all returned") << true << QList<Sale>{{10, 5, "BID", 5}} << QList<Sale>{{10, 0, "", 6}} << 0.0 << 0.0
                                  << 0.0 << "";
    QTest::newRow("all returned, two prices") << true << QList<Sale>{{3, 5, "BID", 5}, {2, 6, "TID", 6}}
                                              << QList<Sale>{{4, 0, "", 7}, {1, 0, "", 8}} << 0.0 << 0.0 << 0.0 << "";
    // Same numbers as the first row, but the item has no drug code, so the line is marked
    // NOGENERIC Y and takes the later sale's frequency, TID here.
    QTest::newRow("untagged, two prices, returns") << false << QList<Sale>{{16, 12.50, "BID", 5}, {5, 14.00, "TID", 6}}
                                                   << QList<Sale>{{3, 0, "", 7}} << 18.0 << 270 - 3 * 270.0 / 21
                                                   << 12.8571 << "TID";
    QTest::newRow("untagged, all returned") << false << QList<Sale>{{4, 5, "BID", 5}} << QList<Sale>{{4, 0, "", 6}} << 0.0
                                            << 0.0 << 0.0 << "";
}

void TestDrugs::mergeRule()
{
    QFETCH(bool, tagged);
    QFETCH(QList<Sale>, sales);
    QFETCH(QList<Sale>, returns);
    QFETCH(double, quantity);
    QFETCH(double, total);
    QFETCH(double, cost);
    QFETCH(QString, frequency);
    // Maps each frequency name to the id the sale is recorded with, so the test can check that the
    // line carries the id that matches its frequency.
    const QHash<QString, int> frequencyIds = {{"BID", 2}, {"TID", 3}};
    m_pharmacy->medicine("PARA", "PARACETAMOL", "PARACETAMOL 500 MG TAB");
    const PharmacyBuilder::Item item = m_pharmacy->item(tagged ? QVariant("PARA") : QVariant(), "PARACETAMOL");
    for (const Sale &sale : sales) {
        // Each sale and return is dated on its own day, so the record can tell which sale is the
        // latest.
        m_pharmacy->on(QDate(2021, 3, sale.day));
        m_pharmacy->sell(m_fixture->admission, item, sale.quantity, sale.price, sale.frequency, frequencyIds[sale.frequency]);
    }
    for (const Sale &back : returns) {
        m_pharmacy->on(QDate(2021, 3, back.day));
        m_pharmacy->giveBack(m_fixture->admission, item, back.quantity);
    }
    click(m_tab->generateButton);

    QCOMPARE(m_fixture->messages.texts(), QStringList{generated});
    // A single item merges into at most one line; a net of zero gives none, while the generation
    // is still reported.
    QCOMPARE(lines().recordCount(), quantity > 0 ? 1 : 0);
    if (quantity <= 0)
        return;
    QCOMPARE(line(0, u"NOGENERIC").toString(), tagged ? "N" : "Y");
    QCOMPARE(line(0, u"QTY").toDouble(), quantity);
    QCOMPARE(line(0, u"TOTAL").toDouble(), total);
    QCOMPARE(line(0, u"COST").toDouble(), cost);
    QCOMPARE(line(0, u"FREQ").toString(), frequency);
    QCOMPARE(line(0, u"FREQID").toInt(), frequencyIds[frequency]);
    // The printed price times the quantity gives the printed total back.
    QCOMPARE(DrugTexts::amount(cost * quantity), DrugTexts::amount(total));
}

// An item with only returns and no sale gives no line, and its return does not reduce the sold
// item's line.
void TestDrugs::returnWithoutSale()
{
    m_pharmacy->medicine("PARA", "PARACETAMOL", "PARACETAMOL 500 MG TAB");
    m_pharmacy->medicine("AMOX", "AMOXICILLIN", "AMOXICILLIN 500 MG CAP");
    const PharmacyBuilder::Item sold = m_pharmacy->item("PARA", "PARACETAMOL");
    const PharmacyBuilder::Item onlyReturned = m_pharmacy->item("AMOX", "AMOXICILLIN");
    m_pharmacy->sell(m_fixture->admission, sold, 4, 10);
    m_pharmacy->giveBack(m_fixture->admission, onlyReturned, 2);
    click(m_tab->generateButton);

    QCOMPARE(lines().recordCount(), 1);
    QCOMPARE(line(0, u"INVID").toLongLong(), sold.id);
    QCOMPARE(line(0, u"QTY").toDouble(), 4.0);
    QCOMPARE(line(0, u"TOTAL").toDouble(), 40.0);
}

// Calls the netting step directly with hand-made query rows, without a database.
void TestDrugs::itemsInQueryOrderThenById()
{
    const QDateTime day(QDate(2021, 3, 5), QTime(9, 0));
    // As an engine may list them: items of one name (told apart by case and a trailing blank on
    // SQL Server) in any order, and two sales of one date.
    const QList<DrugCharges::SoldRow> sold = {
        {7, 1, 10, "Paracetamol", day, 10}, {3, 2, 20, "PARACETAMOL ", day, 12},
        {3, 1, 12, "PARACETAMOL ", day, 11}, {5, 1, 30, "Amoxicillin", day, 13}};
    // The second argument gives item 3 one returned unit.
    const QList<DrugCharges::Item> items = DrugCharges::net(sold, {{3, 1.0}});
    QList<qint64> order;
    for (const DrugCharges::Item &item : items)
        order << item.item;
    // Items 7 and 3 share one name up to case and a trailing blank, so they come first and are
    // ordered by id, 3 before 7; item 5 keeps its place after them.
    QCOMPARE(order, (QList<qint64>{3, 7, 5}));
    QCOMPARE(items[0].latestRow, 1); // the later sale of the same date
    QCOMPARE(items[0].quantity, 2.0);
    // Item 3 sold 2 + 1 = 3 units for 20 + 12 = 32, and its one returned unit is valued at the
    // average 32 / 3, leaving 2 units and 32 − 32 / 3.
    QCOMPARE(items[0].total, 32 - 32.0 / 3);
}

// 10 sold at 100 with 3 given back nets to 7 units and 700, both in the line and the grid footer.
void TestDrugs::netTotalKeptThroughSaveAndLoad()
{
    m_pharmacy->medicine("PARA", "PARACETAMOL", "PARACETAMOL 500 MG TAB");
    const PharmacyBuilder::Item item = m_pharmacy->item("PARA", "PARACETAMOL");
    m_pharmacy->sell(m_fixture->admission, item, 10, 100);
    m_pharmacy->giveBack(m_fixture->admission, item, 3);
    click(m_tab->generateButton);
    QCOMPARE(line(0, u"TOTAL").toDouble(), 700.0);
    QCOMPARE(m_tab->grid->footer()->textAt(DrugsTab::TotalCost), "700.00");

    // Saving reloads the lines from the database, so the checks below show the net total is
    // rebuilt from the stored QTY and COST as 7 × 100 = 700, not lost.
    click(m_tab->saveRecordButton);
    QCOMPARE(saved("QTY", item.id).toDouble(), 7.0);
    QCOMPARE(lines().recordCount(), 1);
    QCOMPARE(line(0, u"TOTAL").toDouble(), 700.0);
    QCOMPARE(line(0, u"TOTALCOST").toString(), "Php 700.00 (P100.00 X 7 TABLET(S))");
    QCOMPARE(m_tab->grid->footer()->textAt(DrugsTab::TotalCost), "700.00");
}

// Expected name and dosage for each way an item relates to the drug library; the item's own name
// "Cotton & Gauze" is used only when it has no drug code.
void TestDrugs::namesAndDosages_data()
{
    QTest::addColumn<QVariant>("drugCode");
    QTest::addColumn<bool>("inLibrary");
    QTest::addColumn<QVariant>("generic");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dosage");
    QTest::addColumn<QString>("lineCode");
    QTest::addColumn<QString>("noGeneric");
    QTest::newRow("library generic") << QVariant("PARA") << true << QVariant("Paracetamol") << "Paracetamol"
                                     << "500 MG TABLET(s)" << "PARA" << "N";
    QTest::newRow("no generic in the library") << QVariant("PARA") << true << QVariant() << "PARACETAMOL 500 MG TAB"
                                               << "4 TAB(s)" << "PARA" << "N";
    // Shows the generic name cleaning: & becomes " AND ", and <, double quotes and single quotes
    // become blanks while > is kept, so "A&B <C> \"D\" 'E'" gives "A AND B  C>  D   E ".
    QTest::newRow("special characters") << QVariant("PARA") << true << QVariant("A&B <C> \"D\" 'E'") << "A AND B  C>  D   E "
                                        << "500 MG TABLET(s)" << "PARA" << "N";
    // A code missing from the library gives an empty name and an empty code on the line, yet the
    // line is not marked as having no generic.
    QTest::newRow("drug code not in the library") << QVariant("NOPE") << false << QVariant() << "" << "4 TAB(s)" << "" << "N";
    // An untagged item takes its own name prefixed with *, the code "0" and NOGENERIC Y.
    QTest::newRow("untagged item") << QVariant() << false << QVariant() << "*Cotton  AND  Gauze" << "4 TAB(s)" << "0" << "Y";
}

void TestDrugs::namesAndDosages()
{
    QFETCH(QVariant, drugCode);
    QFETCH(bool, inLibrary);
    QFETCH(QVariant, generic);
    QFETCH(QString, name);
    QFETCH(QString, dosage);
    QFETCH(QString, lineCode);
    QFETCH(QString, noGeneric);
    // The medicine is added to the library only for rows that say so, so the other rows test items
    // whose code is absent or null.
    if (inLibrary)
        m_pharmacy->medicine(drugCode.toString(), generic, "PARACETAMOL 500 MG TAB");
    m_pharmacy->sell(m_fixture->admission, m_pharmacy->item(drugCode, "Cotton & Gauze"), 4, 10);
    click(m_tab->generateButton);

    QCOMPARE(lines().recordCount(), 1);
    QCOMPARE(line(0, u"GENERICDESCRIPTION").toString(), name);
    QCOMPARE(line(0, u"DOSAGE").toString(), dosage);
    QCOMPARE(Values::asString(line(0, u"DRUGCODE")), lineCode);
    QCOMPARE(line(0, u"NOGENERIC").toString(), noGeneric);
}

// Generating twice must leave the lines exactly as they were, including a dosage the user typed in
// between.
void TestDrugs::generatingAgainKeepsTheLines()
{
    m_pharmacy->medicine("PARA", "PARACETAMOL", "PARACETAMOL 500 MG TAB");
    const PharmacyBuilder::Item coded = m_pharmacy->item("PARA", "PARACETAMOL");
    m_pharmacy->sell(m_fixture->admission, coded, 4, 10);
    m_pharmacy->sell(m_fixture->admission, m_pharmacy->item(QVariant(), "COTTON BALLS", "PACK"), 2, 35);
    click(m_tab->generateButton);
    QCOMPARE(lines().recordCount(), 2);
    // The progress window is hidden again once generation finishes, and its title and label keep
    // the last values shown.
    QVERIFY(m_progress->isHidden());
    QCOMPARE(m_progress->windowTitle(), "Loading Drugs and Medicine Record 2");
    QCOMPARE(m_progress->progressLabel->text(), "Loading Record of 1 of 1");

    // What the user completed stays through the next generation.
    auto *dosage = qobject_cast<QLineEdit *>(editCell(lineOfItem(coded.id), DrugsTab::Dosage));
    QVERIFY(dosage);
    dosage->setText("1 TAB");
    QTest::keyClick(dosage, Qt::Key_Return);
    // QTRY_COMPARE keeps processing events until the committed value reaches the line.
    QTRY_COMPARE(line(lineOfItem(coded.id), u"DOSAGE").toString(), "1 TAB"); // the editor commits once events run
    const QList<QVariantList> first = snapshot();
    click(m_tab->generateButton);
    // The whole snapshot, every field and the row order, must be the same after the second
    // generation.
    QCOMPARE(snapshot(), first);
    QCOMPARE(m_fixture->messages.texts(), (QStringList{generated, generated}));
}

// For an item with a saved line, generation reports the date and user stored in the database
// rather than the current time and user.
void TestDrugs::generationStampComesFromTheSavedLine()
{
    const qint64 pharmacist = m_fixture->addUser("pharmacist", "REMOVED PHARMACIST", QVariant(), "Y");
    m_pharmacy->medicine("AMOX", "AMOXICILLIN", "AMOXICILLIN 500 MG CAP");
    m_pharmacy->medicine("PARA", "PARACETAMOL", "PARACETAMOL 500 MG TAB");
    const PharmacyBuilder::Item withSavedLine = m_pharmacy->item("AMOX", "AMOXICILLIN");
    const PharmacyBuilder::Item withoutSavedLine = m_pharmacy->item("PARA", "PARACETAMOL");
    for (const PharmacyBuilder::Item &item : {withSavedLine, withoutSavedLine})
        m_pharmacy->sell(m_fixture->admission, item, 1, 10);
    // Saved by another workstation after this one loaded the record.
    const QDateTime stamped(QDate(2021, 3, 7), QTime(14, 15, 30));
    // The saved line is inserted straight into the database after init() already loaded the
    // record, so the on-screen lines do not hold it.
    m_fixture->db.insert("HIS_PHICDRUGS", {{"HOSPID", m_fixture->admission}, {"INVID", withSavedLine.id}, {"CANCELLED", "N"},
                                           {"DRUGCODE", "AMOX"}, {"DATEGENERATED", stamped}, {"GENERATEDBY", pharmacist}});
    click(m_tab->generateButton);

    const int stampedLine = lineOfItem(withSavedLine.id);
    QCOMPARE(line(stampedLine, u"DATEGENERATED").toString(), DrugTexts::generationStamp(stamped));
    // The stored user's name is still shown for this user added with its last flag set to Y.
    QCOMPARE(line(stampedLine, u"GENERATEDBY").toString(), "REMOVED PHARMACIST");
    const int newLine = lineOfItem(withoutSavedLine.id);
    // A line without a saved row is stamped with the last server time the data module read and the
    // name of the signed-in user.
    QCOMPARE(line(newLine, u"DATEGENERATED").toString(), DrugTexts::generationStamp(dm().lastServerTime()));
    QCOMPARE(line(newLine, u"GENERATEDBY").toString(), "DR. JOSE RIZAL");
}

// With a saved line but no charges, generation only informs the user and leaves the loaded lines
// untouched.
void TestDrugs::nothingCharged()
{
    m_fixture->db.insert("HIS_PHICDRUGS", {{"HOSPID", m_fixture->admission}, {"CANCELLED", "N"}, {"DRUGCODE", "X"}, {"QTY", 1}});
    m_record->load(m_fixture->admission);
    const QList<QVariantList> before = snapshot();
    click(m_tab->generateButton);
    QCOMPARE(m_fixture->messages.texts(Kind::Information), QStringList{chargesMissing});
    QCOMPARE(snapshot(), before);
}

// Both rows save the same record; only the way the save is started differs. The button reports the
// warning about items without a generic code and the counts, even with promptSaveDrugs off.
void TestDrugs::saveWritesTheRecord_data()
{
    QTest::addColumn<bool>("button");
    QTest::addColumn<QStringList>("messages");
    // The button reports also after a silent save of the window (closing, posting) left the flag off.
    QTest::newRow("from the button") << true
                                     << QStringList{uncodedWarning,
                                                    saveComplete + "\r\n\r\n1 medicine line(s) saved.\r\n1 line(s) marked * have no "
                                                                   "PHIC drug code: they are kept only on screen, are not saved, and "
                                                                   "leave the list now. Generate Medicine Record lists them again."};
    QTest::newRow("silent") << false << QStringList{};
}

// Three lines are generated: one coded item in the library, one untagged item and one whose code
// is not in the library. Only the first reaches the database.
void TestDrugs::saveWritesTheRecord()
{
    QFETCH(bool, button);
    QFETCH(QStringList, messages);
    const qint64 oral = m_fixture->db.insert("INV_ROUTE", {{"NAME", "ORAL"}, {"CANCELLED", "N"}});
    m_pharmacy->medicine("PARA", "PARACETAMOL", "PARACETAMOL 500 MG TAB");
    const PharmacyBuilder::Item item = m_pharmacy->item("PARA", "PARACETAMOL", "TAB", oral);
    // A price with more decimals than the database column keeps, to check how COST is rounded on
    // write.
    m_pharmacy->sell(m_fixture->admission, item, 4, 12.345678, "TID", 7);
    m_pharmacy->sell(m_fixture->admission, m_pharmacy->item(QVariant(), "COTTON BALLS"), 2, 5);
    m_pharmacy->sell(m_fixture->admission, m_pharmacy->item("NOPE", "UNKNOWN DRUG"), 1, 5);
    click(m_tab->generateButton);
    QCOMPARE(lines().recordCount(), 3);
    m_fixture->messages.clear();
    dm().promptSaveDrugs = false;
    if (button)
        click(m_tab->saveRecordButton);
    else
        m_record->save();

    QCOMPARE(m_fixture->messages.texts(), messages);
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS").toInt(), 1);
    const QList<std::pair<QString, QVariant>> written = {
        {"GENERIC", "PARACETAMOL"}, {"HOSPID", double(m_fixture->admission)}, {"QTY", 4.0}, {"UNIT", "PIECE"},
        {"DOSSAGE", "500 MG TABLET(s)"}, {"FREQUENCYID", 7}, {"ROUTEID", oral}, {"FREQNAME", "TID"},
        {"ROUTENAME", "ORAL"}, {"DRUGCODE", "PARA"}, {"DRUGDESCRIPTION", "PARACETAMOL 500 MG TAB"}, {"STRENGTH", "500 MG"},
        {"FORM", "TABLET"}, {"PACKAGE", "BOX OF 100"}, {"CANCELLED", "N"}};
    for (const auto &[column, value] : written)
        QCOMPARE(Values::asString(saved(column, item.id)), Values::asString(value));
    // The price is written to four places; a server keeps its column's two, SQLite all it is given.
    QCOMPARE(saved("COST", item.id).toDouble(), TestDb::engine() == SqlEngine::SQLite ? 12.3457 : 12.35);
    // The save leaves the generation stamp, the user and the manual flag empty on the written row.
    for (const char *column : {"DATEGENERATED", "GENERATEDBY", "ISMANUAL"})
        QVERIFY2(saved(column, item.id).isNull(), column);
    // Loaded again: the saved line with its ID; the untagged line is gone.
    QCOMPARE(lines().recordCount(), 1);
    QCOMPARE(line(0, u"ID").toLongLong(), saved("ID", item.id).toLongLong());
}

// With promptSaveDrugs on, saving an empty record warns; with it off, nothing is shown and nothing
// is written.
void TestDrugs::nothingToSave_data()
{
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("from the button") << true << QStringList{"No medicine record to save!"};
    QTest::newRow("silent") << false << QStringList{};
}

void TestDrugs::nothingToSave()
{
    QFETCH(bool, prompt);
    QFETCH(QStringList, messages);
    dm().promptSaveDrugs = prompt;
    m_record->save();
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), messages);
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS").toInt(), 0);
}

// Items 0 and 1 are saved, item 2 is only generated, so the test covers deleting both an unsaved
// and a saved line.
void TestDrugs::deletingLines()
{
    QList<PharmacyBuilder::Item> items;
    for (const char *code : {"AMOX", "PARA", "CEFU"}) {
        m_pharmacy->medicine(code, QString::fromLatin1(code) + "GENERIC", "DRUG");
        items << m_pharmacy->item(code, code);
    }
    for (int i : {0, 1})
        m_pharmacy->sell(m_fixture->admission, items[i], 1, 10);
    click(m_tab->generateButton);
    click(m_tab->saveRecordButton);
    m_pharmacy->sell(m_fixture->admission, items[2], 1, 10);
    click(m_tab->generateButton);
    QCOMPARE(lines().recordCount(), 3);
    // Deleting acts on the table view's current row, so the row of the item is made current before
    // the action fires.
    const auto deleteLine = [&](qint64 item) {
        m_tab->drugsTable->setCurrentIndex(m_tab->drugsTable->model()->index(lineOfItem(item), 0));
        m_tab->deleteLineAction->trigger();
    };

    // A line without a database row is only removed from the screen; the table keeps its two rows.
    deleteLine(items[2].id); // never saved
    QCOMPARE(lines().recordCount(), 2);
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE CANCELLED = 'N'").toInt(), 2);
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS").toInt(), 2);

    // A saved line is not deleted from the database: its row is marked CANCELLED Y with the
    // signed-in user and a time.
    deleteLine(items[0].id);
    QCOMPARE(lines().recordCount(), 1);
    QCOMPARE(saved("CANCELLED", items[0].id).toString(), "Y");
    QCOMPARE(saved("CANCELLEDBY", items[0].id).toLongLong(), m_fixture->doctorId);
    QVERIFY(!saved("CANCELLEDDATETIME", items[0].id).isNull());
    QCOMPARE(saved("CANCELLED", items[1].id).toString(), "N");

    // Loading again skips the cancelled row, so only item 1's line returns.
    m_record->load(m_fixture->admission);
    QCOMPARE(lines().recordCount(), 1);
    QCOMPARE(line(0, u"INVID").toLongLong(), items[1].id);
    // Still charged, so a new generation brings both back as new lines.
    click(m_tab->generateButton);
    QCOMPARE(lines().recordCount(), 3);
    // The regenerated line for item 0 is a new one with no ID, not the cancelled row brought back.
    QVERIFY(line(lineOfItem(items[0].id), u"ID").isNull());
}

// A line deleted on screen between two generations: the next one comes back as a new line, and
// every other item's line is found where it now is, with what the user completed.
void TestDrugs::generatingAfterADeleteFindsEachItemsLine()
{
    // Items 1 and 2 get distinct dosages so the checks can tell whether each item's line kept its
    // own edit after the rows shift.
    const QList<PharmacyBuilder::Item> items = generateThreeLines();
    for (int i : {1, 2}) {
        lines().moveTo(lineOfItem(items[i].id));
        lines().edit();
        lines()[u"DOSAGE"] = QStringLiteral("COMPLETED %1").arg(i);
        lines().post();
    }
    m_tab->drugsTable->setCurrentIndex(m_tab->drugsTable->model()->index(lineOfItem(items[0].id), 0));
    m_tab->deleteLineAction->trigger();
    // The deleted line was never saved, so it disappears from the screen only.
    QCOMPARE(lines().recordCount(), 2);

    click(m_tab->generateButton);
    QCOMPARE(lines().recordCount(), 3);
    // Each item must appear exactly once: no duplicate from the regeneration and no item lost.
    for (int i : {0, 1, 2}) {
        int found = 0;
        for (int row = 0; row < lines().recordCount(); ++row)
            found += line(row, u"INVID").toLongLong() == items[i].id;
        QCOMPARE(found, 1);
    }
    QCOMPARE(lineOfItem(items[0].id), 2); // appended again
    for (int i : {1, 2})
        QCOMPARE(line(lineOfItem(items[i].id), u"DOSAGE").toString(), QStringLiteral("COMPLETED %1").arg(i));
}

// The record is written whole or not at all: a line refused leaves the lines before it unwritten too.
void TestDrugs::databaseErrorWritesNoLine()
{
    const QList<PharmacyBuilder::Item> items = generateThreeLines();
    // Refuses only inserts of item 1's line, so item 0's line would be written first if the save
    // were not all or nothing.
    m_fixture->db.refuseWrites("HIS_PHICDRUGS", {"INSERT"}, QStringLiteral("NEW.INVID = %1").arg(items[1].id));
    click(m_tab->saveRecordButton);
    const QStringList errors = m_fixture->messages.texts(Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(TestDb::refusalText("HIS_PHICDRUGS")), qPrintable(errors[0]));
    QVERIFY(!m_fixture->messages.texts().join("\n").contains(saveComplete));
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS").toInt(), 0);
    // Item 0's line gets no ID, so the screen does not treat it as saved after the failed write.
    QVERIFY(line(lineOfItem(items[0].id), u"ID").isNull());

    // Saving again once the fault is gone writes each line once.
    m_fixture->db.allowWrites("HIS_PHICDRUGS");
    click(m_tab->saveRecordButton);
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS").toInt(), 3);
    // COUNT(*) per item proves no line was written twice across the failed and the successful
    // save.
    for (const PharmacyBuilder::Item &item : items)
        QCOMPARE(saved("COUNT(*)", item.id).toInt(), 1);
    QCOMPARE(lines().recordCount(), 3);
}

// A refused write during save or during a delete must report one error, claim no success and leave
// both screen and database as they were; once writes are allowed the same actions succeed.
void TestDrugs::refusedSaveAndDelete()
{
    const QList<PharmacyBuilder::Item> items = generateThreeLines();
    const QString table = QStringLiteral("HIS_PHICDRUGS");
    const auto rows = [&](const QString &where = "1 = 1") {
        return m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE " + where).toInt();
    };
    // Checks that exactly one error names the refused table and that no information message was
    // shown, then clears the messages for the next step.
    const auto refusedOnce = [&] {
        const QStringList errors = m_fixture->messages.texts(Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(TestDb::refusalText(table)), qPrintable(errors[0]));
        QVERIFY(m_fixture->messages.texts(Kind::Information).isEmpty()); // nothing claims success
        m_fixture->messages.clear();
    };

    // Refuses every write to the table, so the save fails on its first line.
    m_fixture->db.refuseWrites(table);
    click(m_tab->saveRecordButton);
    refusedOnce();
    QCOMPARE(rows(), 0);
    QCOMPARE(lines().recordCount(), 3);
    QVERIFY(line(0, u"ID").isNull());
    m_fixture->db.allowWrites(table);
    click(m_tab->saveRecordButton);
    QCOMPARE(rows(), 3);
    for (const PharmacyBuilder::Item &item : items)
        QCOMPARE(saved("COUNT(*)", item.id).toInt(), 1);

    m_fixture->messages.clear();
    // Only updates are refused: a delete of a saved line is an update that marks it cancelled, not
    // a row removal.
    m_fixture->db.refuseWrites(table, {"UPDATE"});
    m_tab->drugsTable->setCurrentIndex(m_tab->drugsTable->model()->index(lineOfItem(items[1].id), 0));
    m_tab->deleteLineAction->trigger();
    refusedOnce();
    QCOMPARE(lines().recordCount(), 3);
    QCOMPARE(rows("CANCELLED = 'N'"), 3);
    m_fixture->db.allowWrites(table);
    // The current row is still item 1's line, so triggering again deletes the same line once
    // writes are allowed.
    m_tab->deleteLineAction->trigger();
    QCOMPARE(lines().recordCount(), 2);
    QCOMPARE(lineOfItem(items[1].id), -1);
    QCOMPARE(rows("CANCELLED = 'Y'"), 1);
    QCOMPARE(saved("CANCELLED", items[1].id).toString(), "Y");
    // Cancelling keeps the row, so the table still holds all three rows.
    QCOMPARE(rows(), 3);
}

void TestDrugs::longDosageIsCutOnlyWithConsent_data()
{
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("consent");
    QTest::newRow("from the button, yes") << true << true;
    QTest::newRow("from the button, no") << true << false;
    QTest::newRow("silent save still asks, yes") << false << true;
    QTest::newRow("silent save still asks, no") << false << false;
}

// A dosage longer than the 30 characters the column keeps is shortened only after the user agrees,
// whether the save came from the button or from a silent call.
void TestDrugs::longDosageIsCutOnlyWithConsent()
{
    QFETCH(bool, button);
    QFETCH(bool, consent);
    m_pharmacy->medicine("CEF", "CEFTRIAXONE", "CEFTRIAXONE 1 G VIAL", "40 MG/ML", "SOLUTION FOR INJECTION");
    m_pharmacy->medicine("PARA", "PARACETAMOL", "PARACETAMOL 500 MG TAB");
    const PharmacyBuilder::Item injection = m_pharmacy->item("CEF", "CEFTRIAXONE");
    const PharmacyBuilder::Item tablet = m_pharmacy->item("PARA", "PARACETAMOL");
    for (const PharmacyBuilder::Item &item : {injection, tablet})
        m_pharmacy->sell(m_fixture->admission, item, 2, 10);
    click(m_tab->generateButton);
    // 34 characters; the first 30 are "40 MG/ML SOLUTION FOR INJECTIO", which is what the question
    // shows and what is saved on consent.
    const QString full = QStringLiteral("40 MG/ML SOLUTION FOR INJECTION(s)");
    QCOMPARE(line(lineOfItem(injection.id), u"DOSAGE").toString(), full);
    m_fixture->messages.clear();
    // Queues the answer the fixture's message service gives to the next confirmation.
    m_fixture->messages.answers << consent;
    dm().promptSaveDrugs = false;
    if (button)
        click(m_tab->saveRecordButton);
    else
        m_record->save();

    const QStringList asked = m_fixture->messages.texts(Kind::Confirmation);
    QCOMPARE(asked.size(), 1);
    // The question names the item, its full dosage and the shortened text, and does not mention
    // the line whose dosage already fits.
    for (const QString &part : {QStringLiteral("CEFTRIAXONE"), full, QStringLiteral("would be saved as: 40 MG/ML SOLUTION FOR INJECTIO")})
        QVERIFY2(asked[0].contains(part), qPrintable(asked[0]));
    QVERIFY(!asked[0].contains("PARACETAMOL"));
    // Agreeing shortens the dosage both in the database and on the screen and writes both lines.
    if (consent) {
        QCOMPARE(saved("DOSSAGE", injection.id).toString(), "40 MG/ML SOLUTION FOR INJECTIO");
        QCOMPARE(line(lineOfItem(injection.id), u"DOSAGE").toString(), "40 MG/ML SOLUTION FOR INJECTIO");
        QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS").toInt(), 2);
    } else {
        QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS").toInt(), 0);
        QCOMPARE(line(lineOfItem(injection.id), u"DOSAGE").toString(), full);
        QCOMPARE(lines().currentRow(), lineOfItem(injection.id)); // the line to shorten
        QVERIFY(m_fixture->messages.texts(Kind::Information).isEmpty());
    }
}

// The editor limits input to 30 characters, so 35 typed non-ASCII characters leave 30 in the line:
// the limit counts characters, not bytes.
void TestDrugs::dosageEditorHoldsWhatALineKeeps()
{
    generateThreeLines();
    auto *dosage = qobject_cast<QLineEdit *>(editCell(0, DrugsTab::Dosage));
    QVERIFY(dosage);
    QCOMPARE(dosage->maxLength(), 30);
    dosage->selectAll();
    QTest::keyClicks(dosage, QString(35, u'Ñ'));
    // The line is updated while typing, without waiting for the editor to commit.
    QCOMPARE(line(0, u"DOSAGE").toString(), QString(30, u'Ñ'));
}

// A quantity with three decimals must survive opening and closing its editor without change, and a
// new value typed in must be saved with its decimals.
void TestDrugs::quantityEnteredAndLeftKeepsItsPrecision()
{
    m_fixture->db.insert("HIS_PHICDRUGS", {{"HOSPID", m_fixture->admission}, {"CANCELLED", "N"}, {"DRUGCODE", "X"},
                                           {"QTY", 0.125}, {"COST", 8}, {"DOSSAGE", "1 TAB"}});
    m_record->load(m_fixture->admission);
    showTab();
    // Counts row changes the table emits, to prove leaving the editor unchanged writes nothing.
    QSignalSpy written(&lines(), &AbstractDataset::rowChanged);
    auto *quantity = qobject_cast<QLineEdit *>(editCell(0, DrugsTab::Quantity));
    QVERIFY(quantity);
    QCOMPARE(quantity->text(), "0.125");
    // Clicking another cell closes the quantity editor, which must not round 0.125 or write it
    // back.
    QTest::mouseClick(m_tab->drugsTable->viewport(), Qt::LeftButton, {}, cellCentre(0, DrugsTab::Generic));
    QVERIFY(!m_tab->drugsTable->indexWidget(m_tab->drugsTable->model()->index(0, DrugsTab::Quantity)));
    QCOMPARE(line(0, u"QTY").toDouble(), 0.125);
    QCOMPARE(written.count(), 0);

    quantity = qobject_cast<QLineEdit *>(editCell(0, DrugsTab::Quantity));
    quantity->selectAll();
    QTest::keyClicks(quantity, "2.375");
    // As with the dosage editor, the typed value reaches the line immediately.
    QCOMPARE(line(0, u"QTY").toDouble(), 2.375);
    m_record->save();
    QCOMPARE(m_fixture->db.scalar("SELECT QTY FROM HIS_PHICDRUGS").toDouble(), 2.375);
}

void TestDrugs::editorWritesOnlyItsOwnLine_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("another line clicked") << "click";
    QTest::newRow("generated again") << "generate";
    QTest::newRow("saved") << "save";
    QTest::newRow("the tab checked (a tab change)") << "check";
    QTest::newRow("the grid refilled") << "reload";
}

// An open dosage editor must write its text only into the line it was opened on, whatever action
// comes next, and the table's current row must follow the grid's selection.
void TestDrugs::editorWritesOnlyItsOwnLine()
{
    QFETCH(QString, then);
    // Turns Qt warnings about editors or commitData into failures, so a commit to a closed or
    // moved editor fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("editor|commitData")));
    const QList<PharmacyBuilder::Item> items = generateThreeLines();
    // The refill loads the lines from the database, so they have to be saved first or the reload
    // would leave no lines.
    if (then == "reload")
        click(m_tab->saveRecordButton); // saved, so that the refill brings the lines back
    showTab();
    QTableView *view = m_tab->drugsTable;
    const qint64 edited = items[1].id;
    const QString original = line(0, u"DOSAGE").toString();

    // A click selects the line, typing opens the cell's editor.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(lineOfItem(edited), DrugsTab::Dosage));
    // Typing into the view opens the editor with the first character, so the final text is "2
    // TABS".
    QTest::keyClicks(view, "2");
    QWidget *editor = view->indexWidget(view->model()->index(lineOfItem(edited), DrugsTab::Dosage));
    QVERIFY(editor && editor->hasFocus());
    QTest::keyClicks(editor, " TABS");
    if (then == "click")
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(lineOfItem(items[2].id), DrugsTab::Quantity));
    else if (then == "generate")
        click(m_tab->generateButton);
    else if (then == "save")
        click(m_tab->saveRecordButton);
    else if (then == "check")
        m_tab->check();
    else
        m_record->load(m_fixture->admission);

    for (const PharmacyBuilder::Item &item : items) {
        // A reload discards the unsaved edit, so every line shows the original dosage; otherwise
        // the edited item alone shows "2 TABS".
        const QString expected = item.id == edited && then != "reload" ? QStringLiteral("2 TABS") : original;
        QCOMPARE(line(lineOfItem(item.id), u"DOSAGE").toString(), expected);
        if (then == "save")
            QCOMPARE(saved("DOSSAGE", item.id).toString(), expected);
    }
    // The line the grid shows selected is the one a deletion or a look-up acts on.
    QCOMPARE(lines().currentRow(), view->currentIndex().row());
}

void TestDrugs::noMedicineRule_data()
{
    QTest::addColumn<bool>("savedLines");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("no charges, no lines") << false << QStringList{chargesMissing} << true;
    QTest::newRow("no charges, saved lines") << true << QStringList{chargesMissing, hasCharges} << false;
}

// The well baby box only ticks, and ticks the OPD box too, when the admission has no charges and
// no saved lines; otherwise both stay unticked, WB is N and the user is told why.
void TestDrugs::noMedicineRule()
{
    QFETCH(bool, savedLines);
    QFETCH(QStringList, messages);
    QFETCH(bool, ticked);
    if (savedLines) {
        m_fixture->db.insert("HIS_PHICDRUGS", {{"HOSPID", m_fixture->admission}, {"CANCELLED", "N"}, {"DRUGCODE", "X"}});
        m_record->load(m_fixture->admission);
    }
    // OPD is set to Y before the click; the checks then show what the click itself leaves in OPD's
    // box.
    dm().qry_RFA[u"OPD"] = QStringLiteral("Y");
    click(m_tab->wellBabyBox);
    QCOMPARE(m_fixture->messages.texts(Kind::Information), messages);
    QCOMPARE(m_tab->wellBabyBox->isChecked(), ticked);
    QCOMPARE(m_tab->opdBox->isChecked(), ticked);
    QCOMPARE(dm().qry_RFA[u"WB"].asString(), ticked ? "Y" : "N");
    QCOMPARE(dm().qry_RFA[u"NB"].isY(), false);
}

// An empty line list means no line is appended; a blank dosage of one space counts as empty.
void TestDrugs::checkOfTheTab_data()
{
    QTest::addColumn<QStringList>("line"); // dosage, frequency, route; empty: no line
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("warning");
    const QString incomplete = QStringLiteral("Dosage, Frequency and Route must not be empty!");
    const QString none = QStringLiteral("No medicine has been generated!");
    QTest::newRow("complete line") << QStringList{"1 TAB", "BID", "ORAL"} << "" << true << "";
    QTest::newRow("no dosage") << QStringList{" ", "BID", "ORAL"} << "" << false << incomplete;
    QTest::newRow("no frequency") << QStringList{"1 TAB", "", "ORAL"} << "" << false << incomplete;
    QTest::newRow("no route") << QStringList{"1 TAB", "BID", ""} << "" << false << incomplete;
    QTest::newRow("no lines") << QStringList{} << "" << false << none;
    // With the NB category set the check passes without lines, but still shows the warning.
    QTest::newRow("no lines, newborn package") << QStringList{} << "NB" << true << none;
}

void TestDrugs::checkOfTheTab()
{
    QFETCH(QStringList, line);
    QFETCH(QString, category);
    QFETCH(bool, passes);
    QFETCH(QString, warning);
    if (!line.isEmpty())
        appendLine({{"DOSAGE", line[0]}, {"FREQ", line[1]}, {"ROUTE", line[2]}});
    if (!category.isEmpty())
        dm().qry_RFA[category] = QStringLiteral("Y");
    QCOMPARE(m_tab->check(), passes);
    // Any warning shown must use the tab's caption.
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), warning.isEmpty() ? QStringList{} : QStringList{warning});
    for (const auto &message : m_fixture->messages.shown)
        QCOMPARE(message.caption, "DRUGS AND MEDICINES");
}

// Only routes and frequencies with a non-empty name and CANCELLED N are offered, sorted by name;
// null, empty, cancelled and null-cancelled rows are left out.
void TestDrugs::offeredFrequenciesAndRoutes()
{
    for (const auto &[table, name, cancelled] : {std::tuple{"INV_FREQUENCY", QVariant("TID"), QVariant("N")},
                                                 {"INV_FREQUENCY", QVariant("BID"), QVariant("N")},
                                                 {"INV_FREQUENCY", QVariant(""), QVariant("N")},
                                                 {"INV_FREQUENCY", QVariant(), QVariant("N")},
                                                 {"INV_FREQUENCY", QVariant("QID"), QVariant("Y")},
                                                 {"INV_FREQUENCY", QVariant("Q6"), QVariant()},
                                                 {"INV_ROUTE", QVariant("ORAL"), QVariant("N")},
                                                 {"INV_ROUTE", QVariant(""), QVariant("N")},
                                                 {"INV_ROUTE", QVariant("IV"), QVariant("Y")}})
        m_fixture->db.insert(table, {{"NAME", name}, {"CANCELLED", cancelled}});
    // Opens the admission again after inserting, so the lists offered by the editors include the
    // rows just added.
    m_fixture->open(m_fixture->admission);
    m_pharmacy->medicine("PARA", "PARACETAMOL", "PARACETAMOL 500 MG TAB");
    m_pharmacy->sell(m_fixture->admission, m_pharmacy->item("PARA", "PARACETAMOL"), 1, 10, "TID", 7);
    click(m_tab->generateButton);

    // Returns an empty list for a null editor, so a missing combo box fails the comparison instead
    // of crashing.
    const auto offered = [](QComboBox *list) {
        QStringList names;
        for (int i = 0; list && i < list->count(); ++i)
            names << list->itemText(i);
        return names;
    };
    QCOMPARE(offered(qobject_cast<QComboBox *>(editCell(0, DrugsTab::Route))), QStringList{"ORAL"});
    auto *frequencies = qobject_cast<QComboBox *>(editCell(0, DrugsTab::Frequency));
    QCOMPARE(offered(frequencies), (QStringList{"BID", "TID"}));
    frequencies->setCurrentIndex(0);
    // Sends the activation signal by hand, since setCurrentIndex alone does not emit activated.
    emit frequencies->activated(0);
    QCOMPARE(line(0, u"FREQ").toString(), "BID");
    QCOMPARE(line(0, u"FREQID").toInt(), 7); // the name changes, not the id
}

void TestDrugs::editingRule_data()
{
    QTest::addColumn<bool>("posted");
    QTest::addColumn<bool>("discharged");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("generation");
    QTest::newRow("draft, discharged") << false << true << true << true;
    QTest::newRow("draft, still admitted") << false << false << true << false;
    QTest::newRow("posted") << true << true << false << false;
}

// Posted records allow nothing; drafts allow editing, and only a draft of a discharged admission
// allows generation. The fixture's own admission is discharged; a new admission opened with a null
// value is still admitted.
void TestDrugs::editingRule()
{
    QFETCH(bool, posted);
    QFETCH(bool, discharged);
    QFETCH(bool, editable);
    QFETCH(bool, generation);
    if (!discharged)
        m_fixture->open(m_fixture->addAdmission(QVariant()));
    if (posted)
        m_fixture->post();
    appendLine({{"DOSAGE", "1 TAB"}});
    m_tab->refreshControls();

    QCOMPARE(m_tab->generateButton->isEnabled(), generation);
    // Each control that changes the record follows the same editing rule.
    for (QWidget *control : {static_cast<QWidget *>(m_tab->saveRecordButton), static_cast<QWidget *>(m_tab->addMedicineButton),
                             static_cast<QWidget *>(m_tab->pharmacyChargesLabel), static_cast<QWidget *>(m_tab->manualDrugsLabel),
                             static_cast<QWidget *>(m_tab->noMedicineGroup)})
        QCOMPARE(control->isEnabled(), editable);
    QCOMPARE(m_tab->deleteLineAction->isEnabled(), editable);
    const QAbstractItemModel *grid = m_tab->drugsTable->model();
    for (int column : {DrugsTab::Quantity, DrugsTab::Dosage, DrugsTab::Frequency, DrugsTab::Route})
        QCOMPARE(bool(grid->flags(grid->index(0, column)) & Qt::ItemIsEditable), editable);
    // The generic name column is never editable, whatever the state.
    QVERIFY(!(grid->flags(grid->index(0, DrugsTab::Generic)) & Qt::ItemIsEditable));
}

// Loading builds the generation columns from the saved rows: the user's name, the stamp in the
// workstation's formats and the last generation label, while rows with CANCELLED Y are skipped.
void TestDrugs::loadFillsGenerationColumnsAndLabel()
{
    const qint64 removedUser = m_fixture->addUser("gone", "REMOVED PHARMACIST", QVariant(), "Y");
    const QDateTime stamped(QDate(2021, 3, 7), QTime(14, 15, 30));
    // The workstation's short date and long time, here those of the United States.
    const QLocale workstation;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(workstation); });
    const struct {
        QVariant cancelled, generatedBy, dateGenerated;
    } rows[] = {{"N", removedUser, stamped},
                {QVariant(), 999, QDateTime(QDate(2021, 3, 1), QTime(8, 0))}, // live, but not counted for the label
                {"Y", m_fixture->doctorId, QDateTime(QDate(2021, 2, 1), QTime(8, 0))},
                {"N", QVariant(), QVariant()}};
    for (const auto &row : rows)
        m_fixture->db.insert("HIS_PHICDRUGS", {{"HOSPID", m_fixture->admission}, {"CANCELLED", row.cancelled}, {"QTY", 3},
                                               {"COST", 2.5}, {"DRUGCODE", "X"}, {"GENERATEDBY", row.generatedBy},
                                               {"DATEGENERATED", row.dateGenerated}});
    m_record->load(m_fixture->admission);

    QCOMPARE(lines().recordCount(), 3);
    // The user's name is shown even for a user added with its last flag set to Y.
    QCOMPARE(line(0, u"GENERATEDBY").toString(), "REMOVED PHARMACIST");
    QCOMPARE(line(0, u"DATEGENERATED").toString(), "3/7/21 2:15:30 PM");
    // A user id with no matching user gives an empty name.
    QCOMPARE(Values::asString(line(1, u"GENERATEDBY")), QString());
    QVERIFY(line(2, u"DATEGENERATED").isNull());
    // TOTAL is rebuilt from QTY × COST: 3 × 2.5 = 7.5.
    QCOMPARE(line(0, u"TOTAL").toDouble(), 7.5);
    QCOMPARE(line(0, u"REFID").toLongLong(), m_fixture->admission);
    QCOMPARE(line(2, u"NOGENERIC").toString(), "N");
    QVERIFY(!line(2, u"ID").isNull());
    QVERIFY(!m_tab->generationLabel->isHidden());
    // The label shows the latest stamp counted among the rows with CANCELLED N, in a fixed
    // month/day/year and 12-hour format.
    QCOMPARE(m_tab->generationLabel->text(), "Last Date and Time of Generation: 03/07/2021 02:15 PM");
    QVERIFY(m_progress->isHidden());
    // The progress window keeps its final state: three rows loaded, title, label and bar set, and
    // then hidden.
    QCOMPARE(m_progress->windowTitle(), "Loading Medicine Record");
    QCOMPARE(m_progress->progressLabel->text(), "Loading Record of 3 of 3");
    QCOMPARE(m_progress->progressBar->value(), 3);

    const qint64 other = m_fixture->addAdmission(QVariant());
    m_fixture->db.insert("HIS_PHICDRUGS", {{"HOSPID", other}, {"CANCELLED", "N"}, {"DRUGCODE", "X"}});
    // The other admission's only line has no stamp, so the label is hidden rather than keeping the
    // previous admission's text.
    m_record->load(other);
    QCOMPARE(lines().recordCount(), 1);
    QVERIFY(m_tab->generationLabel->isHidden());
}

// The statement counts of load and generate must be the same for 3 items as for 300, so neither
// issues per-item statements.
void TestDrugs::statementsDoNotGrowWithItems()
{
    cleanup(); // one data module at a time
    const StatementCounts few = countStatements(3);
    const StatementCounts many = countStatements(300);
    QCOMPARE(few.lines, 3);
    QCOMPARE(many.lines, 300);
    // Equal deltas, not merely similar ones: any statement repeated per item would make the
    // 300-item counts larger.
    QCOMPARE(many.load, few.load);
    QCOMPARE(many.generation, few.generation);
}

QTEST_MAIN(TestDrugs)
#include "tst_drugs.moc"
