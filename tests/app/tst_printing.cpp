/*
 * Tests the clinical summary window's printing by driving the app through a fresh AppFixture in
 * each test. Each test inserts an admission into the test database, starts the app and opens the
 * patient with View Patient. It then clicks buttons while ScriptedDialogs answers each modal
 * dialog with the next queued step and ScriptedMessages records the message boxes. A step is
 * queued before the click that opens its dialog, and a step may prepend further steps so that
 * dialogs opened from inside the preview are answered first. Results are read from the stored
 * rows, from the preview's PagePlan and from the words of written PDF files.
 */
#include "AppFixture.h"
#include "PdfPages.h"
#include "PrinterOffset.h"
#include "ReasonTab.h"
#include "ReportPreview.h"
#include "SummaryWindow.h"
#include "ReportHolder.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

// The clinical summary window's printing: the form records View Patient opens, the Print button
// (save first, then the preview), the common save of the chosen form, and the printer offset.
class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void viewPatientOpensTheFormsAndTheNotice();
    void printSavesWhatIsShownThenPreviews();
    void previewNamesTheBoxesThatContinue_data();
    void previewNamesTheBoxesThatContinue();
    void refusedSaveStopsThePrint();
    void previewExportsAndPrints();
    void printDialogChoosesSheetsAndCopies();
    void formSavedOnceAfterItIsChosen();
    void saveButtonAlsoSavesTheChosenForm();
    void printerOffsetFromTheSettingsMenu();

private:
    // Inserts an ER admission (admitted five days ago, discharged yesterday) and, unless summary
    // is empty, a CF4 row built from summary and linked through HOSPITALRECORDID; returns the
    // admission's id.
    qint64 admit(const QVariantMap &summary = {{"CF4POSTED", "N"}});
    void open(qint64 id);
    SummaryWindow &window() { return *m_fixture->app->summaryWindow; }
    // Runs a single-value query with id bound to its one placeholder.
    QVariant stored(const QString &sql, qint64 id) { return m_fixture->db.scalar(sql, {id}); }
    // A dialog step that keeps the preview's plan and closes the preview.
    ScriptedDialogs::Step keepPreview(PagePlan &plan)
    {
        // The plan is captured by reference, so the caller's PagePlan must still exist when the
        // preview opens; it does, because the button click that opens the preview runs to
        // completion before the caller reads plan. Rejecting closes the preview without printing.
        return [&plan](QDialog &dialog) {
            plan = static_cast<ReportPreview &>(dialog).plan();
            return int(QDialog::Rejected);
        };
    }
    // The number of traced SQL statements holding CURRENT_TIMESTAMP since open installed the
    // trace; formSavedOnceAfterItIsChosen compares differences of it to count saves.
    int clockReadings() const { return m_clockReadings; }

    // Holds the redirected native settings and the written PDFs; as a member it lives for the
    // whole test object, so settings written in one test are still there in the next.
    QTemporaryDir m_settings;
    std::unique_ptr<AppFixture> m_fixture;
    int m_clockReadings = 0;
};

void TestPrinting::initTestCase()
{
    // Points user-scope native QSettings at the temporary directory, so the printer offset test
    // never touches the real user's settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
}

void TestPrinting::init()
{
    // A new fixture per test keeps datasets, queued dialog steps and recorded messages from
    // leaking into the next test.
    m_fixture = std::make_unique<AppFixture>();
}

void TestPrinting::cleanup()
{
    m_fixture.reset();
}

qint64 TestPrinting::admit(const QVariantMap &summary)
{
    TestDb &db = m_fixture->db;
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 id = db.insert("HIS_HOSPITALRECORD", {{"LASTNAME", "DELA CRUZ"}, {"FIRSTNAME", "JUAN"}, {"ADMISSIONTYPE", "ER"},
                                                       {"CANCELLED", "N"}, {"DATETIMEADMITTED", now.addDays(-5)},
                                                       {"DATETIMEDISCHARGED", now.addDays(-1)}});
    // An empty map skips the CF4 row altogether, which leaves the forms as new records when the
    // patient is opened.
    if (!summary.isEmpty()) {
        QVariantMap row = summary;
        row.insert("HOSPITALRECORDID", double(id));
        db.insert("HIS_PHICCF4", row);
    }
    return id;
}

void TestPrinting::open(qint64 id)
{
    m_fixture->viewPatient(id);
    QVERIFY(window().isVisible());
    // The trace is installed only after viewPatient, so statements run while opening are not
    // counted; the bool from contains adds 0 or 1 per statement.
    m_fixture->dm().db_1.setTrace([this](const QString &sql, const QSqlQuery &) { m_clockReadings += sql.contains("CURRENT_TIMESTAMP"); });
}

void TestPrinting::viewPatientOpensTheFormsAndTheNotice()
{
    // No CF4 row, so forms 2, 3, 4 and 6 must open in Insert state; the OB row inserted next must
    // open in Edit with its stored value.
    const qint64 id = admit({});
    m_fixture->db.insert("HIS_PHICOB", {{"HOSPRECID", id}, {"EDC", "MAY 2021"}});
    m_fixture->start();
    open(id);
    Tdm_1 &dm = m_fixture->dm();
    for (int form : {2, 3, 4, 6})
        QCOMPARE(dm.formRecord(form)->state(), AbstractDataset::State::Insert);
    QCOMPARE(dm.qry_OB.state(), AbstractDataset::State::Edit);
    QCOMPARE(dm.qry_OB[u"EDC"].asString(), "MAY 2021");
    QCOMPARE(dm.qry_CF3[u"DEVORIENTATION"].asString(), "N"); // a new admission's CF3
    const MemTable &notice = m_fixture->app->reportHolder->tb_medicine;
    QCOMPARE(notice.state(), AbstractDataset::State::Insert);
    QVERIFY(notice[u"NOTICE"].isNull());
}

void TestPrinting::printSavesWhatIsShownThenPreviews()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    window().reasonTab->findChild<QPlainTextEdit *>("historyMemo")->setPlainText("FEVER FOR THREE DAYS");
    // Cleared so that the emptiness check after the click covers only the save and preview.
    m_fixture->messages.clear();
    PagePlan plan;
    m_fixture->dialogs.steps << keepPreview(plan);
    // The click runs the save and then opens the preview, which the queued keepPreview step
    // answers.
    QTest::mouseClick(window().printButton, Qt::LeftButton);

    QCOMPARE(m_fixture->dialogs.opened.last(), "reportPreview");
    QVERIFY2(m_fixture->messages.shown.isEmpty(), qPrintable(m_fixture->messages.texts().join('|')));
    QCOMPARE(stored("SELECT HISTORYOFPRESENTILLNESS FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?", id).toString(), "FEVER FOR THREE DAYS");
    QCOMPARE(plan.title, "frp_CF4");
    // The CF4 plan has two sheets, and the text typed into the history memo is among the first
    // sheet's items, which shows the preview used the saved text.
    QCOMPARE(plan.sheets.size(), 2);
    QVERIFY(std::any_of(plan.sheets[0].items.cbegin(), plan.sheets[0].items.cend(),
                        [](const PlannedItem &item) { return item.text() == u"FEVER FOR THREE DAYS"; }));
}

void TestPrinting::previewNamesTheBoxesThatContinue_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<QString>("note"); // empty: none shown
    QTest::newRow("history that fits") << 20 << QString();
    // 400 distinct words overflow the history box and raise the note naming it with its
    // continuation sheet; 20 words fit, and the label stays hidden.
    QTest::newRow("history that continues") << 400 << "Too long for their boxes: 1. History of Present Illness: continued on sheet 2";
}

void TestPrinting::previewNamesTheBoxesThatContinue()
{
    QFETCH(int, words);
    QFETCH(QString, note);
    QStringList history;
    // Words are numbered FEVER0, FEVER1 and so on so that every word is distinct.
    for (int word = 0; word < words; ++word)
        history << QStringLiteral("FEVER%1").arg(word);
    const qint64 id = admit({{"CF4POSTED", "N"}, {"HISTORYOFPRESENTILLNESS", history.join(' ')}});
    m_fixture->start();
    open(id);
    QString shown;
    bool visible = false;
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        const QLabel *label = static_cast<ReportPreview &>(dialog).continuedLabel;
        shown = label->text();
        visible = label->isVisibleTo(&dialog);
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(window().printButton, Qt::LeftButton);
    QCOMPARE(m_fixture->dialogs.opened.last(), "reportPreview");
    // The label must be visible exactly when the row expects a note, and then must show that note
    // word for word.
    QCOMPARE(visible, !note.isEmpty());
    if (visible)
        QCOMPARE(shown, note);
}

void TestPrinting::refusedSaveStopsThePrint()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    window().reasonTab->findChild<QPlainTextEdit *>("historyMemo")->setPlainText("TYPED BEFORE PRINTING");
    // Only UPDATE is refused; admit already inserted the CF4 row, so the save before printing is
    // an update.
    m_fixture->db.refuseWrites("HIS_PHICCF4", {"UPDATE"});
    m_fixture->messages.clear();
    QTest::mouseClick(window().printButton, Qt::LeftButton);
    // A refused save stops the print: no preview opens, one Error message names the refusal, and
    // the stored history stays null.
    QVERIFY(!m_fixture->dialogs.opened.contains("reportPreview"));
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    QCOMPARE(m_fixture->messages.shown[0].kind, MessageService::Kind::Error);
    QVERIFY(m_fixture->messages.shown[0].text.contains(TestDb::refusalText("HIS_PHICCF4")));
    QVERIFY(stored("SELECT HISTORYOFPRESENTILLNESS FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?", id).isNull());

    // With writes allowed again, the text still in the memo is saved by the next Print; a row
    // count of 1 shows it updated the existing row rather than inserting another.
    m_fixture->db.allowWrites("HIS_PHICCF4");
    PagePlan plan;
    m_fixture->dialogs.steps << keepPreview(plan);
    QTest::mouseClick(window().printButton, Qt::LeftButton);
    QCOMPARE(m_fixture->dialogs.opened.last(), "reportPreview");
    QCOMPARE(stored("SELECT COUNT(*) FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?", id).toInt(), 1);
    QCOMPARE(stored("SELECT HISTORYOFPRESENTILLNESS FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?", id).toString(), "TYPED BEFORE PRINTING");
}

void TestPrinting::previewExportsAndPrints()
{
    const qint64 id = admit({{"CF4POSTED", "N"}, {"HISTORYOFPRESENTILLNESS", "HEADACHE"}});
    m_fixture->start();
    open(id);
    const QString exported = m_settings.filePath("exported.pdf"), printed = m_settings.filePath("printed.pdf");
    ScriptedDialogs &dialogs = m_fixture->dialogs;
    // The outer step answers the preview; the steps inside are prepended so that the file dialog
    // and the print dialog, opened while the preview is still up, take them ahead of anything
    // queued later.
    dialogs.steps << [&](QDialog &dialog) {
        auto &preview = static_cast<ReportPreview &>(dialog);
        dialogs.steps.prepend([&](QDialog &files) {
            static_cast<QFileDialog &>(files).selectFile(exported);
            return int(QDialog::Accepted);
        });
        // The export runs inside the preview step, so its file dialog takes the step prepended
        // just above.
        preview.actExportPdf->trigger();
        // Printed into a file: the same pages (and no paper's offset).
        dialogs.steps.prepend([&](QDialog &print) {
            static_cast<QPrintDialog &>(print).printer()->setOutputFileName(printed);
            return int(QDialog::Accepted);
        });
        preview.actPrint->trigger();
        // Rejecting after both outputs closes the preview.
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(window().printButton, Qt::LeftButton);
    // The dialogs opened from the preview onward must be the preview, the export dialog and the
    // print dialog, in that order.
    QCOMPARE(dialogs.opened.mid(dialogs.opened.indexOf("reportPreview")), QStringList({"reportPreview", "exportDialog", "printDialog"}));
    // Both the exported and the printed file have two pages, with the history on the first page.
    for (const QString &file : {exported, printed}) {
        const auto pages = PdfPages::words(file);
        QCOMPARE(pages.size(), 2);
        QVERIFY(!PdfPages::find(pages, 0, "HEADACHE").isNull());
    }
}

void TestPrinting::printDialogChoosesSheetsAndCopies()
{
    const qint64 id = admit({{"CF4POSTED", "N"}, {"HISTORYOFPRESENTILLNESS", "HEADACHE"}});
    m_fixture->start();
    open(id);
    const QString printed = m_settings.filePath("first-sheet.pdf");
    ScriptedDialogs &dialogs = m_fixture->dialogs;
    int lastSheet = 0;
    bool pageSetupOffered = true;
    dialogs.steps << [&](QDialog &dialog) {
        auto &preview = static_cast<ReportPreview &>(dialog);
        // The preview must not offer a page setup action.
        pageSetupOffered = preview.findChild<QAction *>("actPageSetup") != nullptr;
        // Sheet 1 of the two, twice.
        dialogs.steps.prepend([&](QDialog &print) {
            auto &chosen = static_cast<QPrintDialog &>(print);
            // Read before the range is narrowed: the highest page the print dialog offers is the
            // number of sheets, 2 here.
            lastSheet = chosen.maxPage();
            QPrinter &printer = *chosen.printer();
            printer.setOutputFileName(printed);
            printer.setPrintRange(QPrinter::PageRange);
            // Sheet 1 only, two copies: the PDF then holds two pages, each a copy of the first
            // sheet.
            printer.setFromTo(1, 1);
            printer.setCopyCount(2);
            return int(QDialog::Accepted);
        });
        preview.actPrint->trigger();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(window().printButton, Qt::LeftButton);
    QVERIFY(!pageSetupOffered); // each form prints on its own paper
    QCOMPARE(lastSheet, 2);
    const auto pages = PdfPages::words(printed);
    QCOMPARE(pages.size(), 2);
    for (int page = 0; page < 2; ++page) {
        QVERIFY(!PdfPages::find(pages, page, "HEADACHE").isNull()); // page 1 of the CF4
        // COURSE is looked for as a word of the second sheet; it must be on neither page.
        QVERIFY(PdfPages::find(pages, page, "COURSE").isNull());    // not page 2
    }
}

void TestPrinting::formSavedOnceAfterItIsChosen()
{
    const qint64 id = admit();
    // The PCR row exists beforehand, and the admission carries a chief complaint that the save of
    // the chosen form must copy in.
    m_fixture->db.insert("HIS_PHICPCR", {{"HOSPRECID", double(id)}, {"FAMHISTORY", "NONE"}});
    m_fixture->db.exec("UPDATE HIS_HOSPITALRECORD SET CHIEFCOMPLAINT = 'FEVER' WHERE ID = ?", {id});
    m_fixture->start();
    open(id);
    // Choosing the clinical record selects tab 9 and saves the form at once, as the stored chief
    // complaint and UPDATEDBY show.
    QTest::mouseClick(window().clinicalRecordButton, Qt::LeftButton); // Patient's Clinical Record: tabs 9 and 10
    QCOMPARE(window().summaryTabs->currentIndex(), 9);
    // Saved with the admission's chief complaint, which every save copies in.
    QCOMPARE(stored("SELECT CHIEFCOMP FROM HIS_PHICPCR WHERE HOSPRECID = ?", id).toString(), "FEVER");
    QCOMPARE(stored("SELECT UPDATEDBY FROM HIS_PHICPCR WHERE HOSPRECID = ?", id).toInt(), m_fixture->app->session.userid);

    // The first tab change after the choice saves the record; later ones do not, until a form
    // is chosen again.
    const int before = clockReadings();
    window().summaryTabs->setCurrentIndex(10);
    QCOMPARE(clockReadings() - before, 1);
    window().summaryTabs->setCurrentIndex(9);
    // Going back to tab 9 adds no reading, so only the first tab change after the choice saved.
    QCOMPARE(clockReadings() - before, 1);
    QTest::mouseClick(window().clinicalRecordButton, Qt::LeftButton);
    // Choosing the form again re-arms the save, so the next tab change adds exactly one reading.
    const int chosenAgain = clockReadings();
    window().summaryTabs->setCurrentIndex(10);
    QCOMPARE(clockReadings() - chosenAgain, 1);
}

void TestPrinting::saveButtonAlsoSavesTheChosenForm()
{
    // A posted CF4: the Save button must not save the summary, so the only message is the success
    // text from saving the chosen OB form.
    const qint64 id = admit({{"CF4POSTED", "Y"}});
    m_fixture->db.insert("HIS_PHICOB", {{"HOSPRECID", id}, {"AOG", "30 WEEKS"}});
    m_fixture->start();
    open(id);
    QTest::mouseClick(window().obHistoryButton, Qt::LeftButton); // OB history and PE
    // Changed in the dataset directly, which the Save button must write along with the updater's
    // id.
    m_fixture->dm().qry_OB[u"AOG"] = "38 WEEKS";
    m_fixture->messages.clear();
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Saved successfully"}); // the posted summary is not saved
    QCOMPARE(stored("SELECT AOG FROM HIS_PHICOB WHERE HOSPRECID = ?", id).toString(), "38 WEEKS");
    QCOMPARE(stored("SELECT UPDATEDBYID FROM HIS_PHICOB WHERE HOSPRECID = ?", id).toInt(), m_fixture->app->session.userid);
}

void TestPrinting::printerOffsetFromTheSettingsMenu()
{
    m_fixture->start();
    // Resets the stored offset to a default point before the dialog opens, so the values checked
    // afterwards come only from this dialog.
    PrinterOffset::save({});
    m_fixture->dialogs.steps << [](QDialog &dialog) {
        auto &offset = static_cast<PrinterOffsetDialog &>(dialog);
        offset.horizontalEdit->setValue(4.5);
        // -25 is outside the spin box's range, so the box stops at its limit, and load returns -20
        // for the vertical offset.
        offset.verticalEdit->setValue(-25); // beyond the limit: the box stops at it
        // The step accepts the dialog itself and also returns Accepted as its result.
        offset.accept();
        return int(QDialog::Accepted);
    };
    m_fixture->main().printerOffsetAction->trigger();
    QCOMPARE(m_fixture->dialogs.opened.last(), "printerOffsetDialog");
    QCOMPARE(PrinterOffset::load(), QPointF(4.5, -20));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
