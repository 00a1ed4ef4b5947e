/*
 * Tests the drugs tab's medicine catalogue: adding lines from the drug library, hand-typed
 * medicines and their generated codes, new frequency and route names, and the charges window of a
 * line. Each test starts from a fresh fixture database built in init, with library drugs, item
 * prices, two frequencies, two routes, one saved line and the doctor signed in, then driven
 * through a Catalogue of the tab, its dialogs and the actions that join them. Dialogs are
 * scripted: a test queues steps in dialogs().steps, each step receives the dialog that opens and
 * returns its result, and opened and unexpected record what happened. Message boxes are recorded
 * in messages.shown and answered from messages.answers; outcomes are checked both in database rows
 * and in the in-memory tb_Drugs lines.
 */
#include "ClosePaths.h"
#include "DatasetGrid.h"
#include "DbError.h"
#include "DrugActions.h"
#include "DrugRecord.h"
#include "DrugsTab.h"
#include "NameDialog.h"
#include "OrdersFixture.h"
#include "PharmacyBuilder.h"
#include "SpanBar.h"
#include "MedicineChargesDialog.h"
#include "DrugCatalogueDialog.h"
#include "ProgressWindow.h"
#include "Typing.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QThread>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <memory>
#include <thread>

using Kind = MessageService::Kind;

namespace {

// Matches the DRUGDESCRIPTION that init gives PARAC0001, which has a generic, strength, form and a
// priced item, so choosing this text fills every box of the catalogue.
const QString paracetamol = QStringLiteral("PARACETAMOL 500 MG TABLET");
const QString ambroxol = QStringLiteral("AMBROXOL DROPS"); // no generic, strength, form or default cost

// The drugs tab and the dialogs it opens, on the fixture's admission.
struct Catalogue {
    // Every part shares the fixture's data module, and the record and actions also share its
    // session, so they all see the same open admission and signed-in user.
    explicit Catalogue(OrdersFixture &fixture)
        : record(fixture.dm, fixture.session, progress), tab(fixture.dm, record, &host), meds(fixture.dm, fixture.session),
          frequency(fixture.dm), route(fixture.dm), charges(fixture.dm),
          actions(fixture.dm, fixture.session, record, meds, frequency, route, charges)
    {
        // The tests click the tab's Add Medicine button and its add cells and expect the catalogue
        // and name dialogs to open; that depends on the actions being attached to this tab here.
        actions.attach(tab);
    }
    // Members are built in declaration order, so progress and host must come before record and
    // tab, whose initialisers take them, and actions must come last because it takes all the
    // others.
    ProgressWindow progress;
    QWidget host;
    DrugRecord record;
    DrugsTab tab;
    DrugCatalogueDialog meds;
    AddFrequencyDialog frequency;
    AddRouteDialog route;
    MedicineChargesDialog charges;
    DrugActions actions;
};

// Fails the test with the missing text as its message when no item matches; QVERIFY2 then returns
// only from this helper, so the caller goes on.
void choose(QComboBox *list, const QString &text)
{
    // findText matches exactly and case-sensitively by default, so the text must be the item's
    // full display text.
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
    emit list->activated(index); // as a choice of the user
}

// Replaces the whole content the way a user would: focus first so the key events reach the box,
// select all, delete, then type, so edit and validation handlers see keystrokes. An empty text
// leaves the box cleared; any box that is not a spin box is taken to be a QLineEdit.
void typeInto(QWidget *box, const QString &text)
{
    box->setFocus();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(box))
        spin->selectAll();
    else
        static_cast<QLineEdit *>(box)->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

} // namespace

// QTest runs each private slot as a test, calling init before and cleanup after every one, and
// runs a slot once per row of its _data slot.
class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void savedMedicineIsALineAtOnce();
    void fillRuleOfAChosenDrug();
    void quantityAndCost_data();
    void quantityAndCost();
    void genericAlreadyExists();
    void handTypedMedicineCodes_data();
    void handTypedMedicineCodes();
    void handTypedNameOfALibraryMedicine_data();
    void handTypedNameOfALibraryMedicine();
    void emptyTypedDescriptionAddsNothing_data();
    void emptyTypedDescriptionAddsNothing();
    void takenCodeTakesTheNextNumber();
    void racingSavesGetDifferentCodes();
    void refusedWritesOfTheCatalogue();
    void everyWayOutDropsTheUnsavedLine_data();
    void everyWayOutDropsTheUnsavedLine();
    void newNameOfferedAtOnce_data();
    void newNameOfferedAtOnce();
    void leavingTheNameDialogAddsNothing_data();
    void leavingTheNameDialogAddsNothing();
    void nameBoxesHoldTheirWidth_data();
    void nameBoxesHoldTheirWidth();
    void refusedNames_data();
    void refusedNames();
    void refusedNameWriteChangesNothing();
    void chargesOfAnItem();
    void noChargesNoWindow_data();
    void noChargesNoWindow();
    void postedRecordOpensNoCatalogue();

private:
    Tdm_1 &dm() { return m_fixture->dm; }
    ScriptedDialogs &dialogs() { return m_fixture->dialogs; }
    // Opens the catalogue with "Add Medicine"; `step` works in it and leaves it.
    void inCatalogue(const std::function<void(DrugCatalogueDialog &)> &step);
    // In the open catalogue: chooses the drug, frequency and route, types quantity and cost.
    static void fillLine(DrugCatalogueDialog &meds, const QString &drug, const QString &quantity, const QString &cost);
    // Counts rows straight from the test database, apart from anything the data module holds in
    // memory.
    int rows(const QString &table) { return m_fixture->db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
    // Reads one column of the HIS_PHICDRUGS line whose DRUGCODE matches, so assertions look at
    // what was written rather than at the grid.
    QVariant savedLine(const QString &column, const QString &drugCode)
    {
        return m_fixture->db.scalar(QString("SELECT %1 FROM HIS_PHICDRUGS WHERE DRUGCODE = ?").arg(column), {drugCode});
    }
    int lineOf(const QString &drugCode);
    // Clicks the add button of the frequency or route column of the first line of the grid.
    void clickAddCell(DrugsTab::Column column);

    // Rebuilt in init and destroyed in cleanup, so no test sees another test's rows, dialogs or
    // signed-in user.
    std::unique_ptr<OrdersFixture> m_fixture;
    std::unique_ptr<PharmacyBuilder> m_pharmacy;
    std::unique_ptr<Catalogue> m_catalogue;
    // ID of the line written in init, the only line the admission has before a test adds one.
    qint64 m_savedLine = 0;
};

// Order matters: library and price rows first, then names and the saved line, then the admission
// opened and the doctor signed in before the Catalogue is built on that session, and finally the
// record loaded and controls refreshed so Add Medicine is enabled.
void TestCatalogue::init()
{
    m_fixture = std::make_unique<OrdersFixture>();
    m_pharmacy = std::make_unique<PharmacyBuilder>(m_fixture->db);
    TestDb &db = m_fixture->db;
    m_pharmacy->medicine("PARAC0001", "PARACETAMOL", paracetamol);
    m_pharmacy->medicine("CEFUR0003", "CEFUROXIME", "CEFUROXIME 750 MG VIAL", "750 MG", "VIAL");
    // Written without a generic, strength, form or package row and with no INV_DESCRIPTION, so
    // choosing it shows no generic and no default cost.
    db.insert("LIB_MEDICINE", {{"DRUGCODE", "AMBRO0002"}, {"DRUGDESCRIPTION", ambroxol}, {"UNITCODE", "1"}});
    // Five decimal places, so the catalogue's cost box can be checked to show the price rounded to
    // four: 2.3457.
    db.insert("INV_DESCRIPTION", {{"MEDICINECODE", "PARAC0001"}, {"PRICE1", 2.34567}, {"CANCELLED", "N"}});
    db.insert("INV_DESCRIPTION", {{"MEDICINECODE", "CEFUR0003"}, {"PRICE1", 150.0}, {"CANCELLED", "N"}});
    // Writes BID and TID to INV_FREQUENCY and ORAL and IV to INV_ROUTE, four names in all, the
    // count later tests compare against.
    for (const char *table : {"INV_FREQUENCY", "INV_ROUTE"}) {
        const bool frequency = QByteArray(table) == "INV_FREQUENCY";
        for (const char *name : {frequency ? "BID" : "ORAL", frequency ? "TID" : "IV"})
            db.insert(table, {{"NAME", name}, {"CANCELLED", "N"}});
    }
    // A line saved before, with a cost and dosage the user has since changed in the grid.
    m_savedLine = db.insert("HIS_PHICDRUGS", {{"HOSPID", double(m_fixture->admission)}, {"QTY", 10}, {"COST", 5.5}, {"DRUGCODE", "CEFUR0003"},
                                              {"GENERIC", "CEFUROXIME"}, {"DOSSAGE", "750 MG VIAL"}, {"FREQNAME", "BID"},
                                              {"FREQUENCYID", 1}, {"ROUTENAME", "IV"}, {"CANCELLED", "N"}});
    m_fixture->open(m_fixture->admission);
    m_fixture->signIn("doctor");
    m_catalogue = std::make_unique<Catalogue>(*m_fixture);
    m_catalogue->record.load(m_fixture->admission);
    // Sets the tab's buttons from the record's state; postedRecordOpensNoCatalogue calls it again
    // after posting.
    m_catalogue->tab.refreshControls();
}

// Reverse order of building: the catalogue refers to the fixture's module and session, and the
// pharmacy builder to its database, so the fixture goes last.
void TestCatalogue::cleanup()
{
    m_catalogue.reset();
    m_pharmacy.reset();
    m_fixture.reset();
}

// Queues the step before clicking, because the click opens the dialog and the step must be waiting
// for it. The step shows the dialog so visibility and focus behave as for a user, runs the test's
// work, and presses Close only if the dialog is still open.
void TestCatalogue::inCatalogue(const std::function<void(DrugCatalogueDialog &)> &step)
{
    dialogs().steps << [step](QDialog &dialog) {
        auto &meds = static_cast<DrugCatalogueDialog &>(dialog);
        meds.show();
        step(meds);
        if (meds.isVisible())
            QTest::mouseClick(meds.closeButton, Qt::LeftButton);
        return dialog.result();
    };
    QVERIFY(m_catalogue->tab.addMedicineButton->isEnabled());
    QTest::mouseClick(m_catalogue->tab.addMedicineButton, Qt::LeftButton);
    QVERIFY(dialogs().opened.contains("drugCatalogueDialog"));
    // The module's meds flag must be clear once the catalogue is gone; savedMedicineIsALineAtOnce
    // checks it is set while open.
    QVERIFY(!dm().meds);
}

// A null cost leaves whatever the chosen drug put in the cost box; an empty but non-null QString,
// as from the test data, is typed and so clears the box.
void TestCatalogue::fillLine(DrugCatalogueDialog &meds, const QString &drug, const QString &quantity, const QString &cost)
{
    choose(meds.drugBox, drug);
    choose(meds.frequencyBox, "TID");
    choose(meds.routeBox, "ORAL");
    typeInto(meds.seQty, quantity);
    if (!cost.isNull())
        typeInto(meds.costEdit, cost);
}

// Walks rows by index with valueAt, so the table's current record is not moved; gives -1 when no
// line has the code.
int TestCatalogue::lineOf(const QString &drugCode)
{
    MemTable &lines = dm().tb_Drugs;
    for (int row = 0; row < lines.recordCount(); ++row) {
        if (Values::asString(lines.valueAt(row, lines.fieldIndex(u"DRUGCODE"))) == drugCode)
            return row;
    }
    return -1;
}

// Makes the cell current and emits clicked as a mouse click would, without needing the view shown;
// row 0 is the line saved in init.
void TestCatalogue::clickAddCell(DrugsTab::Column column)
{
    QTableView *view = m_catalogue->tab.drugsTable;
    const QModelIndex cell = view->model()->index(0, column);
    view->setCurrentIndex(cell);
    emit view->clicked(cell);
}

// A saved medicine is written at once and joins the lines; what the user changed in the grid and
// has not saved stays.
void TestCatalogue::savedMedicineIsALineAtOnce()
{
    // Changes the saved line's DOSAGE only in memory, so the check at the end shows that saving
    // another medicine does not reload the grid over unsaved edits.
    MemTable &lines = dm().tb_Drugs;
    QCOMPARE(lines.recordCount(), 1);
    lines.edit();
    lines[u"DOSAGE"] = "1 VIAL Q12H"; // typed in the grid, not saved
    lines.post();
    // Server time read before the save; the new line's DATEGENERATED must equal it.
    const QDateTime clock = dm().lastServerTime();

    bool metaOpen = false;
    QString drugShownAfter;
    double quantityAfter = 0;
    inCatalogue([&](DrugCatalogueDialog &meds) {
        metaOpen = dm().meds;
        QCOMPARE(meds.windowTitle(), "Drugs and Medicines");
        fillLine(meds, paracetamol, "3", QString());
        QCOMPARE(meds.costEdit->text(), "2.3457"); // the item's price, to four places
        QTest::mouseClick(meds.saveButton, Qt::LeftButton);
        drugShownAfter = meds.drugBox->currentText();
        quantityAfter = meds.seQty->value();
    });

    QVERIFY(metaOpen);
    QVERIFY(m_fixture->messages.shown.isEmpty());
    // Two rows: the line from init and the paracetamol just saved.
    QCOMPARE(rows("HIS_PHICDRUGS"), 2);
    QCOMPARE(savedLine("HOSPID", "PARAC0001").toLongLong(), m_fixture->admission);
    QCOMPARE(savedLine("GENERIC", "PARAC0001").toString(), "PARACETAMOL");
    QCOMPARE(savedLine("DRUGDESCRIPTION", "PARAC0001").toString(), paracetamol);
    QCOMPARE(savedLine("STRENGTH", "PARAC0001").toString(), "500 MG");
    QCOMPARE(savedLine("FORM", "PARAC0001").toString(), "TABLET");
    // DOSSAGE is the strength and form joined by a blank: "500 MG" and "TABLET" give "500 MG
    // TABLET".
    QCOMPARE(savedLine("DOSSAGE", "PARAC0001").toString(), "500 MG TABLET");
    QCOMPARE(savedLine("UNIT", "PARAC0001").toString(), "PIECE");
    QCOMPARE(savedLine("PACKAGE", "PARAC0001").toString(), "BOX OF 100");
    QCOMPARE(savedLine("QTY", "PARAC0001").toDouble(), 3.0);
    // The price is written to four places; a server keeps its column's two, SQLite all it is given.
    QCOMPARE(savedLine("COST", "PARAC0001").toDouble(), TestDb::engine() == SqlEngine::SQLite ? 2.3457 : 2.35);
    QCOMPARE(savedLine("FREQNAME", "PARAC0001").toString(), "TID");
    QCOMPARE(savedLine("ROUTENAME", "PARAC0001").toString(), "ORAL");
    // The database keeps the user's ID, while the grid line shows the user's name, as checked
    // below.
    QCOMPARE(savedLine("GENERATEDBY", "PARAC0001").toLongLong(), m_fixture->doctorId);
    QCOMPARE(savedLine("DATEGENERATED", "PARAC0001").toDateTime(), clock);
    // The dialog is ready for the next medicine.
    QVERIFY(drugShownAfter.isEmpty());
    // Quantity goes back to one for the next medicine.
    QCOMPARE(quantityAfter, 1.0);

    QCOMPARE(lines.recordCount(), 2);
    const int added = lineOf("PARAC0001");
    QVERIFY(added >= 0);
    QCOMPARE(Values::asString(lines.valueAt(added, lines.fieldIndex(u"GENERATEDBY"))), "DR. JOSE RIZAL");
    // The grid line carries the database ID of the row just written, so later edits can find it.
    QVERIFY(!lines.valueAt(added, lines.fieldIndex(u"ID")).isNull());
    QCOMPARE(Values::asString(lines.valueAt(lineOf("CEFUR0003"), lines.fieldIndex(u"DOSAGE"))), "1 VIAL Q12H");
}

// Choosing a drug fills in its generic name, descriptions and default cost; a drug that lacks
// some keeps what the lists showed, and is saved with it.
void TestCatalogue::fillRuleOfAChosenDrug()
{
    QStringList shown;
    QString costAfterAmbroxol = "not read";
    inCatalogue([&](DrugCatalogueDialog &meds) {
        // Paracetamol has every tag, so all five boxes are filled from the library.
        choose(meds.drugBox, paracetamol);
        shown << meds.genericBox->currentText() << meds.strengthBox->currentText() << meds.formBox->currentText()
              << meds.unitBox->currentText() << meds.packageBox->currentText();
        // Ambroxol has no generic, so the generic box empties, while strength and form keep
        // paracetamol's values.
        fillLine(meds, ambroxol, "2", QString());
        shown << meds.genericBox->currentText() << meds.strengthBox->currentText() << meds.formBox->currentText();
        // Empty because AMBRO0002 has no priced item to take a default cost from.
        costAfterAmbroxol = meds.costEdit->text();
        QTest::mouseClick(meds.saveButton, Qt::LeftButton); // no cost yet
        typeInto(meds.costEdit, "12.5");
        QTest::mouseClick(meds.saveButton, Qt::LeftButton);
    });
    // First five entries are paracetamol's; then ambroxol shows an empty generic and the kept "500
    // MG" and "TABLET".
    QCOMPARE(shown, QStringList({"PARACETAMOL", "500 MG", "TABLET", "PIECE", "BOX OF 100", "", "500 MG", "TABLET"}));
    QCOMPARE(costAfterAmbroxol, QString());
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), QStringList{"Cost must be greater than zero!"});
    // The saved line has no generic but carries the strength and form the boxes still showed.
    QVERIFY(savedLine("GENERIC", "AMBRO0002").isNull());
    QCOMPARE(savedLine("STRENGTH", "AMBRO0002").toString(), "500 MG");
    QCOMPARE(savedLine("FORM", "AMBRO0002").toString(), "TABLET");
    QCOMPARE(savedLine("COST", "AMBRO0002").toDouble(), 12.5);
}

// Quantity is checked before cost: with neither, only the quantity warning appears. saved is the
// QTY expected for AMBRO0002, 0.0 where no line is written and nothing is read back.
void TestCatalogue::quantityAndCost_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<double>("saved");
    QTest::newRow("no quantity, no cost") << "0" << "" << "Quantity must be greater than zero!" << 0.0;
    QTest::newRow("half, no cost") << "0.5" << "" << "Quantity must be greater than zero!" << 0.0;
    QTest::newRow("quantity, no cost") << "2" << "" << "Cost must be greater than zero!" << 0.0;
    QTest::newRow("quantity, zero cost") << "2" << "0" << "Cost must be greater than zero!" << 0.0;
    QTest::newRow("half with a cost is one") << "0.5" << "20" << "" << 1.0;
    QTest::newRow("whole quantity and cost") << "4" << "20" << "" << 4.0;
}

// At most one warning per save; a refused save leaves only init's line in HIS_PHICDRUGS.
void TestCatalogue::quantityAndCost()
{
    QFETCH(QString, quantity);
    QFETCH(QString, cost);
    QFETCH(QString, warning);
    QFETCH(double, saved);
    inCatalogue([&](DrugCatalogueDialog &meds) {
        fillLine(meds, ambroxol, quantity, cost);
        QTest::mouseClick(meds.saveButton, Qt::LeftButton);
    });
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(savedLine("QTY", "AMBRO0002").toDouble(), saved);
    QCOMPARE(rows("HIS_PHICDRUGS"), warning.isEmpty() ? 2 : 1);
}

// CEFUR0003 is already the admission's saved line, so saving it again is refused with a warning;
// the dialog keeps the drug and cost, and neither the database nor the grid gains a line.
void TestCatalogue::genericAlreadyExists()
{
    QString kept;
    inCatalogue([&](DrugCatalogueDialog &meds) {
        fillLine(meds, "CEFUROXIME 750 MG VIAL", "1", "150");
        QTest::mouseClick(meds.saveButton, Qt::LeftButton);
        kept = meds.drugBox->currentText() + '/' + meds.costEdit->text();
    });
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), QStringList{"Generic already exists!"});
    QCOMPARE(kept, "CEFUROXIME 750 MG VIAL/150");
    QCOMPARE(rows("HIS_PHICDRUGS"), 1);
    QCOMPARE(dm().tb_Drugs.recordCount(), 1);
}

// The expected code is the first five characters of the typed text, upper-cased, followed by five
// digits from the count of hand-typed library rows. "  Cetirizine" gives "  CET" plus 00000;
// "Zinc" has only four letters, so seven earlier rows would not matter but two give "ZINC00002".
void TestCatalogue::handTypedMedicineCodes_data()
{
    QTest::addColumn<int>("earlier");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::newRow("first of the library") << 0 << "Amoxicillin 500 mg capsule  " << "AMOXI00000";
    QTest::newRow("after seven") << 7 << "Paracetamol 120 mg/5 ml syrup" << "PARAC00007";
    QTest::newRow("leading blanks stay in the prefix") << 0 << "  Cetirizine 10 mg" << "  CET00000";
    QTest::newRow("shorter than the prefix") << 2 << "Zinc" << "ZINC00002";
    QTest::newRow("beyond ASCII") << 0 << "Ñame extract" << "ÑAME 00000";
}

// Each earlier row is inserted with ISMANUAL 'Y'; the three library drugs from init are not, and
// the first row still expects 00000, so only hand-typed rows are counted.
void TestCatalogue::handTypedMedicineCodes()
{
    QFETCH(int, earlier);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    for (int i = 0; i < earlier; ++i)
        m_fixture->db.insert("LIB_MEDICINE", {{"DRUGCODE", QString("MANUA%1").arg(i, 5, 10, QChar('0'))}, {"ISMANUAL", "Y"}});
    QStringList states;
    inCatalogue([&](DrugCatalogueDialog &meds) {
        QTest::mouseClick(meds.addTypedDrugButton, Qt::LeftButton);
        // Enabled states of the typed edit, its save button, the typing button and the drug list,
        // as 1 or 0: "1100" means typing mode.
        states << QString("%1%2%3%4").arg(meds.typedDrugEdit->isEnabled()).arg(meds.saveGenericButton->isEnabled())
                      .arg(meds.addTypedDrugButton->isEnabled()).arg(meds.drugBox->isEnabled());
        typeText(meds.typedDrugEdit, typed);
        QTest::mouseClick(meds.saveGenericButton, Qt::LeftButton);
        // "0011" after saving: typing mode is left and the drug list is back in use.
        states << QString("%1%2%3%4").arg(meds.typedDrugEdit->isEnabled()).arg(meds.saveGenericButton->isEnabled())
                      .arg(meds.addTypedDrugButton->isEnabled()).arg(meds.drugBox->isEnabled());
        states << meds.drugBox->currentText() << meds.typedDrugEdit->text();
        typeInto(meds.costEdit, "8");
        choose(meds.frequencyBox, "BID");
        QTest::mouseClick(meds.saveButton, Qt::LeftButton);
    });
    // The drug list then shows the trimmed description and the typed edit is emptied.
    QCOMPARE(states, QStringList({"1100", "0011", typed.trimmed(), ""}));
    TestDb &db = m_fixture->db;
    // The library row keeps the trimmed text as both description and generic name, is flagged
    // manual and has no generic code.
    QCOMPARE(db.scalar("SELECT DRUGDESCRIPTION FROM LIB_MEDICINE WHERE DRUGCODE = ?", {code}).toString(), typed.trimmed());
    QCOMPARE(db.scalar("SELECT GENERICNAME FROM LIB_MEDICINE WHERE DRUGCODE = ?", {code}).toString(), typed.trimmed());
    QCOMPARE(db.scalar("SELECT ISMANUAL FROM LIB_MEDICINE WHERE DRUGCODE = ?", {code}).toString(), "Y");
    QVERIFY(db.scalar("SELECT GENCODE FROM LIB_MEDICINE WHERE DRUGCODE = ?", {code}).isNull());
    // The line of a hand-typed medicine carries its description as the generic name.
    QCOMPARE(savedLine("ISMANUAL", code).toString(), "Y");
    QCOMPARE(savedLine("GENERIC", code).toString(), typed.trimmed());
    QCOMPARE(savedLine("DRUGDESCRIPTION", code).toString(), typed.trimmed());
}

void TestCatalogue::handTypedNameOfALibraryMedicine_data()
{
    QTest::addColumn<bool>("useListed");
    QTest::newRow("the library's entry taken") << true;
    QTest::newRow("a new one made all the same") << false;
}

// Typed as the library already lists it (in other letters, with blanks around): the user is
// offered the library's entry, with its tags and default cost, before a new code is made.
void TestCatalogue::handTypedNameOfALibraryMedicine()
{
    QFETCH(bool, useListed);
    const int library = rows("LIB_MEDICINE");
    // The one scripted answer to the confirmation: true takes the library's entry, false makes a
    // new code anyway.
    m_fixture->messages.answers = {useListed};
    QString chosen, cost;
    inCatalogue([&](DrugCatalogueDialog &meds) {
        QTest::mouseClick(meds.addTypedDrugButton, Qt::LeftButton);
        QTest::keyClicks(meds.typedDrugEdit, " paracetamol 500 mg Tablet ");
        QTest::mouseClick(meds.saveGenericButton, Qt::LeftButton);
        chosen = dm().qry_Drugs[u"DRUGCODE"].asString();
        cost = meds.costEdit->text();
    });
    // The match ignores case and surrounding blanks, but the question quotes the trimmed text as
    // typed.
    QCOMPARE(m_fixture->messages.texts(Kind::Confirmation),
             QStringList{"paracetamol 500 mg Tablet is already in the drug library. Use that entry?"});
    QCOMPARE(rows("LIB_MEDICINE"), useListed ? library : library + 1);
    // A new code keeps the leading blank in its prefix: " paracetamol" gives " PARA" plus 00000.
    QCOMPARE(chosen, useListed ? QString("PARAC0001") : QString(" PARA00000"));
    if (useListed)
        QCOMPARE(cost, "2.3457");
}

// Empty or blank text, or Cancel after typing, must all leave typing mode without adding a library
// row or showing a message.
void TestCatalogue::emptyTypedDescriptionAddsNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "    " << false;
    QTest::newRow("typed, then Cancel") << "Amoxicillin" << true;
}

void TestCatalogue::emptyTypedDescriptionAddsNothing()
{
    QFETCH(QString, typed);
    QFETCH(bool, cancelled);
    const int library = rows("LIB_MEDICINE");
    QString states;
    inCatalogue([&](DrugCatalogueDialog &meds) {
        QTest::mouseClick(meds.addTypedDrugButton, Qt::LeftButton);
        QTest::keyClicks(meds.typedDrugEdit, typed);
        QTest::mouseClick(cancelled ? meds.cancelTypingButton : meds.saveGenericButton, Qt::LeftButton);
        states = QString("%1%2%3%4%5").arg(meds.typedDrugEdit->isEnabled()).arg(meds.saveGenericButton->isEnabled())
                     .arg(meds.addTypedDrugButton->isEnabled()).arg(meds.drugBox->isEnabled()).arg(meds.typedDrugEdit->text());
    });
    // Nothing after "0011" means the typed edit was emptied as well.
    QCOMPARE(states, "0011");
    QCOMPARE(rows("LIB_MEDICINE"), library);
    QVERIFY(m_fixture->messages.shown.isEmpty());
}

// The count says 0, but a medicine of that code came into the library another way (or from a
// workstation that counted at the same moment): the next number is taken.
void TestCatalogue::takenCodeTakesTheNextNumber()
{
    // Inserted without ISMANUAL, so the manual count stays 0 and the first proposed code,
    // AMOXI00000, is already taken.
    m_fixture->db.insert("LIB_MEDICINE", {{"DRUGCODE", "AMOXI00000"}, {"DRUGDESCRIPTION", "IMPORTED"}});
    // Count 0 proposes 00000, which is taken, so 00001 is used.
    QCOMPARE(dm().addManualMedicine("Amoxicillin 250 mg"), "AMOXI00001");
    // Count is now 1, proposing 00001, which is taken, so 00002 is used.
    QCOMPARE(dm().addManualMedicine("Amoxicillin 500 mg"), "AMOXI00002");
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM LIB_MEDICINE WHERE DRUGCODE LIKE 'AMOXI%'").toInt(), 3);
}

// Two workstations saving a hand-typed medicine at the same moment: both wait for the database
// while it is busy, then go at once; each gets its own code.
void TestCatalogue::racingSavesGetDifferentCodes()
{
    // The test holds a write lock on the library so both workstations block at the same point and
    // go together once it is released.
    TestDb &db = m_fixture->db;
    // The database is busy with a write to the library: SQLite's write lock, a server's table lock.
    if (TestDb::engine() == SqlEngine::SQLite) {
        // IMMEDIATE takes SQLite's write lock at once instead of at the first write.
        db.exec("BEGIN IMMEDIATE");
    } else {
        db.exec("BEGIN");
        db.exec("LOCK TABLE LIB_MEDICINE IN EXCLUSIVE MODE");
    }
    QStringList codes, failures;
    QMutex results;
    // Copied out so the threads only read their own copy of the connection settings.
    const DbSettings settings = db.settings();
    const auto workstation = [&](int number) {
        // Each workstation has its own data module with its own connection name, apart from the
        // fixture's connection and from the other thread's.
        Tdm_1 other(nullptr, QString("workstation%1").arg(number));
        try {
            other.db_1.open(settings);
            const QString code = other.addManualMedicine("Amoxicillin 500 mg");
            // Both threads append to the same lists, so each append is done under the mutex.
            const QMutexLocker lock(&results);
            codes << code;
        } catch (const DbError &error) {
            const QMutexLocker lock(&results);
            failures << error.text();
        }
    };
    std::thread first(workstation, 1), second(workstation, 2);
    // Gives both threads time to reach the lock before it is released; the timing is not enforced.
    QThread::msleep(300);
    db.exec("COMMIT");
    first.join();
    second.join();
    // Any database error raised in a thread fails the test with its text.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    // Sorted because the order in which the threads finish is not fixed.
    codes.sort();
    QCOMPARE(codes, QStringList({"AMOXI00000", "AMOXI00001"}));
}

// A refused write of a line or of a hand-typed medicine shows the driver's text, claims nothing
// and keeps what was typed; the retry writes once.
void TestCatalogue::refusedWritesOfTheCatalogue()
{
    TestDb &db = m_fixture->db;
    QStringList kept;
    inCatalogue([&](DrugCatalogueDialog &meds) {
        // From here writes to LIB_MEDICINE fail, so the hand-typed medicine's save is refused.
        db.refuseWrites("LIB_MEDICINE");
        QTest::mouseClick(meds.addTypedDrugButton, Qt::LeftButton);
        QTest::keyClicks(meds.typedDrugEdit, "Amoxicillin 500 mg");
        QTest::mouseClick(meds.saveGenericButton, Qt::LeftButton);
        // After the refusal the typed text is still there and its save button is still enabled
        // ("1"), so the same click can retry.
        kept << meds.typedDrugEdit->text() << QString::number(meds.saveGenericButton->isEnabled());
        db.allowWrites("LIB_MEDICINE");
        QTest::mouseClick(meds.saveGenericButton, Qt::LeftButton);

        // Now the line's write fails, after the medicine itself has been written.
        db.refuseWrites("HIS_PHICDRUGS");
        typeInto(meds.costEdit, "9");
        choose(meds.routeBox, "IV");
        QTest::mouseClick(meds.saveButton, Qt::LeftButton);
        kept << meds.drugBox->currentText() << meds.costEdit->text();
        db.allowWrites("HIS_PHICDRUGS");
        QTest::mouseClick(meds.saveButton, Qt::LeftButton);
    });
    // Both refusals keep what was typed: the description and its save button, then the chosen drug
    // and the cost of 9.
    QCOMPARE(kept, QStringList({"Amoxicillin 500 mg", "1", "Amoxicillin 500 mg", "9"}));
    const QStringList errors = m_fixture->messages.texts(Kind::Error);
    // One error per refusal and no other message of any kind.
    QCOMPARE(errors.size(), 2);
    QVERIFY(errors[0].contains(TestDb::refusalText("LIB_MEDICINE")));
    QVERIFY(errors[1].contains(TestDb::refusalText("HIS_PHICDRUGS")));
    QCOMPARE(m_fixture->messages.shown.size(), 2);
    // One row each: the refused attempts left nothing and the retries wrote once.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM LIB_MEDICINE WHERE DRUGCODE = 'AMOXI00000'").toInt(), 1);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE DRUGCODE = 'AMOXI00000'").toInt(), 1);
    QCOMPARE(dm().tb_Drugs.recordCount(), 2);
    // The failed writes leave no transaction open on the module's connection.
    QVERIFY(!dm().db_1.inTransaction());
}

void TestCatalogue::everyWayOutDropsTheUnsavedLine_data()
{
    // addClosePaths supplies the ClosePath column, one row per way of leaving a dialog.
    addClosePaths();
}

void TestCatalogue::everyWayOutDropsTheUnsavedLine()
{
    QFETCH(ClosePath, path);
    QVERIFY(!(m_catalogue->meds.windowFlags() & Qt::WindowCloseButtonHint)); // no title-bar buttons
    // The step fills a complete line without saving and enters typing mode, then leaves by the
    // path under test, using the Close button where the path needs one.
    dialogs().steps << [path](QDialog &dialog) {
        auto &meds = static_cast<DrugCatalogueDialog &>(dialog);
        fillLine(meds, paracetamol, "2", "5");
        QTest::mouseClick(meds.addTypedDrugButton, Qt::LeftButton); // typing mode is left too
        return leave(dialog, path, meds.closeButton);
    };
    QTest::mouseClick(m_catalogue->tab.addMedicineButton, Qt::LeftButton);
    QVERIFY(dialogs().unexpected.isEmpty());
    QVERIFY(!dm().meds);
    QVERIFY(!dm().qry_Drugs.isEditing());
    // The catalogue dialog is one object reused on each opening, so typing mode must be reset or
    // the next opening would start in it.
    QVERIFY(m_catalogue->meds.addTypedDrugButton->isEnabled());
    QCOMPARE(rows("HIS_PHICDRUGS"), 1);
    QCOMPARE(dm().tb_Drugs.recordCount(), 1);
}

// Frequencies keep the case typed; routes are saved upper-cased, so "rectal" becomes "RECTAL".
void TestCatalogue::newNameOfferedAtOnce_data()
{
    QTest::addColumn<bool>("frequency");
    QTest::addColumn<bool>("fromCatalogue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("frequency, grid") << true << false << "q6h prn" << "q6h prn";
    QTest::newRow("route, grid") << false << false << "rectal" << "RECTAL";
    QTest::newRow("frequency, catalogue") << true << true << "OD at bedtime" << "OD at bedtime";
    QTest::newRow("route, catalogue") << false << true << "sublingual" << "SUBLINGUAL";
}

void TestCatalogue::newNameOfferedAtOnce()
{
    QFETCH(bool, frequency);
    QFETCH(bool, fromCatalogue);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    const QString table = frequency ? "INV_FREQUENCY" : "INV_ROUTE";
    const auto nameStep = [typed](QDialog &dialog) {
        auto &names = static_cast<NameDialog &>(dialog);
        QTest::keyClicks(names.nameEdit, typed);
        QTest::mouseClick(names.saveButton, Qt::LeftButton);
        return dialog.result();
    };
    QString chosenInCatalogue;
    if (fromCatalogue) {
        inCatalogue([&](DrugCatalogueDialog &meds) {
            // Put ahead of any step still queued, so the name dialog opened from inside the
            // catalogue is the one that receives it.
            dialogs().steps.prepend(nameStep);
            QTest::mouseClick(frequency ? meds.addFrequencyButton : meds.addRouteButton, Qt::LeftButton);
            // The catalogue's own list picks the new name at once.
            chosenInCatalogue = (frequency ? meds.frequencyBox : meds.routeBox)->currentText();
        });
        QCOMPARE(chosenInCatalogue, name);
    } else {
        dialogs().steps << nameStep;
        clickAddCell(frequency ? DrugsTab::AddFrequency : DrugsTab::AddRoute);
    }
    QCOMPARE(dialogs().opened.last(), frequency ? "addFrequencyDialog" : "addRouteDialog");
    TestDb &db = m_fixture->db;
    const QVariantList key = {name};
    // A new name is written not cancelled, with the signed-in doctor's ID and a valid creation
    // time.
    QCOMPARE(db.scalar(QString("SELECT CANCELLED FROM %1 WHERE NAME = ?").arg(table), key).toString(), "N");
    QCOMPARE(db.scalar(QString("SELECT CREATEDBY FROM %1 WHERE NAME = ?").arg(table), key).toLongLong(), m_fixture->doctorId);
    QVERIFY(db.scalar(QString("SELECT CREATEDDATETIME FROM %1 WHERE NAME = ?").arg(table), key).toDateTime().isValid());

    // Offered at once in the grid's list of names.
    QTableView *view = m_catalogue->tab.drugsTable;
    const QModelIndex cell = view->model()->index(0, frequency ? DrugsTab::Frequency : DrugsTab::Route);
    // Builds the grid's editor for the cell with a default style option; deleting it here also
    // removes it from the viewport's children.
    std::unique_ptr<QWidget> editor(view->itemDelegate()->createEditor(view->viewport(), {}, cell));
    QVERIFY(static_cast<QComboBox *>(editor.get())->findText(name) >= 0);

    // From the grid the selected line takes the name, keeping its id; from the catalogue it stays.
    MemTable &lines = dm().tb_Drugs;
    QCOMPARE(lines.recordCount(), 1);
    lines.first();
    // From the grid the single line takes the new name; from the catalogue it keeps init's "BID"
    // or "IV".
    QCOMPARE(lines[frequency ? u"FREQ" : u"ROUTE"].asString(), fromCatalogue ? QString(frequency ? "BID" : "IV") : name);
    QCOMPARE(lines[u"FREQID"].asInteger(), 1);
}

void TestCatalogue::leavingTheNameDialogAddsNothing_data()
{
    // Same close paths as the catalogue: each is tried on the frequency dialog and then on the
    // route dialog.
    addClosePaths();
}

void TestCatalogue::leavingTheNameDialogAddsNothing()
{
    QFETCH(ClosePath, path);
    for (const bool frequency : {true, false}) {
        dialogs().steps << [path](QDialog &dialog) {
            auto &names = static_cast<NameDialog &>(dialog);
            names.nameEdit->setText("NOT WANTED");
            return leave(dialog, path, names.cancelButton);
        };
        clickAddCell(frequency ? DrugsTab::AddFrequency : DrugsTab::AddRoute);
    }
    QVERIFY(dialogs().unexpected.isEmpty());
    QCOMPARE(dialogs().opened, QStringList({"addFrequencyDialog", "addRouteDialog"}));
    // Still only the four names from init, two in each table.
    QCOMPARE(rows("INV_FREQUENCY") + rows("INV_ROUTE"), 4);
    QCOMPARE(dm().tb_Drugs[u"FREQ"].asString(), "BID");
    QCOMPARE(dm().tb_Drugs[u"ROUTE"].asString(), "IV");
}

void TestCatalogue::nameBoxesHoldTheirWidth_data()
{
    addTypedAndPasted();
}

void TestCatalogue::nameBoxesHoldTheirWidth()
{
    QFETCH(bool, pasted);
    // 32 characters repeated four times make 128, more than either column takes.
    const QString text = QString("cada ocho horas según necesidad ").repeated(4);
    for (const bool frequency : {true, false}) {
        // Captures by reference, which holds because the step runs during clickAddCell, while text
        // and pasted are still alive.
        dialogs().steps << [&](QDialog &dialog) {
            auto &names = static_cast<NameDialog &>(dialog);
            names.show();
            enterText(names.nameEdit, text, pasted);
            QTest::mouseClick(names.saveButton, Qt::LeftButton);
            return dialog.result();
        };
        clickAddCell(frequency ? DrugsTab::AddFrequency : DrugsTab::AddRoute);
    }
    TestDb &db = m_fixture->db;
    // The newest frequency keeps the first 30 characters as typed; the newest route keeps the
    // first 100, upper-cased.
    QCOMPARE(db.scalar("SELECT NAME FROM INV_FREQUENCY ORDER BY ID DESC").toString(), text.left(30));
    QCOMPARE(db.scalar("SELECT NAME FROM INV_ROUTE ORDER BY ID DESC").toString(), text.left(100).toUpper());
}

// Duplicates are found ignoring case and surrounding blanks; empty and blank names get their own
// warning.
void TestCatalogue::refusedNames_data()
{
    QTest::addColumn<bool>("frequency");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("frequency in other letters") << true << "bid" << "Frequency already exists!";
    QTest::newRow("frequency with blanks around") << true << " TID " << "Frequency already exists!";
    QTest::newRow("empty frequency") << true << "" << "Frequency cannot be empty!";
    QTest::newRow("blank frequency") << true << "   " << "Frequency cannot be empty!";
    QTest::newRow("route typed in small letters") << false << "oral" << "Route already exists!";
    QTest::newRow("empty route") << false << "" << "Route cannot be empty!";
}

// A name the list has already, in any letters, or none at all, is refused; the dialog comes back
// with it, and a name the list lacks is then saved, once.
void TestCatalogue::refusedNames()
{
    QFETCH(bool, frequency);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    const QString table = frequency ? "INV_FREQUENCY" : "INV_ROUTE";
    const int before = rows(table);
    QString shownAgain = "not shown again";
    // First opening: the refused name is typed and saved.
    dialogs().steps << [typed](QDialog &dialog) {
        auto &names = static_cast<NameDialog &>(dialog);
        QTest::keyClicks(names.nameEdit, typed);
        QTest::mouseClick(names.saveButton, Qt::LeftButton);
        return dialog.result();
    };
    // Second opening, after the refusal: records what the dialog shows again, then replaces it
    // with a name the list lacks.
    dialogs().steps << [&](QDialog &dialog) {
        auto &names = static_cast<NameDialog &>(dialog);
        shownAgain = names.nameEdit->text();
        names.nameEdit->selectAll();
        QTest::keyClicks(names.nameEdit, "Q12H");
        QTest::mouseClick(names.saveButton, Qt::LeftButton);
        return dialog.result();
    };
    clickAddCell(frequency ? DrugsTab::AddFrequency : DrugsTab::AddRoute);
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), QStringList{refusal});
    // The route dialog shows the name upper-cased; a frequency is shown as typed, blanks included.
    QCOMPARE(shownAgain, frequency ? typed : typed.toUpper());
    // Only the second, accepted name is written.
    QCOMPARE(rows(table), before + 1);
    QCOMPARE(m_fixture->db.scalar(QString("SELECT NAME FROM %1 ORDER BY ID DESC").arg(table)).toString(), "Q12H");
    QCOMPARE(dm().tb_Drugs[frequency ? u"FREQ" : u"ROUTE"].asString(), "Q12H");
}

void TestCatalogue::refusedNameWriteChangesNothing()
{
    TestDb &db = m_fixture->db;
    db.refuseWrites("INV_FREQUENCY");
    const auto nameStep = [](QDialog &dialog) {
        auto &names = static_cast<NameDialog &>(dialog);
        names.nameEdit->setText("Q8H");
        QTest::mouseClick(names.saveButton, Qt::LeftButton);
        return dialog.result();
    };
    dialogs().steps << nameStep;
    clickAddCell(DrugsTab::AddFrequency);
    // One message, carrying the database's refusal, and no row is added: still the two frequencies
    // from init.
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    QVERIFY(m_fixture->messages.shown[0].text.contains(TestDb::refusalText("INV_FREQUENCY")));
    QCOMPARE(rows("INV_FREQUENCY"), 2);
    QCOMPARE(dm().tb_Drugs[u"FREQ"].asString(), "BID");

    db.allowWrites("INV_FREQUENCY");
    // Same step again once writes are allowed: the third frequency is written and the line takes
    // it.
    dialogs().steps << nameStep;
    clickAddCell(DrugsTab::AddFrequency);
    QCOMPARE(rows("INV_FREQUENCY"), 3);
    QCOMPARE(dm().tb_Drugs[u"FREQ"].asString(), "Q8H");
}

// An item sold twice and returned once: the sales, then the return in red and negative; the
// totals are what stayed charged.
void TestCatalogue::chargesOfAnItem()
{
    TestDb &db = m_fixture->db;
    const qint64 admission = m_fixture->admission;
    // A stock item tagged with CEFUR0003, the drug of init's line.
    const PharmacyBuilder::Item item = m_pharmacy->item("CEFUR0003", "CEFUROXIME 750MG VIAL (ZINACEF)");
    m_pharmacy->sell(admission, item, 2, 150);
    m_pharmacy->sell(admission, item, 3, 150);
    const qint64 otherAdmission = m_fixture->addAdmission(QVariant());
    // Seven units sold to another admission must not appear in this line's charges.
    m_pharmacy->sell(otherAdmission, item, 7, 150);
    // The return is written directly rather than with giveBack, because giveBack writes a zero
    // price and this return needs a price of 150.
    const qint64 back = db.insert("HIS_SALESRETURN", {{"REFID", admission}, {"CANCELLED", "N"},
                                                      {"RETURNDATE", QDateTime(QDate(2021, 3, 6), QTime(8, 0))}});
    db.insert("HIS_SALESRETURNDETAIL", {{"HEADERID", back}, {"ITEMINVID", item.inventory}, {"QTY", 1}, {"PRICE", 150.0},
                                        {"AMOUNT", 150.0}, {"SOAID", 4}});
    // Links init's line, the only one, to the item's INV_DESCRIPTION ID, then reloads so the grid
    // sees the link.
    db.exec("UPDATE HIS_PHICDRUGS SET INVID = ?", {item.id});
    m_catalogue->record.load(admission);

    QStringList shownRows;
    QString title, label;
    QList<QVariant> refCells;
    QStringList footer;
    dialogs().steps << [&](QDialog &dialog) {
        auto &charges = static_cast<MedicineChargesDialog &>(dialog);
        title = charges.windowTitle();
        label = charges.genericLabel->text();
        QAbstractItemModel *model = charges.chargesTable->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            // Date through Amount are adjacent columns of the charges grid, read left to right.
            for (int column = MedicineChargesDialog::Date; column <= MedicineChargesDialog::Amount; ++column)
                cells << model->index(row, column).data().toString();
            shownRows << cells.join(" | ");
            // Background of the RefNo cell: none for a sale, red for a return.
            refCells << model->index(row, MedicineChargesDialog::RefNo).data(Qt::BackgroundRole);
        }
        footer << charges.grid->footer()->textAt(MedicineChargesDialog::Quantity) << charges.grid->footer()->textAt(MedicineChargesDialog::Amount);
        // Leaves by Escape, which needs no button.
        return leave(dialog, ClosePath::Escape, nullptr);
    };
    QTableView *view = m_catalogue->tab.drugsTable;
    // A double-click on the line's Generic cell opens its charges.
    emit view->doubleClicked(view->model()->index(0, DrugsTab::Generic));

    QCOMPARE(title, "Medicine Charges");
    // The label shows the line's generic name, not the item's pharmacy name.
    QCOMPARE(label, "CEFUROXIME");
    // Sales show the detail's "SALE" description; the return shows the item's name with negative
    // quantity and amount.
    QCOMPARE(shownRows, QStringList({"03/05/2021 09:30 AM | SALE | 2 | 150.00 | 300.00",
                                     "03/05/2021 09:30 AM | SALE | 3 | 150.00 | 450.00",
                                     "03/06/2021 08:00 AM | CEFUROXIME 750MG VIAL (ZINACEF) | -1 | 150.00 | -150.00"}));
    QCOMPARE(refCells[0], QVariant());
    QCOMPARE(refCells[1], QVariant());
    QCOMPARE(refCells[2].value<QBrush>().color(), QColor(Qt::red));
    // Totals are what stayed charged: 2 + 3 − 1 = 4 units, and 300 + 450 − 150 = 600.00, with the
    // other admission's seven left out.
    QCOMPARE(footer, QStringList({"4", "600.00"}));
}

// Neither row has a sale: one has only a return linked to the line, the other no link at all.
void TestCatalogue::noChargesNoWindow_data()
{
    QTest::addColumn<bool>("sold");
    QTest::addColumn<bool>("returned");
    QTest::newRow("returns only") << false << true;
    QTest::newRow("a line added by hand") << false << false;
}

void TestCatalogue::noChargesNoWindow()
{
    QFETCH(bool, sold);
    QFETCH(bool, returned);
    const PharmacyBuilder::Item item = m_pharmacy->item("CEFUR0003", "CEFUROXIME");
    if (sold)
        m_pharmacy->sell(m_fixture->admission, item, 2, 150);
    if (returned) {
        m_pharmacy->giveBack(m_fixture->admission, item, 1);
        m_fixture->db.exec("UPDATE HIS_PHICDRUGS SET INVID = ?", {item.id});
        m_catalogue->record.load(m_fixture->admission);
    }
    QTableView *view = m_catalogue->tab.drugsTable;
    emit view->doubleClicked(view->model()->index(0, DrugsTab::Generic));
    // No charges means no window and no message.
    QVERIFY(dialogs().opened.isEmpty());
    QVERIFY(m_fixture->messages.shown.isEmpty());
}

// A posted record changes through none of these dialogs; its charges may still be looked at.
void TestCatalogue::postedRecordOpensNoCatalogue()
{
    // Marks the summary posted, as posting does.
    m_fixture->post();
    m_catalogue->tab.refreshControls();
    QVERIFY(!m_catalogue->tab.addMedicineButton->isEnabled());
    QTest::mouseClick(m_catalogue->tab.addMedicineButton, Qt::LeftButton);
    clickAddCell(DrugsTab::AddFrequency);
    clickAddCell(DrugsTab::AddRoute);
    QVERIFY(dialogs().opened.isEmpty());
    // Nothing was added: two frequencies, two routes and init's line make 5.
    QCOMPARE(rows("INV_FREQUENCY") + rows("INV_ROUTE") + rows("HIS_PHICDRUGS"), 5);
}

// QTEST_MAIN creates the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
