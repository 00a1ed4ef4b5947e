/*
 * Tests the main window's inpatient list. The areas covered are: which admissions a search finds
 * for the chosen date range, status and filter; how rows are coloured and counted by posting
 * state; the fields the list computes; the auto-refresh timer and date boxes; how View Patient
 * opens an admission in the summary window; and the readability of the palette. Each test gets a
 * fresh fixture in init, seeds HIS_HOSPITALRECORD rows through admit and often CF4 rows, then
 * starts the application, whose first search lists the patients still admitted. searchFor sets the
 * filter, the admitted or discharged choice and the text, then clicks Search. listedNames reads
 * last names from brw_IpdList in list order.
 */
#include "AppFixture.h"
#include "InpatientGrid.h"
#include "ReadablePalette.h"
#include "SpanBar.h"
#include "SummaryWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

// Taken once when the test program starts, so every test works out its dates from the same moment.
const QDateTime now = QDateTime::currentDateTime();
const QDate today = now.date();

} // namespace

class TestList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void admittedAndDischargedWithinTheRange();
    void hospitalRecordNumberMatchesAsText();
    void postingStateColoursAndCounts();
    void searchTextIsBound_data();
    void searchTextIsBound();
    void calculatedFields();
    void dispositionColumnOnlyForDischarged();
    void reselectsTheLastOpenedAdmission();
    void rangeIsWhatTheDateBoxesShow();
    void autoRefreshComesTwentySecondsLater();
    void noListWithoutSignedInUser();
    void databaseErrorDuringSearch();
    void viewPatientPositionsTheAdmission();
    void rowsKeepTheirStateAfterViewPatient();
    void searchReadsOnlyWhatTheListNeeds();
    void viewPatientOnAnAdmissionGoneSinceTheList();
    void rowsGrowAsTheyComeIntoView();
    void sortArrowAndFilterSign();
    void enterOpensThePatient();
    void textsKeepTheirContrast();

private:
    // Defaults to a patient admitted three days before now and not cancelled; keys in values
    // replace or add to those defaults. Returns the new admission's id.
    qint64 admit(const QVariantMap &values);
    // A fixed window size keeps header positions and row heights the same from run to run. The
    // wait makes sure the window is active before clicks and key presses go to it.
    void showMain();
    // Clicks the middle of a header section in viewport coordinates. For example, a section
    // starting at x 200 and 100 wide is clicked at x 250, halfway down the header.
    void clickHeader(int section);
    QStringList listedNames();
    // statusGroup's button 1 lists discharged patients and button 0 admitted ones. filterItem is
    // an index into filterBox, where 2 matches the hospital record number.
    void searchFor(const QString &text, int filterItem = 0, bool discharged = false);

    std::unique_ptr<AppFixture> m_fixture;
};

void TestList::init()
{
    m_fixture = std::make_unique<AppFixture>();
}

void TestList::cleanup()
{
    m_fixture.reset();
}

qint64 TestList::admit(const QVariantMap &values)
{
    QVariantMap row = {{"LASTNAME", "SANTOS"}, {"FIRSTNAME", "MARIA"}, {"MIDDLENAME", "REYES"}, {"CANCELLED", "N"},
                       {"DATETIMEADMITTED", now.addDays(-3)}};
    row.insert(values);
    return m_fixture->db.insert("HIS_HOSPITALRECORD", row);
}

void TestList::showMain()
{
    MainWindow &main = m_fixture->main();
    main.resize(1280, 720);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
}

void TestList::clickHeader(int section)
{
    QHeaderView *header = m_fixture->main().inpatientTable->horizontalHeader();
    const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

QStringList TestList::listedNames()
{
    QStringList names;
    Dataset &list = m_fixture->dm().brw_IpdList;
    for (int row = 0; row < list.recordCount(); ++row)
        names << Values::asString(list.valueAt(row, list.fieldIndex(u"LASTNAME")));
    return names;
}

void TestList::searchFor(const QString &text, int filterItem, bool discharged)
{
    MainWindow &main = m_fixture->main();
    main.filterBox->setCurrentIndex(filterItem);
    main.statusGroup->button(discharged ? 1 : 0)->setChecked(true);
    main.searchEdit->setText(text);
    QTest::mouseClick(main.searchButton, Qt::LeftButton);
}

void TestList::admittedAndDischargedWithinTheRange()
{
    const QDate end = QDate(today.year(), today.month(), today.daysInMonth());
    admit({{"LASTNAME", "IN WARD"}});
    admit({{"LASTNAME", "BEFORE RANGE"}, {"DATETIMEADMITTED", now.addDays(-200)}});
    admit({{"LASTNAME", "CANCELLED"}, {"CANCELLED", "Y"}});
    admit({{"LASTNAME", "WENT HOME"}, {"DATETIMEADMITTED", now.addDays(-300)}, {"DATETIMEDISCHARGED", now.addDays(-1)}});
    admit({{"LASTNAME", "LAST MINUTE"}, {"DATETIMEDISCHARGED", QDateTime(end, QTime(23, 59, 30))}});
    admit({{"LASTNAME", "MINUTE BEFORE"}, {"DATETIMEDISCHARGED", QDateTime(end, QTime(23, 58, 59))}});
    m_fixture->start();

    QCOMPARE(listedNames(), QStringList{"IN WARD"}); // the first search of the start-up: admitted
    searchFor("", 0, true);
    QCOMPARE(listedNames(), QStringList({"MINUTE BEFORE", "WENT HOME"})); // newest admission first
    // The footer counts the listed rows: the two discharged patients.
    QCOMPARE(m_fixture->main().grid->footer()->textAt(InpatientGrid::HospRecNo), "No of Pat(s): 2");
}

void TestList::hospitalRecordNumberMatchesAsText()
{
    for (int id : {12, 112, 500, 1203})
        admit({{"ID", id}, {"LASTNAME", QString("PATIENT %1").arg(id)}});
    m_fixture->start();
    searchFor("12", 2);
    QCOMPARE(listedNames(), QStringList({"PATIENT 1203", "PATIENT 112", "PATIENT 12"}));
    searchFor("ABC", 2);
    QVERIFY(listedNames().isEmpty());
    QVERIFY(m_fixture->messages.shown.isEmpty());
}

void TestList::postingStateColoursAndCounts()
{
    const qint64 posted = admit({{"LASTNAME", "POSTED"}});
    const qint64 draft = admit({{"LASTNAME", "DRAFT"}});
    const qint64 nullDraft = admit({{"LASTNAME", "NULL DRAFT"}});
    admit({{"LASTNAME", "EMPTY"}});
    m_fixture->db.insert("HIS_PHICCF4", {{"HOSPITALRECORDID", posted}, {"CF4POSTED", "Y"}});
    m_fixture->db.insert("HIS_PHICCF4", {{"HOSPITALRECORDID", draft}, {"CF4POSTED", "N"}});
    m_fixture->db.insert("HIS_PHICCF4", {{"HOSPITALRECORDID", draft}, {"CF4POSTED", "Y"}}); // a later row does not count
    m_fixture->db.insert("HIS_PHICCF4", {{"HOSPITALRECORDID", nullDraft}});
    m_fixture->start();

    MainWindow &main = m_fixture->main();
    QCOMPARE(main.emptyLegend->text(), "Empty (1)");
    QCOMPARE(main.draftLegend->text(), "Draft (2)");
    QCOMPARE(main.postedLegend->text(), "Posted (1)");

    QAbstractItemModel *model = main.inpatientTable->model();
    QHash<QString, std::pair<QVariant, QVariant>> looks; // name → background, icon
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = model->index(row, InpatientGrid::PatientName).data().toString();
        // The name cell reads "LAST, FIRST MIDDLE", so the part before the first comma is the last
        // name.
        looks.insert(name.section(',', 0, 0), {model->index(row, InpatientGrid::PatientName).data(Qt::BackgroundRole),
                                                model->index(row, InpatientGrid::Posted).data(Qt::DecorationRole)});
        QVERIFY(model->index(row, InpatientGrid::Posted).data().toString().isEmpty()); // an icon, no text
    }
    QCOMPARE(looks["POSTED"].first.value<QBrush>().color(), InpatientGrid::postedColour());
    QCOMPARE(looks["DRAFT"].first.value<QBrush>().color(), InpatientGrid::draftColour());
    QCOMPARE(looks["NULL DRAFT"].first.value<QBrush>().color(), InpatientGrid::draftColour());
    QVERIFY(!looks["EMPTY"].first.isValid());
    // QIcon has no equality, so icons are compared as 16x16 images.
    const auto image = [](const QVariant &icon) { return icon.value<QIcon>().pixmap(16, 16).toImage(); };
    QVERIFY(image(looks["POSTED"].second) != image(looks["DRAFT"].second));
    QCOMPARE(image(looks["EMPTY"].second), image(looks["DRAFT"].second));
}

void TestList::searchTextIsBound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("apostrophe finds the patient") << "D'ANGELO" << QStringList{"D'ANGELO"};
    QTest::newRow("quote cannot widen the filter") << "X' OR 'A'='A" << QStringList{};
    QTest::newRow("percent is LIKE's wildcard") << "DE%CRUZ" << QStringList{"DELA CRUZ"};
    QTest::newRow("underscore is LIKE's wildcard") << "SANT_S" << QStringList{"SANTOS"};
    QTest::newRow("300 characters") << QString(300, 'Z') << QStringList{};
}

void TestList::searchTextIsBound()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    for (const char *name : {"SANTOS", "DELA CRUZ", "D'ANGELO"})
        admit({{"LASTNAME", name}});
    m_fixture->start();
    searchFor(text);
    QCOMPARE(listedNames(), found);
    QVERIFY(m_fixture->messages.shown.isEmpty());
    // The record count stays at three, so the search changed no rows.
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_HOSPITALRECORD").toInt(), 3);
}

void TestList::calculatedFields()
{
    const QDateTime admitted(today.addDays(-2), QTime(8, 5));
    const QDateTime discharged(today.addDays(-1), QTime(16, 40));
    admit({{"LASTNAME", "DELA CRUZ"}, {"FIRSTNAME", "JUAN"}, {"MIDDLENAME", "PONCE"}, {"NOSTREET", "12 Mabini St."},
           {"CITY", "Tagum City"}, {"ZIPCODE", "8100"}, {"DISPOSITIONID", 2}, {"TRANSREASON", "For CT scan"},
           {"DATETIMEADMITTED", admitted}, {"DATETIMEDISCHARGED", discharged}});
    admit({{"LASTNAME", "BAUTISTA"}, {"FIRSTNAME", "ANA"}, {"MIDDLENAME", QVariant()}, {"DISPOSITIONID", 12},
           {"TRANSREASON", "  "}, {"DATETIMEADMITTED", admitted}});
    m_fixture->start();
    searchFor("", 0, false);
    // The discharged patient appears only in the discharged search, and the one still admitted
    // appears only in the search at the end of this test.
    searchFor("", 0, true);
    Dataset &list = m_fixture->dm().brw_IpdList;
    QVERIFY(list.locate(u"LASTNAME", "DELA CRUZ"));
    QCOMPARE(list["PATNAME"].asString(), "DELA CRUZ, JUAN PONCE");
    QCOMPARE(list["ADRESS"].asString(), "12 Mabini St., , Tagum City, , 8100");
    QCOMPARE(list["DISPOSITION"].asString(), "TRANSFFERED");
    QCOMPARE(list["TRANSYES"].asString(), "P");
    QVERIFY(list["TRANSNO"].isNull());
    QCOMPARE(list["ADMITTED"].asString(), admitted.toString("MM/dd/yyyy"));
    QCOMPARE(list["DATE"].asString(), discharged.toString("MM/dd/yyyy"));
    QCOMPARE(list["MEDABSDISCHARGE"].asString(), discharged.toString("MM/dd/yyyy"));
    QCOMPARE(list["CF4POSTED"].asString(), "E");

    searchFor("", 0, false);
    QVERIFY(list.locate(u"LASTNAME", "BAUTISTA"));
    // A NULL middle name still leaves the separating space after the first name.
    QCOMPARE(list["PATNAME"].asString(), "BAUTISTA, ANA ");
    QCOMPARE(list["ADRESS"].asString(), ", , , , ");
    QCOMPARE(list["DISPOSITION"].asString(), ""); // no text for an unknown code
    QCOMPARE(list["TRANSNO"].asString(), "P");
    QCOMPARE(list["MEDABSDISCHARGE"].asString(), "STILL ADMITTED");
    QCOMPARE(list["DATE"].asString(), "");
}

void TestList::dispositionColumnOnlyForDischarged()
{
    m_fixture->start();
    QTableView *grid = m_fixture->main().inpatientTable;
    QVERIFY(grid->isColumnHidden(InpatientGrid::Disposition));
    searchFor("", 0, true);
    QVERIFY(!grid->isColumnHidden(InpatientGrid::Disposition));
    searchFor("", 0, false);
    QVERIFY(grid->isColumnHidden(InpatientGrid::Disposition));
}

void TestList::reselectsTheLastOpenedAdmission()
{
    admit({{"LASTNAME", "FIRST"}});
    const qint64 second = admit({{"LASTNAME", "SECOND"}});
    admit({{"LASTNAME", "THIRD"}});
    m_fixture->start();
    MainWindow &main = m_fixture->main();
    main.hospid = qint32(second);
    searchFor("");
    QCOMPARE(m_fixture->dm().brw_IpdList["LASTNAME"].asString(), "SECOND");
    QCOMPARE(main.inpatientTable->currentIndex().row(), 1);
}

void TestList::rangeIsWhatTheDateBoxesShow()
{
    admit({{"LASTNAME", "THIS MONTH"}, {"DATETIMEADMITTED", QDateTime(QDate(today.year(), today.month(), 1), QTime(8, 0))}});
    admit({{"LASTNAME", "YEAR AGO"}, {"DATETIMEADMITTED", QDateTime(today.addYears(-1), QTime(8, 0))}});
    m_fixture->start();
    MainWindow &main = m_fixture->main();
    showMain();
    QCOMPARE(listedNames(), QStringList{"THIS MONTH"});

    // Typed after a click into the month: the start a year and a month back.
    const QDate typed = today.addYears(-1).addMonths(-1);
    auto *text = main.fromDateBox->findChild<QLineEdit *>();
    // Clicking 4 pixels in puts the cursor in the month section, so the eight typed digits fill
    // month, day and year in that order.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
    QTest::keyClicks(main.fromDateBox, typed.toString("MMddyyyy"));
    QCOMPARE(main.fromDateBox->date(), typed);
    searchFor("");
    QCOMPARE(main.fromDateBox->date(), typed); // the search keeps what the box shows
    QCOMPARE(listedNames(), QStringList({"YEAR AGO", "THIS MONTH"})); // newest admission record first

    // Stepped with the arrow keys: the end a year earlier leaves out this month.
    main.toDateBox->setFocus();
    main.toDateBox->setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(main.toDateBox, Qt::Key_Down);
    QCOMPARE(main.toDateBox->date().year(), today.year() - 1);
    searchFor("");
    QCOMPARE(listedNames(), QStringList{"YEAR AGO"});
    // d2, the end of the range, is the last millisecond of the day shown in the to box.
    QCOMPARE(main.d2, QDateTime(main.toDateBox->date(), QTime(23, 59, 59, 999)));

    // Picked from the calendar.
    main.fromDateBox->calendarWidget()->setSelectedDate(today.addYears(-1).addDays(1));
    searchFor("");
    QVERIFY(listedNames().isEmpty());
    // d1 is the start of the from day. That day falls after "YEAR AGO", and the to date of a year
    // earlier falls before "THIS MONTH", so the list is empty.
    QCOMPARE(main.d1, today.addYears(-1).addDays(1).startOfDay());
}

void TestList::autoRefreshComesTwentySecondsLater()
{
    admit({{"LASTNAME", "EARLY"}});
    m_fixture->start();
    MainWindow &main = m_fixture->main();
    admit({{"LASTNAME", "LATE"}});
    main.autoRefreshBox->setChecked(true);
    QVERIFY(main.refreshTimer->isActive());
    QCOMPARE(main.refreshTimer->interval(), 20000);
    QCOMPARE(listedNames(), QStringList{"EARLY"}); // not at once
    main.refreshTimer->setInterval(10);              // the test does not wait the 20 seconds
    QTRY_COMPARE(listedNames(), QStringList({"LATE", "EARLY"}));
    main.autoRefreshBox->setChecked(false);
    QVERIFY(!main.refreshTimer->isActive());
}

void TestList::noListWithoutSignedInUser()
{
    admit({});
    m_fixture->app = std::make_unique<ZudApp>();
    m_fixture->dm().db_1.open(m_fixture->db.settings());
    m_fixture->main().search(QString());
    QVERIFY(!m_fixture->dm().brw_IpdList.isActive());
    QCOMPARE(m_fixture->main().emptyLegend->text(), "Empty (0)");
    QCOMPARE(m_fixture->main().postedLegend->text(), "Posted (0)");
}

void TestList::databaseErrorDuringSearch()
{
    admit({{"LASTNAME", "STILL LISTED"}});
    m_fixture->start();
    // Every statement runs under the busy cursor, which is gone before any message shows.
    QList<bool> busy;
    m_fixture->dm().db_1.setTrace([&busy](const QString &, const QSqlQuery &) {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        busy << (cursor && cursor->shape() == Qt::WaitCursor);
    });
    m_fixture->db.exec("ALTER TABLE HIS_PHICCF4 RENAME TO HIS_PHICCF4_MOVED");
    searchFor("");
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    QCOMPARE(m_fixture->messages.shown[0].kind, MessageService::Kind::Error);
    const QString text = m_fixture->messages.shown[0].text;
    QVERIFY2(text.startsWith(m_fixture->db.failureStart(DbError::Action::Read)), qPrintable(text));
    // SQLite and the other engine word a missing table differently, so the expected phrase depends
    // on TestDb::engine().
    QCOMPARE(text.count(TestDb::engine() == SqlEngine::SQLite ? "no such table" : "does not exist"), 1);
    QCOMPARE(busy, QList<bool>{true});
    QVERIFY(!QGuiApplication::overrideCursor());

    m_fixture->db.exec("ALTER TABLE HIS_PHICCF4_MOVED RENAME TO HIS_PHICCF4");
    searchFor("");
    QCOMPARE(listedNames(), QStringList{"STILL LISTED"});
    QCOMPARE(busy, QList<bool>({true, true, true}));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestList::viewPatientPositionsTheAdmission()
{
    const qint64 id = admit({{"LASTNAME", "OPENED"}, {"SEX", "FEMALE"}, {"CHIEFCOMPLAINT", "FEVER"}});
    m_fixture->db.insert("HIS_ROOMLIST", {{"ID", 1}, {"NAME", "WARD 3"}});
    // The room record links the admission to the room list entry whose NAME shows as qry_RoomRec's
    // ROOM.
    m_fixture->db.insert("HIS_ROOMRECORD", {{"HOSPITALRECORDID", id}, {"ROOMLISTID", 1}});
    m_fixture->start();
    MainWindow &main = m_fixture->main();
    main.autoRefreshBox->setChecked(true);
    const QModelIndex cell = main.inpatientTable->model()->index(0, InpatientGrid::PatientName);
    emit main.inpatientTable->doubleClicked(cell);

    Tdm_1 &dm = m_fixture->dm();
    QCOMPARE(main.hospid, id);
    QVERIFY(!main.refreshTimer->isActive());
    QCOMPARE(dm.brw_Patient["ID"].asLargeInt(), id);
    QCOMPARE(dm.qry_RoomRec["ROOM"].asString(), "WARD 3");
    QCOMPARE(dm.qry_HospRec.state(), AbstractDataset::State::Edit);
    QCOMPARE(dm.qry_HospRec["CHIEFCOMPLAINT"].asString(), "FEVER");
    QCOMPARE(dm.brw_ZUD.recordCount(), 1); // the one physician user
    // The summary window opened on it, and the new summary is already written.
    QVERIFY(m_fixture->app->summaryWindow->isVisible());
    QCOMPARE(m_fixture->app->summaryWindow->refid, id);
    QCOMPARE(dm.qry_RFA.state(), AbstractDataset::State::Edit);
    QCOMPARE(m_fixture->db.scalar("SELECT OBAPPLICABLE FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?", {id}).toString(), "Y");
    QVERIFY(m_fixture->messages.shown.isEmpty());
}

void TestList::rowsKeepTheirStateAfterViewPatient()
{
    // Rows not yet shown compute their look when first painted, after View Patient has narrowed
    // the summaries to the opened admission.
    QList<qint64> postedIds;
    for (int i = 0; i < 5; ++i) {
        postedIds << admit({{"LASTNAME", QString("POSTED %1").arg(i)}});
        m_fixture->db.insert("HIS_PHICCF4", {{"HOSPITALRECORDID", postedIds.last()}, {"CF4POSTED", "Y"}});
    }
    const qint64 draft = admit({{"LASTNAME", "DRAFT"}});
    m_fixture->db.insert("HIS_PHICCF4", {{"HOSPITALRECORDID", draft}, {"CF4POSTED", "N"}});
    const qint64 opened = admit({{"LASTNAME", "OPENED"}});
    m_fixture->start();
    Tdm_1 &dm = m_fixture->dm();
    // Making "OPENED" the list's current record is what viewPatient opens.
    QVERIFY(dm.brw_IpdList.locate(u"ID", opened));
    m_fixture->main().viewPatient();
    QVERIFY(m_fixture->app->summaryWindow->isVisible());
    QCOMPARE(dm.brw_RFA.recordCount(), 0); // narrowed to the opened admission, which had no summary yet

    QAbstractItemModel *model = m_fixture->main().inpatientTable->model();
    QHash<QString, QString> states;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The Posted column's EditRole gives the state letter: "Y" posted, "N" draft, "E" no
        // summary.
        states.insert(model->index(row, InpatientGrid::PatientName).data().toString().section(',', 0, 0),
                      model->index(row, InpatientGrid::Posted).data(Qt::EditRole).toString());
    }
    for (int i = 0; i < 5; ++i)
        QCOMPARE(states.value(QString("POSTED %1").arg(i)), "Y");
    QCOMPARE(states.value("DRAFT"), "N");
    QCOMPARE(states.value("OPENED"), "E"); // as the search found it
    m_fixture->app->summaryWindow->close();
}

void TestList::searchReadsOnlyWhatTheListNeeds()
{
    const qint64 id = admit({{"LASTNAME", "WITH SUMMARY"}});
    m_fixture->db.insert("HIS_PHICCF4", {{"HOSPITALRECORDID", id}, {"CF4POSTED", "N"}, {"HISTORYOFPRESENTILLNESS", "FEVER"}});
    m_fixture->start();
    Tdm_1 &dm = m_fixture->dm();
    QStringList sent;
    dm.db_1.setTrace([&sent](const QString &sql, const QSqlQuery &) { sent << sql; });
    searchFor("");
    // value(0) gives "" when no statement matches, so the check fails and prints an empty text.
    const QString summaries = sent.filter("FROM HIS_PHICCF4 CF4").value(0);
    QVERIFY2(summaries.startsWith("SELECT CF4.ID, CF4.HOSPITALRECORDID, CF4.CF4POSTED\nFROM HIS_PHICCF4 CF4"), qPrintable(summaries));
    QCOMPARE(dm.brw_RFA["HOSPITALRECORDID"].asLargeInt(), id);
    QVERIFY(dm.brw_RFA["HISTORYOFPRESENTILLNESS"].isNull()); // not fetched
    QCOMPARE(m_fixture->main().draftLegend->text(), "Draft (1)");

    // View Patient reads the whole summary again.
    m_fixture->main().viewPatient();
    QCOMPARE(sent.filter(QRegularExpression("^SELECT CF4\\.\\*\\nFROM HIS_PHICCF4 CF4\\n")).size(), 1);
    QCOMPARE(dm.brw_RFA["HISTORYOFPRESENTILLNESS"].asString(), "FEVER");
    QCOMPARE(dm.qry_RFA["HISTORYOFPRESENTILLNESS"].asString(), "FEVER");
    m_fixture->app->summaryWindow->close();
}

void TestList::viewPatientOnAnAdmissionGoneSinceTheList()
{
    const qint64 gone = admit({{"LASTNAME", "GONE"}});
    admit({{"LASTNAME", "STAYS"}});
    m_fixture->start();
    m_fixture->db.exec("UPDATE HIS_HOSPITALRECORD SET CANCELLED = 'Y' WHERE ID = ?", {gone});
    Tdm_1 &dm = m_fixture->dm();
    QVERIFY(dm.brw_IpdList.locate(u"ID", gone));
    // locate has made the cancelled admission current, so the grid's current index is its cell.
    const QModelIndex cell = m_fixture->main().inpatientTable->currentIndex();
    emit m_fixture->main().inpatientTable->doubleClicked(cell);

    QCOMPARE(m_fixture->messages.texts(MessageService::Kind::Information),
             QStringList{"This admission is no longer available: it was cancelled or removed after the list was loaded. "
                         "The list is refreshed."});
    QVERIFY(!m_fixture->app->summaryWindow->isVisible());
    QVERIFY(!dm.qry_HospRec.isEditing());
    QCOMPARE(listedNames(), QStringList{"STAYS"});
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_HOSPITALRECORD").toInt(), 2);
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 0);
}

void TestList::rowsGrowAsTheyComeIntoView()
{
    const QString diagnosis = "COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK, WITH ACUTE EXACERBATION OF BRONCHIAL ASTHMA "
                              "AND HYPERTENSIVE CARDIOVASCULAR DISEASE, TO CONSIDER PULMONARY TUBERCULOSIS";
    // The 300 inserts are committed together in one transaction.
    m_fixture->db.db().transaction();
    for (int i = 0; i < 300; ++i)
        admit({{"LASTNAME", QString("PATIENT %1").arg(i)}, {"ADMITINGDIAGNOSIS", diagnosis}});
    m_fixture->db.db().commit();
    admit({{"LASTNAME", "SHORT"}, {"ADMITINGDIAGNOSIS", "FEVER"}}); // the newest: listed first
    m_fixture->start();
    showMain();
    QTableView *grid = m_fixture->main().inpatientTable;
    const int unmeasured = grid->verticalHeader()->defaultSectionSize();
    QTRY_VERIFY(grid->rowHeight(1) > 2 * grid->rowHeight(0)); // the long diagnosis wraps and its row grows
    QCOMPARE(grid->rowHeight(150), unmeasured);              // far out of view: not measured yet
    grid->scrollTo(grid->model()->index(150, 0), QAbstractItemView::PositionAtTop);
    QTRY_COMPARE(grid->rowHeight(150), grid->rowHeight(1));
    // The end of the list scrolls into view whole.
    grid->scrollToBottom();
    QTRY_VERIFY(grid->rowViewportPosition(300) + grid->rowHeight(300) <= grid->viewport()->height());
    QCOMPARE(grid->rowHeight(300), grid->rowHeight(1));
    QCOMPARE(grid->model()->index(1, InpatientGrid::Diagnosis).data(Qt::ToolTipRole).toString(), diagnosis);
    QCOMPARE(grid->model()->index(0, InpatientGrid::PatientName).data(Qt::ToolTipRole).toString(), "SHORT, MARIA REYES");
}

void TestList::sortArrowAndFilterSign()
{
    for (const char *name : {"POSTED ONE", "EMPTY ONE", "POSTED TWO", "EMPTY TWO", "EMPTY THREE"}) {
        const qint64 id = admit({{"LASTNAME", name}});
        if (QByteArray(name).startsWith("POSTED"))
            m_fixture->db.insert("HIS_PHICCF4", {{"HOSPITALRECORDID", id}, {"CF4POSTED", "Y"}});
    }
    m_fixture->start();
    showMain();
    MainWindow &main = m_fixture->main();
    QHeaderView *header = main.inpatientTable->horizontalHeader();
    QAbstractItemModel *model = main.inpatientTable->model();
    const auto shownNames = [model] {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, InpatientGrid::PatientName).data().toString().section(',', 0, 0);
        return names;
    };
    clickHeader(InpatientGrid::Posted); // not posted first
    const QStringList byPosting = {"EMPTY THREE", "EMPTY TWO", "EMPTY ONE", "POSTED TWO", "POSTED ONE"};
    QCOMPARE(shownNames(), byPosting);
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), int(InpatientGrid::Posted));
    clickHeader(InpatientGrid::PatientName); // does not sort, and the arrow stays where the sorting is
    QCOMPARE(shownNames(), byPosting);
    QCOMPARE(header->sortIndicatorSection(), int(InpatientGrid::Posted));

    // An active filter shows on its header and in the count, and stays through a new search.
    main.grid->setPostedFilter("Y");
    // The second pass repeats the checks after the search that ends the first pass.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(shownNames(), QStringList({"POSTED TWO", "POSTED ONE"}));
        QCOMPARE(model->headerData(InpatientGrid::Posted, Qt::Horizontal).toString(), "POSTED\n(posted only)");
        QVERIFY(!model->headerData(InpatientGrid::Posted, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(main.grid->footer()->textAt(InpatientGrid::HospRecNo), "No of Pat(s): 2 of 5");
        searchFor("");
    }
    main.grid->setPostedFilter(QString());
    QCOMPARE(model->headerData(InpatientGrid::Posted, Qt::Horizontal).toString(), "POSTED");
    QVERIFY(model->headerData(InpatientGrid::Posted, Qt::Horizontal, Qt::DecorationRole).isNull());
    QCOMPARE(main.grid->footer()->textAt(InpatientGrid::HospRecNo), "No of Pat(s): 5");
}

void TestList::enterOpensThePatient()
{
    admit({{"LASTNAME", "FIRST"}});
    const qint64 second = admit({{"LASTNAME", "SECOND"}});
    m_fixture->start();
    showMain();
    QTableView *grid = m_fixture->main().inpatientTable;
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down); // from the newest to the one before
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(m_fixture->app->summaryWindow->isVisible());
    QCOMPARE(m_fixture->app->summaryWindow->refid, second - 1);
    m_fixture->app->summaryWindow->close();
}

// Contrast of text on its background as WCAG reckons it: (L1 + 0.05) / (L2 + 0.05).
static double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        // Each sRGB channel is linearised before weighting. For example, white on black gives
        // luminances 1 and 0 and a ratio of 1.05 / 0.05 = 21.
        const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Taking the maximum and minimum makes the ratio at least 1, whichever argument is the text.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void TestList::textsKeepTheirContrast()
{
    // QStyleFactory::create hands ownership of the style to the caller, and the unique_ptr deletes
    // it.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const QPalette palette = readablePalette(fusion->standardPalette());
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::Text, QPalette::Base},           {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button},   {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::PlaceholderText, QPalette::Base}, {QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto &[text, background] : pairs) {
            const double ratio = contrast(palette.color(group, text), palette.color(group, background));
            QVERIFY2(ratio >= 4.5, qPrintable(QString("group %1, roles %2 on %3: %4").arg(group).arg(text).arg(background).arg(ratio)));
        }
    }
    // The list's name cells: the palette's text on the posting state's colour.
    for (const QColor &state : {InpatientGrid::postedColour(), InpatientGrid::draftColour()})
        QVERIFY2(contrast(palette.color(QPalette::Text), state) >= 4.5, qPrintable(state.name()));
}

QTEST_MAIN(TestList)
#include "tst_list.moc"
