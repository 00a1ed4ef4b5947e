/*
 * Tests the referral form, the referral letter and the ICD diagnosis list of the clinical summary
 * window, with a new AppFixture for each test. init seeds the company row and an eleven-code ICD
 * catalogue that holds one cancelled code and codes carrying an apostrophe, a percent sign and an
 * underscore; admit adds a discharged patient with a CF4 row. Tests trigger the referral menu
 * actions, queue ScriptedDialogs steps such as pick before clicking Add, and check the dm()
 * datasets, the stored rows, the preview's PagePlan and PDFs written from that plan. print queues
 * keepPreview and clicks Print, so it returns the plan of whichever form the window is showing.
 */
#include "AppFixture.h"
#include "ClosePaths.h"
#include "DateBox.h"
#include "IcdListPanel.h"
#include "LongTexts.h"
#include "PdfPages.h"
#include "RefFormTab.h"
#include "RefLetterTab.h"
#include "ReportOutput.h"
#include "ReportPreview.h"
#include "SummaryWindow.h"
#include "ReportHolder.h"
#include "IcdSelectDialog.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>

#include <set>

// The referral form and letter of the clinical summary window, and the ICD diagnoses of the form:
// the catalogue search, adding and deleting diagnoses, the pre-fills, the saves and the printouts.
class TestReferral : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void catalogueSearch_data();
    void catalogueSearch();
    void selectionWindowShowsAndSearches();
    void diagnosesAddedRefusedAndDeleted();
    void selectionLeftWithoutOkAddsNothing_data();
    void selectionLeftWithoutOkAddsNothing();
    void refusedDiagnosisWriteRetriesOnce();
    void referralFormSavedReopenedAndUpdated();
    void choosingTheFormAgainKeepsItsDate();
    void newestReferralRowIsTheOneEdited();
    void refusedReferralSaveRetriesOnce();
    void unsavedReferralEditsAreAskedForOnClose();
    void prefillAloneIsNotTyping();
    void postedSummaryStillSavesTheReferral();
    void referralFormPrintsOnItsLines();
    void diagnosesPrintEachCodeBesideItsDescription_data();
    void diagnosesPrintEachCodeBesideItsDescription();
    void longReceivingAddressPrintsWhole_data();
    void longReceivingAddressPrintsWhole();
    void letterCopiesFromTheSummaryOnlyAfterYes();
    void letterPrintsWhatIsShown();

private:
    // Inserts the admission and its CF4 row, stores the id in m_id and returns it; posted sets
    // CF4POSTED to Y.
    qint64 admit(bool posted = false);
    void open(qint64 id);
    // Triggers the summary window's action with this object name, such as RefferalForm or
    // RefferalLetter.
    void choose(const char *action) { window().findChild<QAction *>(action)->trigger(); }
    SummaryWindow &window() { return *m_fixture->app->summaryWindow; }
    IcdSelectDialog &selection() { return *m_fixture->app->icdSelectDialog; }
    IcdListPanel &diagnoses() { return *window().refFormTab->icdList; }
    Tdm_1 &dm() { return m_fixture->dm(); }
    QVariant stored(const QString &sql, qint64 id) { return m_fixture->db.scalar(sql, {id}); }
    // The codes the selection window lists.
    std::set<QString> listedCodes();
    // A dialog step: types `filter` into the selection window, searches with F3 and takes the
    // first code found with OK.
    static ScriptedDialogs::Step pick(const QString &filter);
    // The plan is captured by reference and filled when the preview opens during the caller's
    // click; rejecting closes the preview without printing.
    ScriptedDialogs::Step keepPreview(PagePlan &plan)
    {
        return [&plan](QDialog &dialog) {
            plan = static_cast<ReportPreview &>(dialog).plan();
            return int(QDialog::Rejected);
        };
    }
    // Queues keepPreview, clicks Print and returns the plan that the preview held.
    PagePlan print();
    // Every item text of every sheet, in sheet order and then item order.
    static QStringList texts(const PagePlan &plan);

    std::unique_ptr<AppFixture> m_fixture;
    // Receives the PDFs written in the tests.
    QTemporaryDir m_dir;
    qint64 m_id = 0;
};

void TestReferral::init()
{
    m_fixture = std::make_unique<AppFixture>();
    TestDb &db = m_fixture->db;
    // The referring hospital's pre-fill reads these company columns: the address parts, the
    // accreditation number and the representative shown on the letter.
    db.exec("UPDATE SYS_COMPANYLIST SET NOSTREET = 'J.P. LAUREL AVE.', BARANGAY = 'BAJADA', PROVINCE = 'DAVAO DEL SUR', "
            "ZIPCODE = '8000', PHICACCREDITATIONNO = 'H11000123', PHIC_REPRESENTATIVE = 'DR. MARIA CLARA' WHERE ID = 1");
    // Ten active codes and one cancelled code, which no search may list. The codes test matching
    // at the start, the end and the inside of a code, a lower-case stored code, a description that
    // mentions a code, an apostrophe, and a literal percent sign and underscore.
    const std::tuple<const char *, const char *, const char *> catalogue[] = {
        {"A09", "DIARRHOEA AND GASTROENTERITIS OF PRESUMED INFECTIOUS ORIGIN", "N"},
        {"A090", "INFECTIOUS GASTROENTERITIS", "N"},
        {"B1A09", "CODE ENDING IN THE FILTER", "N"},
        {"ZA09Z", "CODE HOLDING THE FILTER", "N"},
        {"A09.9", "A CANCELLED CODE", "Y"},
        {"a15", "TUBERCULOSIS OF LUNG, NOT A09", "N"},
        {"J18.9", "PNEUMONIA, UNSPECIFIED", "N"},
        {"G20", "PARKINSON'S DISEASE", "N"},
        {"R50%", "FEVER ON 100% OF DAYS", "N"},
        {"A0_1", "A CODE WITH AN UNDERSCORE", "N"},
        {"A001", "CHOLERA DUE TO VIBRIO CHOLERAE", "N"},
    };
    for (const auto &[code, description, cancelled] : catalogue)
        db.insert("HIS_ICDCODE", {{"CODE", code}, {"DESCRIPTION", description}, {"CANCELLED", cancelled}});
}

void TestReferral::cleanup()
{
    m_fixture.reset();
}

qint64 TestReferral::admit(bool posted)
{
    TestDb &db = m_fixture->db;
    const QDateTime now = QDateTime::currentDateTime();
    m_id = db.insert("HIS_HOSPITALRECORD",
                     {{"LASTNAME", "DELA CRUZ"}, {"FIRSTNAME", "JUAN"}, {"MIDDLENAME", "SANTOS"}, {"ADMISSIONTYPE", "ER"},
                      {"CANCELLED", "N"}, {"DATETIMEADMITTED", now.addDays(-5)}, {"DATETIMEDISCHARGED", now.addDays(-1)},
                      {"DOB", QDateTime(QDate(1980, 6, 12), QTime(0, 0))}, {"AGEYY", 45}, {"SEX", "MALE"},
                      {"OCCUPATION", "FARMER"}, {"CITY", "TAGUM"}, {"PROVINCE", "DAVAO DEL NORTE"},
                      {"ATNDGPHYSNAME", "DR. JOSE RIZAL"}, {"PRINCIPALDIAGNOSIS", "COMMUNITY ACQUIRED PNEUMONIA"}});
    db.insert("HIS_PHICCF4", {{"HOSPITALRECORDID", double(m_id)}, {"CF4POSTED", posted ? "Y" : "N"},
                              {"HISTORYOFPRESENTILLNESS", "COUGH FOR A WEEK"}, {"CVSEN", "Y"}, {"CVSOTHERS", "NOT PRINTED"},
                              {"CHESTEN", "N"}, {"CHESTRALES", "Y"}, {"CHESTWHEEZING", "Y"}, {"CHESOTHERS", " AT BASES"},
                              {"SKINCLUBBING", "Y"}, {"SKINCOLD", "Y"}});
    return m_id;
}

void TestReferral::open(qint64 id)
{
    m_fixture->viewPatient(id);
    QVERIFY(window().isVisible());
}

std::set<QString> TestReferral::listedCodes()
{
    std::set<QString> codes;
    // brw_icdcode is the dataset the selection window lists; each of its rows gives one code.
    const Dataset &found = dm().brw_icdcode;
    for (int row = 0; row < found.recordCount(); ++row)
        codes.insert(Values::asString(found.valueAt(row, found.fieldIndex(u"CODE"))));
    return codes;
}

ScriptedDialogs::Step TestReferral::pick(const QString &filter)
{
    // filter is captured by value because the step runs later, when the window opens, after pick
    // has returned.
    return [filter](QDialog &dialog) {
        auto &window = static_cast<IcdSelectDialog &>(dialog);
        QTest::keyClicks(window.filterEdit, filter);
        QTest::keyClick(window.filterEdit, Qt::Key_F3);
        QTest::mouseClick(window.okButton, Qt::LeftButton);
        // Returns whatever result the OK click left on the dialog, so a refused or empty pick
        // still reports the dialog's real outcome.
        return dialog.result();
    };
}

PagePlan TestReferral::print()
{
    PagePlan plan;
    m_fixture->dialogs.steps << keepPreview(plan);
    QTest::mouseClick(window().printButton, Qt::LeftButton);
    return plan;
}

QStringList TestReferral::texts(const PagePlan &plan)
{
    QStringList all;
    for (const PlannedSheet &sheet : plan.sheets) {
        for (const PlannedItem &item : sheet.items)
            all << item.text();
    }
    return all;
}

void TestReferral::catalogueSearch_data()
{
    QTest::addColumn<int>("by"); // 0 Code, 1 Description
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    const QStringList active = {"A09", "A090", "B1A09", "ZA09Z", "a15", "J18.9", "G20", "R50%", "A0_1", "A001"};
    // An empty filter lists every active code and leaves out the cancelled one.
    QTest::newRow("empty: every active code") << 0 << "" << active;
    // Typed in lower case and upper-cased by the edit, the filter matches codes that begin with
    // it, end with it or contain it, but not the cancelled code.
    QTest::newRow("code at start, end and inside") << 0 << "a09" << QStringList{"A09", "A090", "B1A09", "ZA09Z"};
    // A description search finds only the code whose description contains the text, even though
    // four codes contain it.
    QTest::newRow("descriptions only") << 1 << "a09" << QStringList{"a15"};
    // The stored lower-case code is still matched by the upper-cased filter.
    QTest::newRow("lower-case code upper-cased") << 0 << "A15" << QStringList{"a15"};
    QTest::newRow("apostrophe") << 1 << "parkinson's" << QStringList{"G20"};
    // A lone quote must neither break the query nor match anything beyond the one description that
    // holds it.
    QTest::newRow("lone apostrophe") << 1 << "'" << QStringList{"G20"};
    QTest::newRow("percent is literal") << 1 << "100%" << QStringList{"R50%"};
    // Percent and underscore are matched as characters: as wildcards, a lone percent would list
    // every code and the underscore would also match other codes starting with A0.
    QTest::newRow("percent alone") << 0 << "%" << QStringList{"R50%"};
    QTest::newRow("underscore is literal") << 0 << "A0_" << QStringList{"A0_1"};
    QTest::newRow("nothing") << 0 << "Q99" << QStringList{};
}

void TestReferral::catalogueSearch()
{
    QFETCH(int, by);
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    m_fixture->start();
    IcdSelectDialog &window = selection();
    // Prepares the window as it would be before showing, without a dialog step.
    window.prepareShowing();
    window.searchByBox->setCurrentIndex(by);
    QTest::keyClicks(window.filterEdit, typed);
    // The edit upper-cases what is typed.
    QCOMPARE(window.filterEdit->text(), typed.toUpper());
    QTest::keyClick(window.filterEdit, Qt::Key_F3);
    QCOMPARE(listedCodes(), std::set<QString>(codes.cbegin(), codes.cend()));
    // The glyph button runs the same search.
    dm().brw_icdcode.close();
    window.filterEdit->findChild<QAction *>("searchGlyph")->trigger();
    QCOMPARE(listedCodes(), std::set<QString>(codes.cbegin(), codes.cend()));
}

void TestReferral::selectionWindowShowsAndSearches()
{
    m_fixture->start();
    IcdSelectDialog &window = selection();
    // The first preparation lists the whole active catalogue, ten codes.
    window.prepareShowing(); // the first time: the whole catalogue by code
    QCOMPARE(listedCodes().size(), std::size_t(10));
    window.searchByBox->setCurrentIndex(1);
    QTest::keyClicks(window.filterEdit, "pneumonia");
    // Shown again: searched with the text left over (by the choice left over), then "Code" and
    // an empty box.
    window.prepareShowing();
    QCOMPARE(listedCodes(), std::set<QString>{"J18.9"});
    QCOMPARE(window.searchByBox->currentText(), "Code");
    QVERIFY(window.filterEdit->text().isEmpty());
    QCOMPARE(window.windowTitle(), "Select ICD");
}

void TestReferral::diagnosesAddedRefusedAndDeleted()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    // The referral form is on tab 13.
    choose("RefferalForm");
    QCOMPARE(window().summaryTabs->currentIndex(), 13);
    // Counts this admission's diagnosis rows that meet an SQL condition appended to the query.
    const auto records = [&](const QString &condition) {
        return stored("SELECT COUNT(*) FROM HIS_ICDRECORD WHERE HOSPITALRECORDID = ? AND " + condition, id).toInt();
    };
    ScriptedDialogs &dialogs = m_fixture->dialogs;
    ScriptedMessages &messages = m_fixture->messages;

    // Delete on an empty list asks nothing.
    messages.clear();
    // With no diagnoses, Delete shows no confirmation.
    QTest::mouseClick(diagnoses().deleteButton, Qt::LeftButton);
    QVERIFY(messages.shown.isEmpty());

    // Cancel adds nothing.
    dialogs.steps << [](QDialog &) { return int(QDialog::Rejected); };
    QTest::mouseClick(diagnoses().addButton, Qt::LeftButton);
    QCOMPARE(records("1 = 1"), 0);
    QCOMPARE(dm().qry_icdrecord.recordCount(), 0);

    // Two codes, two records; the same code again is refused.
    dialogs.steps << pick("J18") << pick("G20") << pick("J18");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(diagnoses().addButton, Qt::LeftButton);
    QCOMPARE(messages.texts(MessageService::Kind::Information), QStringList{"Diagnosis already exist"});
    QCOMPARE(records("CANCELLED = 'N'"), 2);
    QCOMPARE(records("CREATEDBY = " + QString::number(m_fixture->app->session.userid) + " AND CREATEDDATETIME IS NOT NULL"), 2);
    // scalar takes the first row by ID, which is the first diagnosis added.
    QCOMPARE(stored("SELECT CODE || '|' || DESCRIPTION FROM HIS_ICDRECORD WHERE HOSPITALRECORDID = ? ORDER BY ID", id).toString(),
             "J18.9|PNEUMONIA, UNSPECIFIED");
    QCOMPARE(dm().qry_icdrecord.recordCount(), 2);
    // Every dialog opened had a queued step waiting for it.
    QVERIFY(dialogs.unexpected.isEmpty());

    // No keeps it; Yes marks it cancelled with who and when, and the list drops it.
    QVERIFY(dm().qry_icdrecord.locate(u"CODE", "J18.9"));
    // Answers are used in order: No for the first Delete, Yes for the second.
    messages.answers = {false, true};
    QTest::mouseClick(diagnoses().deleteButton, Qt::LeftButton);
    QCOMPARE(records("CANCELLED = 'N'"), 2);
    QVERIFY(dm().qry_icdrecord.locate(u"CODE", "J18.9"));
    QTest::mouseClick(diagnoses().deleteButton, Qt::LeftButton);
    QCOMPARE(messages.texts(MessageService::Kind::Confirmation),
             QStringList({"Continue to delete this record?", "Continue to delete this record?"}));
    QCOMPARE(records("CANCELLED = 'Y' AND CODE = 'J18.9' AND CANCELLEDDATETIME IS NOT NULL AND CANCELLEDBY = " +
                     QString::number(m_fixture->app->session.userid)),
             1);
    // The Yes answer marks the row cancelled, with who cancelled it and when, and keeps it in the
    // table; the list shows only the remaining code.
    QCOMPARE(records("1 = 1"), 2); // still in the table
    QCOMPARE(dm().qry_icdrecord.recordCount(), 1);
    QCOMPARE(dm().qry_icdrecord[u"CODE"].asString(), "G20");

    // A cancelled code may be coded again.
    dialogs.steps << pick("J18");
    QTest::mouseClick(diagnoses().addButton, Qt::LeftButton);
    QCOMPARE(records("CANCELLED = 'N'"), 2);
}

void TestReferral::selectionLeftWithoutOkAddsNothing_data()
{
    // One row for each way of leaving a dialog without OK.
    addClosePaths();
}

// A code found and current in the grid, then the window left by Cancel, Esc or its close box.
void TestReferral::selectionLeftWithoutOkAddsNothing()
{
    QFETCH(ClosePath, path);
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    choose("RefferalForm");
    // -2 is different from any result the dialog can return, so the check below proves that the
    // step ran.
    int result = -2;
    m_fixture->dialogs.steps << [path, &result](QDialog &dialog) {
        auto &window = static_cast<IcdSelectDialog &>(dialog);
        QTest::keyClicks(window.filterEdit, "J18");
        QTest::keyClick(window.filterEdit, Qt::Key_F3);
        // Leaves the dialog by the row's path with a code already found and current; every path
        // must give Rejected.
        result = leave(dialog, path, window.cancelButton);
        return result;
    };
    QTest::mouseClick(diagnoses().addButton, Qt::LeftButton);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(m_fixture->dialogs.unexpected.isEmpty());
    QCOMPARE(stored("SELECT COUNT(*) FROM HIS_ICDRECORD WHERE HOSPITALRECORDID = ?", id).toInt(), 0);
    QCOMPARE(dm().qry_icdrecord.recordCount(), 0);
}

void TestReferral::refusedDiagnosisWriteRetriesOnce()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    choose("RefferalForm");
    // With no operation list, every write to HIS_ICDRECORD is refused.
    m_fixture->db.refuseWrites("HIS_ICDRECORD");
    m_fixture->messages.clear();
    m_fixture->dialogs.steps << pick("A001");
    QTest::mouseClick(diagnoses().addButton, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    QCOMPARE(m_fixture->messages.shown[0].kind, MessageService::Kind::Error);
    QVERIFY(m_fixture->messages.shown[0].text.contains(TestDb::refusalText("HIS_ICDRECORD")));
    // After the refused write the list has not grown.
    QCOMPARE(dm().qry_icdrecord.recordCount(), 0);

    m_fixture->db.allowWrites("HIS_ICDRECORD");
    // After writes are allowed again, the same pick stores exactly one row, so the refused attempt
    // left nothing behind.
    m_fixture->dialogs.steps << pick("A001");
    QTest::mouseClick(diagnoses().addButton, Qt::LeftButton);
    QCOMPARE(stored("SELECT COUNT(*) FROM HIS_ICDRECORD WHERE HOSPITALRECORDID = ?", id).toInt(), 1);
    QCOMPARE(dm().qry_icdrecord.recordCount(), 1);
}

void TestReferral::referralFormSavedReopenedAndUpdated()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    choose("RefferalForm");
    // The Print button's text follows the form that was chosen.
    QCOMPARE(window().printButton->text(), "Print Refferal Form");
    // The pre-fill: the patient, the attending physician and the referring hospital.
    const Dataset &form = dm().qry_refForm;
    QCOMPARE(form.state(), AbstractDataset::State::Insert);
    // The patient's name is pre-filled as last name, a comma, then first and middle names.
    QCOMPARE(form[u"PIPATIENTNAME"].asString(), "DELA CRUZ, JUAN SANTOS");
    QCOMPARE(form[u"PIAGE"].asInteger(), 45);
    QCOMPARE(form[u"PIDOB"].asDateTime(), QDateTime(QDate(1980, 6, 12), QTime(0, 0)));
    QCOMPARE(form[u"RFATNDNGPHYSICIAN"].asString(), "DR. JOSE RIZAL");
    QCOMPARE(form[u"RFHCI"].asString(), "DAVAO DOCTORS HOSPITAL");
    QCOMPARE(form[u"RFHCIPHICNO"].asString(), "H11000123");
    // The referring hospital's address joins the company's address parts with commas.
    QCOMPARE(form[u"RFHCIADDRESS"].asString(), "J.P. LAUREL AVE., BAJADA, Davao City, DAVAO DEL SUR, 8000");
    QVERIFY(!form[u"RFDATE"].isNull() && !form[u"RFTIME"].isNull());

    RefFormTab &tab = *window().refFormTab;
    tab.institutionMemo->setPlainText("SOUTHERN PHILIPPINES MEDICAL CENTER");
    // Typed key by key, including a non-ASCII letter, which must reach the stored row unchanged.
    QTest::keyClicks(tab.nurseEdit, "Ñora Dalisay");
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    const QString rows = "SELECT COUNT(*) FROM HIS_REFFERALFORM WHERE HOSPRECID = ?";
    QCOMPARE(stored(rows, id).toInt(), 1);
    const int user = m_fixture->app->session.userid;
    QCOMPARE(stored("SELECT CREATEDBY FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toInt(), user);
    const QDateTime created = stored("SELECT CREATEDDATETIME FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toDateTime();
    QVERIFY(created.isValid());
    // The first save inserts the row, sets the creator and creation time, and leaves UPDATEDBY
    // null.
    QVERIFY(stored("SELECT UPDATEDBY FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).isNull());
    QCOMPARE(stored("SELECT RHCINURSE FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toString(), "Ñora Dalisay");
    // After the insert the dataset sits on the stored row in Edit state.
    QCOMPARE(form.state(), AbstractDataset::State::Edit); // on the stored row again

    // Closed and opened again: the stored form, edited; a second save keeps its creator.
    window().close();
    QVERIFY(!window().isVisible());
    open(id);
    QCOMPARE(form.state(), AbstractDataset::State::Edit);
    QCOMPARE(tab.institutionMemo->toPlainText(), "SOUTHERN PHILIPPINES MEDICAL CENTER");
    choose("RefferalForm");
    tab.institutionAddressMemo->setPlainText("J.P. LAUREL AVE., DAVAO CITY");
    // Waits so the update's server time can differ from the creation time; the check below allows
    // the two to be equal.
    QTest::qWait(20); // a later server time than the creation's
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    QCOMPARE(stored(rows, id).toInt(), 1);
    QCOMPARE(stored("SELECT CREATEDBY FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toInt(), user);
    // The second save updates the same row: the row count, the creator and the creation time are
    // unchanged, and UPDATEDBY is set.
    QCOMPARE(stored("SELECT CREATEDDATETIME FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toDateTime(), created);
    QCOMPARE(stored("SELECT UPDATEDBY FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toInt(), user);
    QVERIFY(stored("SELECT UPDATEDDATETIME FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toDateTime() >= created);
    QCOMPARE(stored("SELECT RHCCIADDRESS FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toString(), "J.P. LAUREL AVE., DAVAO CITY");
}

void TestReferral::choosingTheFormAgainKeepsItsDate()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    choose("RefferalForm");
    Dataset &form = dm().qry_refForm;
    const QDateTime chosen(QDate(2021, 2, 3), QTime(0, 0));
    const QTime at(7, 45);
    // The date and time are set by hand, and two pre-filled fields are typed over.
    form[u"RFDATE"] = chosen;
    form[u"RFTIME"] = at;
    form[u"PIPATIENTNAME"] = "TYPED OVER";
    form[u"RFHCI"] = "TYPED OVER";
    // Switching to the letter and back applies the pre-fill again, which resets the name and the
    // hospital but keeps the chosen date and time.
    choose("RefferalLetter");
    choose("RefferalForm");
    QCOMPARE(form[u"RFDATE"].asDateTime(), chosen);
    QCOMPARE(form[u"RFTIME"].value().toTime(), at);
    QCOMPARE(form[u"PIPATIENTNAME"].asString(), "DELA CRUZ, JUAN SANTOS");
    QCOMPARE(form[u"RFHCI"].asString(), "DAVAO DOCTORS HOSPITAL");
    // The boxes show the kept date and time.
    QCOMPARE(window().refFormTab->referredDateBox->date(), chosen.date());
    QCOMPARE(window().refFormTab->referredTimeEdit->time(), at);
}

void TestReferral::newestReferralRowIsTheOneEdited()
{
    const qint64 id = admit();
    // Two rows in each table; the one inserted later, NEWER, is the one loaded for editing.
    for (const char *name : {"OLDER", "NEWER"}) {
        m_fixture->db.insert("HIS_REFFERALFORM", {{"HOSPRECID", id}, {"RHCIHCI", name}});
        m_fixture->db.insert("HIS_REFFERALLETTER", {{"HOSPRECID", id}, {"REFFEREDTO", name}});
    }
    m_fixture->start();
    open(id);
    QCOMPARE(dm().qry_refForm[u"RHCIHCI"].asString(), "NEWER");
    QCOMPARE(dm().qry_refLetter[u"REFFEREDTO"].asString(), "NEWER");
}

void TestReferral::refusedReferralSaveRetriesOnce()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    choose("RefferalLetter");
    window().refLetterTab->referredToMemo->setPlainText("DR. ANDRES BONIFACIO");
    // The letter's save is refused: an Error message names the table, no row is stored, and the
    // typed text stays in the memo.
    m_fixture->db.refuseWrites("HIS_REFFERALLETTER");
    m_fixture->messages.clear();
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    QVERIFY(m_fixture->messages.texts(MessageService::Kind::Error).join('|').contains(TestDb::refusalText("HIS_REFFERALLETTER")));
    QCOMPARE(stored("SELECT COUNT(*) FROM HIS_REFFERALLETTER WHERE HOSPRECID = ?", id).toInt(), 0);
    QCOMPARE(window().refLetterTab->referredToMemo->toPlainText(), "DR. ANDRES BONIFACIO"); // kept on screen

    m_fixture->db.allowWrites("HIS_REFFERALLETTER");
    // Once writes are allowed, the same Save stores a single letter row with the text.
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    QCOMPARE(stored("SELECT COUNT(*) FROM HIS_REFFERALLETTER WHERE HOSPRECID = ?", id).toInt(), 1);
    QCOMPARE(stored("SELECT REFFEREDTO FROM HIS_REFFERALLETTER WHERE HOSPRECID = ?", id).toString(), "DR. ANDRES BONIFACIO");
}

void TestReferral::unsavedReferralEditsAreAskedForOnClose()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    choose("RefferalForm");
    QTest::keyClicks(window().refFormTab->nurseEdit, "NURSE JOY");
    // Choosing the letter saves the form being left.
    choose("RefferalLetter");
    QCOMPARE(stored("SELECT RHCINURSE FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toString(), "NURSE JOY");
    QCOMPARE(stored("SELECT COUNT(*) FROM HIS_REFFERALLETTER WHERE HOSPRECID = ?", id).toInt(), 0);
    window().refLetterTab->referredToMemo->setPlainText("DR. ANDRES BONIFACIO");

    // Closing asks; Cancel keeps the window open, Yes saves what was typed.
    ScriptedMessages &messages = m_fixture->messages;
    messages.clear();
    // Choices are button indices, taken here as 2 for Cancel, 0 for Yes and 1 for No, going by the
    // checks that follow.
    messages.choices = {2};
    window().close();
    QVERIFY(window().isVisible());
    QCOMPARE(messages.texts(), QStringList{"Save changes to the referral form and letter?"});
    messages.choices = {0};
    window().close();
    QVERIFY(!window().isVisible());
    QCOMPARE(stored("SELECT REFFEREDTO FROM HIS_REFFERALLETTER WHERE HOSPRECID = ?", id).toString(), "DR. ANDRES BONIFACIO");
    // Yes saves the letter; the form row saved on the switch is still the only one.
    QCOMPARE(stored("SELECT COUNT(*) FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toInt(), 1);

    // No drops it; opening without touching the referrals asks nothing.
    open(id);
    choose("RefferalForm");
    window().refFormTab->nurseEdit->setText("NOT KEPT");
    // No closes the window without saving the new text, so the stored nurse keeps the earlier
    // value.
    messages.choices = {1};
    window().close();
    QCOMPARE(stored("SELECT RHCINURSE FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toString(), "NURSE JOY");
    open(id);
    // Opened and closed without touching the referrals: no question is asked.
    messages.clear();
    window().close();
    QVERIFY(messages.shown.isEmpty());
}

// The pre-fill of a referral's menu item is not typing: leaving the records and closing insert
// nothing and ask nothing; what was typed before the item is chosen again stays typing.
void TestReferral::prefillAloneIsNotTyping()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    ScriptedMessages &messages = m_fixture->messages;
    messages.clear();
    // Only pre-fills happen here, so closing stores no rows and asks for no confirmation.
    choose("RefferalForm");
    choose("RefferalLetter");
    QTest::mouseClick(window().cf4Button, Qt::LeftButton);
    window().close();
    QVERIFY(!window().isVisible());
    QVERIFY2(messages.texts(MessageService::Kind::Confirmation).isEmpty(), qPrintable(messages.texts().join('|')));
    QCOMPARE(stored("SELECT COUNT(*) FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toInt(), 0);
    QCOMPARE(stored("SELECT COUNT(*) FROM HIS_REFFERALLETTER WHERE HOSPRECID = ?", id).toInt(), 0);

    open(id);
    choose("RefferalForm");
    // Text typed before the form is chosen again still counts as an unsaved change, so the close
    // asks.
    QTest::keyClicks(window().refFormTab->nurseEdit, "NURSE JOY");
    choose("RefferalForm");
    messages.clear();
    messages.choices = {2};
    window().close();
    QVERIFY(window().isVisible());
    QCOMPARE(messages.texts(), QStringList{"Save changes to the referral form and letter?"});
    // No lets the window close without saving.
    messages.choices = {1};
    window().close();
}

void TestReferral::postedSummaryStillSavesTheReferral()
{
    const qint64 id = admit(true);
    m_fixture->start();
    open(id);
    // The CF4 update stamp before the save, compared afterwards to show the posted summary was not
    // written.
    const QVariant summaryStamp = stored("SELECT UPDATEDDATETIME FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?", id);
    choose("RefferalLetter");
    window().refLetterTab->plansMemo->setPlainText("FOR ICU ADMISSION");
    m_fixture->messages.clear();
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Saved successfully"});
    QCOMPARE(stored("SELECT PLANS FROM HIS_REFFERALLETTER WHERE HOSPRECID = ?", id).toString(), "FOR ICU ADMISSION");
    QCOMPARE(stored("SELECT UPDATEDDATETIME FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?", id), summaryStamp);
}

void TestReferral::referralFormPrintsOnItsLines()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    choose("RefferalForm");
    // Without diagnoses the code and diagnosis columns print empty.
    PagePlan plan = print();
    QCOMPARE(plan.title, "frp_RefForm");
    QCOMPARE(plan.sheets.size(), 1);
    // tb_refForm is the row the report prints from, refilled on each print.
    const MemTable &row = m_fixture->app->reportHolder->tb_refForm;
    QVERIFY(row[u"ICD10CODE"].asString().isEmpty());
    QVERIFY(row[u"DIAGNOSIS"].asString().isEmpty());

    m_fixture->dialogs.steps << pick("J18") << pick("G20");
    QTest::mouseClick(diagnoses().addButton, Qt::LeftButton);
    QTest::mouseClick(diagnoses().addButton, Qt::LeftButton);
    window().refFormTab->institutionMemo->setPlainText("SOUTHERN PHILIPPINES MEDICAL CENTER");
    plan = print();
    // Each code and each description is preceded by a CRLF and a space, which puts one diagnosis
    // on each line of its column.
    QCOMPARE(row[u"ICD10CODE"].asString(), "\r\n J18.9\r\n G20");
    QCOMPARE(row[u"DIAGNOSIS"].asString(), "\r\n PNEUMONIA, UNSPECIFIED\r\n PARKINSON'S DISEASE");
    // Printing saved the form first.
    QCOMPARE(stored("SELECT RHCIHCI FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toString(), "SOUTHERN PHILIPPINES MEDICAL CENTER");

    // Each text on its line of the drawing, as a PDF reader finds it.
    const QString file = m_dir.filePath("refform.pdf");
    ReportOutput::writePdf(plan, file);
    const auto pages = PdfPages::words(file);
    QCOMPARE(pages.size(), 1);
    // Positions are the drawing's coordinates shifted by a 10 mm page margin, in the units
    // PdfPages reports.
    const double margin = Units::fromMm(10.0);
    // A word is on its line when its left edge is within 3 of the expected left and its bottom
    // lies from 8 above the underline to 1 below it.
    const auto onLine = [&](const char *word, double left, double underline) {
        const QRectF found = PdfPages::find(pages, 0, word);
        QVERIFY2(!found.isNull(), word);
        QVERIFY2(qAbs(found.left() - (left + margin)) <= 3, word);
        QVERIFY2(found.bottom() <= underline + margin + 1 && found.bottom() >= underline + margin - 8, word);
    };
    onLine("SOUTHERN", 112, 724);   // receiving institution
    onLine("DAVAO", 152, 140);      // referring institution
    onLine("H11000123", 182, 170);  // its accreditation number
    // The diagnoses in their columns, under their heads, one a line.
    const QRectF code = PdfPages::find(pages, 0, "J18.9"), diagnosis = PdfPages::find(pages, 0, "PNEUMONIA,");
    const QRectF secondCode = PdfPages::find(pages, 0, "G20");
    QVERIFY(!code.isNull() && !diagnosis.isNull() && !secondCode.isNull());
    // The code lies within the code column and the description starts at the left of its own
    // column, with both on the same top within 1.
    QVERIFY(code.left() >= 4 + margin && code.right() <= 125 + margin);
    QVERIFY(diagnosis.left() >= 129 + margin && diagnosis.left() <= 140 + margin);
    QVERIFY(qAbs(code.top() - diagnosis.top()) <= 1);
    // The diagnoses start below the heads, and the second code sits under the first.
    QVERIFY(code.top() > 320 + margin && secondCode.top() > code.bottom());
    QVERIFY(!PdfPages::find(pages, 0, "Information").isNull());
}

void TestReferral::diagnosesPrintEachCodeBesideItsDescription_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("wrapping"); // the diagnoses with a description of 123 characters
    QTest::addColumn<int>("sheets");
    // Three diagnoses, one of them wrapping, fit on one sheet; twelve wrapping ones need two.
    QTest::newRow("a wrapping description") << 3 << QList<int>{0} << 1;
    QTest::newRow("twelve wrapping diagnoses") << 12 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << 2;
}

void TestReferral::diagnosesPrintEachCodeBesideItsDescription()
{
    QFETCH(int, count);
    QFETCH(QList<int>, wrapping);
    QFETCH(int, sheets);
    const qint64 id = admit();
    m_fixture->db.exec(QStringLiteral("UPDATE HIS_HOSPITALRECORD SET CASENO = 'C-24-0815' WHERE ID = %1").arg(id));
    for (int row = 0; row < count; ++row) {
        // First and last word tell the row; the words between fill it out.
        const QString first = QStringLiteral("DIAG%1 ").arg(row), last = QStringLiteral(" END%1").arg(row);
        QString filler;
        const int length = wrapping.contains(row) ? 123 : 40;
        while (first.size() + filler.size() + last.size() < length)
            filler += QStringLiteral("PNEUMONIA WITH PLEURAL EFFUSION ");
        const QString description = first + filler.left(length - first.size() - last.size()).trimmed() + last;
        // Codes are X0.9, X1.9 and so on, so each code belongs to exactly one row.
        m_fixture->db.insert("HIS_ICDRECORD", {{"HOSPITALRECORDID", double(id)}, {"CODE", QStringLiteral("X%1.9").arg(row)},
                                               {"DESCRIPTION", description}, {"CANCELLED", "N"}});
    }
    m_fixture->start();
    open(id);
    choose("RefferalForm");
    const PagePlan plan = print();
    const QString file = m_dir.filePath("diagnoses.pdf");
    ReportOutput::writePdf(plan, file);
    const auto pages = PdfPages::words(file);
    QCOMPARE(pages.size(), sheets);

    // Where a word is: its sheet and box.
    const auto locate = [&pages](const QString &word) -> std::pair<int, QRectF> {
        for (int page = 0; page < pages.size(); ++page) {
            const QRectF box = PdfPages::find(pages, page, word);
            if (!box.isNull())
                return {page, box};
        }
        return {-1, {}};
    };
    std::pair<int, QRectF> previousEnd{0, {}};
    for (int row = 0; row < count; ++row) {
        const auto code = locate(QStringLiteral("X%1.9").arg(row));
        const auto first = locate(QStringLiteral("DIAG%1").arg(row));
        const auto end = locate(QStringLiteral("END%1").arg(row));
        QVERIFY2(code.first >= 0 && first.first >= 0 && end.first >= 0, qPrintable(QString::number(row)));
        // The code stands on the row of its own description: the same sheet and line.
        QCOMPARE(code.first, first.first);
        QVERIFY2(qAbs(code.second.top() - first.second.top()) <= 1, qPrintable(QString::number(row)));
        // The code prints to the left of its description.
        QVERIFY(code.second.right() < first.second.left());
        // The description prints whole, on its own sheet; a wrapped one ends on a lower line.
        QCOMPARE(end.first, first.first);
        // The end word is on the same sheet as the first word, and on a lower line exactly when
        // that row's description wraps.
        QCOMPARE(end.second.top() > first.second.bottom(), wrapping.contains(row));
        // The next row begins under the whole of this one.
        if (row > 0 && code.first == previousEnd.first)
            QVERIFY2(code.second.top() >= previousEnd.second.bottom(), qPrintable(QString::number(row)));
        previousEnd = end;
    }
    const QString firstSheet = PdfPages::allText({pages[0]});
    // The first sheet counts the sheets, for example Sheet 1 of 2.
    QVERIFY2(firstSheet.contains(QStringLiteral("Sheet 1 of %1").arg(sheets)), qPrintable(firstSheet));
    for (int sheet = 1; sheet < sheets; ++sheet) {
        // A continuation sheet tells whose form it continues and where it stands.
        const QString continued = PdfPages::allText({pages[sheet]});
        for (const QString &expected : {QStringLiteral("Sheet %1 of %2").arg(sheet + 1).arg(sheets), QStringLiteral("(continued)"),
                                        QStringLiteral("JUAN"), QStringLiteral("C-24-0815")})
            QVERIFY2(continued.contains(expected), qPrintable(continued));
        // A continuation sheet names the patient and case number, but does not repeat the form's
        // own fields.
        QVERIFY2(!continued.contains("Reason"), qPrintable(continued)); // the form itself is not printed again
    }
}

void TestReferral::longReceivingAddressPrintsWhole_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("sheets");
    // An address longer than 55 characters still fits on one sheet; 600 distinct words overflow
    // onto a second sheet.
    QTest::newRow("longer than 55 characters") << "BLK 12 LOT 34, PUROK MALIPAYON, BARANGAY MAGUGPO POBLACION, TAGUM CITY" << 1;
    QTest::newRow("longer than its line holds") << LongTexts::distinctWords(600).join(' ') << 2;
}

void TestReferral::longReceivingAddressPrintsWhole()
{
    QFETCH(QString, address);
    QFETCH(int, sheets);
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    choose("RefferalForm");
    window().refFormTab->institutionAddressMemo->setPlainText(address);
    m_fixture->messages.clear();
    const PagePlan plan = print();
    QVERIFY2(m_fixture->messages.shown.isEmpty(), qPrintable(m_fixture->messages.texts().join('|')));
    // The whole address reaches the report row, even when its line cannot hold it all.
    QCOMPARE(m_fixture->app->reportHolder->tb_refForm[u"RHCIADDRESSOFHCI"].asString(), address);
    QCOMPARE(plan.sheets.size(), sheets);
    // Every word of it printed, in order; what its line could not hold goes on under its caption.
    const QString file = m_dir.filePath("address.pdf");
    ReportOutput::writePdf(plan, file);
    const auto pages = PdfPages::words(file);
    // firstMissing returns an empty string when every word is found in the PDF in order.
    QCOMPARE(LongTexts::firstMissing(pages, address.split(' ')), QString());
    if (sheets > 1) {
        // The overflow is named in the plan, marked on the first sheet and given its caption on
        // the second sheet.
        QCOMPARE(plan.continued, QStringList{"Address of Receiving HCI: continued on sheet 2"});
        QVERIFY(PdfPages::allText({pages[0]}).contains("(continued on sheet 2)"));
        QVERIFY(PdfPages::allText({pages[1]}).contains("Address of Receiving HCI (continued from sheet 1)"));
    }
    // The whole address stays in the record.
    QCOMPARE(stored("SELECT RHCCIADDRESS FROM HIS_REFFERALFORM WHERE HOSPRECID = ?", id).toString(), address);
}

void TestReferral::letterCopiesFromTheSummaryOnlyAfterYes()
{
    const qint64 id = admit();
    TestDb &db = m_fixture->db;
    // Two valid orders on days 1 and 2, and a cancelled one on day 3 that the copied course must
    // leave out.
    for (const auto &[day, order] : {std::pair{1, "CBC, CHEST X-RAY"}, std::pair{2, "START CEFTRIAXONE 1 G IV"}})
        db.insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(id)}, {"CANCELLED", "N"}, {"VALIDATE", "Y"}, {"ORDERTYPE", "D"},
                                       {"DOCTORSORDER", order}, {"DATEORDERED", QDateTime(QDate(2021, 3, day), QTime(8, 0))}});
    db.insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(id)}, {"CANCELLED", "Y"}, {"VALIDATE", "Y"}, {"ORDERTYPE", "D"},
                                   {"DOCTORSORDER", "CANCELLED ORDER"}, {"DATEORDERED", QDateTime(QDate(2021, 3, 3), QTime(8, 0))}});
    db.insert("HIS_PHICDRUGS", {{"HOSPID", double(id)}, {"QTY", 10}, {"COST", 5.5}, {"DRUGCODE", "PARAC0001"},
                                {"GENERIC", "PARACETAMOL"}, {"DOSSAGE", "500 MG"}, {"FREQNAME", "Q4H"}, {"ROUTENAME", "ORAL"},
                                {"CANCELLED", "N"}});
    m_fixture->start();
    open(id);
    choose("RefferalLetter");
    // The referral letter is on tab 14, and its pre-fill takes the patient's details, the
    // admission id as text and the company's representative.
    QCOMPARE(window().summaryTabs->currentIndex(), 14);
    const Dataset &letter = dm().qry_refLetter;
    QCOMPARE(letter[u"PATIENTNAME"].asString(), "DELA CRUZ, JUAN SANTOS");
    QCOMPARE(letter[u"HOSPNO"].asString(), QString::number(id));
    QCOMPARE(letter[u"OCCUPATION"].asString(), "FARMER");
    QCOMPARE(letter[u"AGE"].asInteger(), 45);
    QCOMPARE(letter[u"SEX"].asString(), "MALE");
    QCOMPARE(letter[u"MEDICALDIRECTOR"].asString(), "DR. MARIA CLARA");
    QVERIFY(!letter[u"REFFEREDDATE"].isNull());

    RefLetterTab &tab = *window().refLetterTab;
    tab.courseInTheWardMemo->setPlainText("TYPED BY HAND");
    // The first copy is answered No: the hand-typed course stays, and no copied fields appear.
    m_fixture->messages.answers = {false};
    QTest::mouseClick(tab.copyFromCf4Button, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(MessageService::Kind::Confirmation).last(), "Copy into from CF4?");
    QCOMPARE(letter[u"COURSEINTHEWARD"].asString(), "TYPED BY HAND");
    QVERIFY(letter[u"PHYSICALEXAMINATION"].isNull());
    QVERIFY(letter[u"FINALDIAGNOSIS"].isNull());

    // The second click copies, so it was answered Yes: history, diagnosis, course, medication and
    // examination come from the summary.
    QTest::mouseClick(tab.copyFromCf4Button, Qt::LeftButton);
    QCOMPARE(letter[u"HISTORYOFPRESENTILLNESS"].asString(), "COUGH FOR A WEEK");
    QCOMPARE(letter[u"FINALDIAGNOSIS"].asString(), "COMMUNITY ACQUIRED PNEUMONIA");
    // Each valid order in date order gives a line of the date with a trailing dash, then the order
    // text, each followed by a newline.
    QCOMPARE(letter[u"COURSEINTHEWARD"].asString(), "03/01/2021-\nCBC, CHEST X-RAY\n03/02/2021-\nSTART CEFTRIAXONE 1 G IV\n");
    // The medication line gives the generic name, the quantity and the dosage, then the frequency
    // and the route, each followed by a comma.
    QCOMPARE(letter[u"MEDICATIONGIVEN"].asString(), "PARACETAMOL 10 500 MG, Q4H, ORAL,");
    const QStringList exam = letter[u"PHYSICALEXAMINATION"].asString().split('\n');
    // Seven examination lines; chest findings are listed by their flags with the chest's others
    // text after them, and a normal CVS prints only Essentially Normal.
    QCOMPARE(exam.size(), 7);
    QCOMPARE(exam[0], "Heen: ");
    QCOMPARE(exam[1], "Chest/Lungs: Rales/crackles/rhonchi, Wheezes, AT BASES");
    QCOMPARE(exam[2], "CVS: Essentially Normal"); // its others text left out
    QCOMPARE(exam[5], "SKIN/EXTREMITIES: Clubbing, Cold clammy");
    QCOMPARE(tab.historyMemo->toPlainText(), "COUGH FOR A WEEK"); // shown at once
    // Copied, not saved.
    QCOMPARE(stored("SELECT COUNT(*) FROM HIS_REFFERALLETTER WHERE HOSPRECID = ?", id).toInt(), 0);
}

void TestReferral::letterPrintsWhatIsShown()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    choose("RefferalLetter");
    RefLetterTab &tab = *window().refLetterTab;
    tab.referredToMemo->setPlainText("DR. ANDRES BONIFACIO");
    // Forty lines of plans, so the letter may run past one sheet while the signatures still come
    // last.
    tab.plansMemo->setPlainText(QStringList(40, "MONITOR VITAL SIGNS EVERY HOUR").join('\n'));
    tab.referredByEdit->setText("DR. JOSE RIZAL");
    m_fixture->messages.clear();
    PagePlan plan = print();
    QCOMPARE(plan.title, "frp_RefLetter");
    QVERIFY2(m_fixture->messages.shown.isEmpty(), qPrintable(m_fixture->messages.texts().join('|')));
    const QStringList printed = texts(plan);
    QVERIFY(printed.contains("DR. ANDRES BONIFACIO"));
    // The company's name printed as the letterhead.
    QVERIFY(printed.contains("DAVAO DOCTORS HOSPITAL")); // the letterhead
    QVERIFY(printed.contains("DR. MARIA CLARA"));
    QCOMPARE(stored("SELECT REFFEREDTO FROM HIS_REFFERALLETTER WHERE HOSPRECID = ?", id).toString(), "DR. ANDRES BONIFACIO");

    const QString file = m_dir.filePath("refletter.pdf");
    ReportOutput::writePdf(plan, file);
    const auto pages = PdfPages::words(file);
    QVERIFY(!pages.isEmpty());
    // The heading above its text, the signatures last.
    const QRectF heading = PdfPages::find(pages, 0, "PLANS:"), plans = PdfPages::find(pages, 0, "MONITOR");
    QVERIFY(!heading.isNull() && !plans.isNull());
    // The plans text starts below the heading, with 1 unit of tolerance.
    QVERIFY(plans.top() > heading.bottom() - 1);
    // The signatures are on the last sheet, whatever the number of sheets.
    const int last = int(pages.size()) - 1;
    QVERIFY(!PdfPages::find(pages, last, "NOTED").isNull());
    QVERIFY(!PdfPages::find(pages, last, "RIZAL").isNull());
}

QTEST_MAIN(TestReferral)
#include "tst_referral.moc"
