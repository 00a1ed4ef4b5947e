/*
 * Drives the clinical summary window end to end against a test database. Opening an admission
 * inserts or takes hold of its summary row. Save writes the form fields to their columns. Posting
 * must pass the completeness checks and a confirmation before it locks the tabs, and a posted
 * summary is not rewritten. User rights decide which tabs and buttons show. Each way of closing
 * releases the hold and copies the posting state back onto the admission. init builds a fresh
 * AppFixture and clears any kept typing, and cleanup drops the fixture. SummaryScenario helpers
 * admit patients, open them from the in-patient list and close by a chosen way. refuseWrites and
 * allowWrites make tables reject or accept writes, and scripted answers and choices reply to the
 * questions the window asks.
 */
#include "AppExit.h"
#include "DrugsTab.h"
#include "DsTab.h"
#include "KeptTyping.h"
#include "OrdersTab.h"
#include "ReasonTab.h"
#include "SignsTab.h"
#include "SummaryScenario.h"
#include "Workstation.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

using namespace SummaryScenario;
using Kind = MessageService::Kind;

// Each slot gets its own fixture from init, so no database or window state carries over between
// tests or data rows.
class TestSummaryWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openingInsertsTheSummaryAtOnce();
    void saveWritesTheCopiesAndKeepsOneRow();
    void failedSaveShowsOnlyTheError();
    void postingRefusedForAPatientStillAdmitted();
    void postingStopsAtTheFirstIncompleteTab();
    void postingNotConfirmedLeavesADraft();
    void postingConfirmed();
    void afterSaveAPostingAlsoSaysUpdated();
    void postedSummaryIsNeverWritten_data();
    void postedSummaryIsNeverWritten();
    void closeReleasesTheHolder();
    void rightsShapeTheWindow_data();
    void rightsShapeTheWindow();
    void anotherWorkstationsHoldIsAnnounced_data();
    void anotherWorkstationsHoldIsAnnounced();
    void zudUserChosenOnlyAfterAnOverride();

    // Closing
    void everyWayOfClosingRunsTheCloseSequence_data();
    void everyWayOfClosingRunsTheCloseSequence();
    void unsavedTypingIsSettledOnClosing_data();
    void unsavedTypingIsSettledOnClosing();
    void viewingAnotherPatientClosesTheOpenOneFirst_data();
    void viewingAnotherPatientClosesTheOpenOneFirst();
    void closeSequenceGoesOnAfterAFailedStep();
    void closeStepsFailingAlikeAreToldOnce();
    void closingAfterAnOverrideReleasesTheHold();
    void endingUnattendedSavesOrKeepsTheTyping_data();
    void endingUnattendedSavesOrKeepsTheTyping();

    // Refused writes
    void declinedPostingKeepsTheSummaryEditable();
    void refusedSaveIsRetried_data();
    void refusedSaveIsRetried();
    void refusedFirstSaveInsertsOnceOnRetry();
    void refusedPostingLeavesADraft_data();
    void refusedPostingLeavesADraft();
    void refusedZudChoiceIsRetried();

    // Form choice
    void choosingCf3LeavesTheCf4TabByItsRule();
    void referralMenuKeepsTheSaveMessage();

private:
    // Seeds an admission, discharged or not, with the given summary columns, and returns its id.
    qint64 admit(bool discharged, const QVariantMap &summary = {}) { return SummaryScenario::admit(m_fixture->db, discharged, summary); }
    void open(qint64 id);
    void close(Closing way);
    SummaryWindow &window() { return *m_fixture->app->summaryWindow; }
    // Reads one column of the summary row that belongs to the admission.
    QVariant stored(const QString &column, qint64 id) { return SummaryScenario::stored(m_fixture->db, column, id); }
    QVariant admission(const QString &column, qint64 id)
    {
        // The column name is formatted into the SQL text; only the id is bound as a parameter.
        return m_fixture->db.scalar(QString("SELECT %1 FROM HIS_HOSPITALRECORD WHERE ID = ?").arg(column), {id});
    }
    // The quantity of the first medicine line, changed and not yet written.
    void changeAMedicineLine()
    {
        MemTable &lines = m_fixture->dm().tb_Drugs;
        // The change is posted to the in-memory lines only; the next save of the medicine record
        // is what sends it to the database.
        lines.first();
        lines.edit();
        lines[u"QTY"] = 20.0;
        lines.post();
    }
    // Counts summary rows for the admission: 0 before the first insert and 1 afterwards, which
    // shows no duplicate row is created.
    int summaries(qint64 id) { return m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?", {id}).toInt(); }

    // Recreated in init and destroyed in cleanup.
    std::unique_ptr<AppFixture> m_fixture;
};

void TestSummaryWindow::init()
{
    m_fixture = std::make_unique<AppFixture>();
    // Test mode must be on before KeptTyping::folder is called, so the folder lies under the test
    // locations and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // Removes typing kept by earlier tests, so KeptTyping::read sees only what this test leaves.
    QDir(KeptTyping::folder()).removeRecursively();
}

void TestSummaryWindow::cleanup()
{
    // Destroying the fixture closes the app and its windows before the next test starts.
    m_fixture.reset();
}

// Opens the admission from the in-patient list, as a double-click does.
void TestSummaryWindow::open(qint64 id)
{
    // Opens the admission through the in-patient list and asserts that the window shows.
    view(*m_fixture->app, m_fixture->db, id);
    QVERIFY(window().isVisible());
}

void TestSummaryWindow::close(Closing way)
{
    SummaryScenario::close(*m_fixture->app, way);
}

void TestSummaryWindow::openingInsertsTheSummaryAtOnce()
{
    const qint64 id = admit(true);
    m_fixture->start("doctor", "doc1");
    const qint64 doctor = m_fixture->app->session.userid;
    open(id);

    QVERIFY2(m_fixture->messages.shown.isEmpty(), qPrintable(m_fixture->messages.texts().join('|')));
    // The row exists right after opening, before any Save.
    QCOMPARE(summaries(id), 1);
    QCOMPARE(stored("OBAPPLICABLE", id).toString(), "Y");
    QCOMPARE(stored("CREATEDBY", id).toLongLong(), doctor);
    QVERIFY(!stored("CREATEDDATETIME", id).isNull());
    // The hold records the user id, display name, workstation address and a time equal to the
    // creation time.
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), doctor);
    QCOMPARE(stored("RECORDHOLDERNAME", id).toString(), "DR. JOSE RIZAL");
    QCOMPARE(stored("RECORDHOLDERIP", id).toString(), GetIPAddress());
    QCOMPARE(stored("RECORDHOLDERTIME", id), stored("CREATEDDATETIME", id));
    // The label reads "(ER) ", the admission id, a dash, then the patient's name.
    QCOMPARE(window().patientLabel->text(), QString("(ER) %1-DELA CRUZ, JUAN PONCE").arg(id));
    QVERIFY(window().dischargedLabel->isVisibleTo(&window()));
    QCOMPARE(window().summaryTabs->currentIndex(), 0);

    window().close();
    open(id); // the same summary again: held again, not updated (nothing was changed)
    QCOMPARE(summaries(id), 1);
    // UPDATEDBY and UPDATEDDATETIME stay null, which shows that the second open did not write an
    // update.
    QVERIFY(stored("UPDATEDBY", id).isNull());
    QVERIFY(stored("UPDATEDDATETIME", id).isNull());
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), doctor);
    QVERIFY(m_fixture->messages.shown.isEmpty());
}

void TestSummaryWindow::saveWritesTheCopiesAndKeepsOneRow()
{
    const qint64 id = admit(true);
    m_fixture->start("doctor", "doc1");
    open(id);
    // The dataset's field names differ from the table's columns; the checks below show each
    // pairing as it is stored.
    Dataset &summary = m_fixture->dm().qry_RFA;
    summary[u"SYSTOLIC"] = "130";
    summary[u"DIALOTIC"] = "90";
    summary[u"PAIN_SITE"] = "EPIGASTRIC";
    summary[u"SKINMUSCLES"] = "Y";
    // Two presses check that a second save updates the same row and repeats the same two messages.
    for (int press = 0; press < 2; ++press)
        QTest::mouseClick(window().saveButton, Qt::LeftButton);

    // The Save button saves the medicine record first, with its message.
    const QString drugsSaved = QStringLiteral("Updating medicine record complete.\r\n\r\n1 medicine line(s) saved.");
    QCOMPARE(m_fixture->messages.texts(MessageService::Kind::Information),
             QStringList({drugsSaved, "Updated successfully", drugsSaved, "Updated successfully"}));
    QCOMPARE(summaries(id), 1);
    QCOMPARE(stored("SYSTOLICBP", id).toString(), "130");
    QCOMPARE(stored("DIASTOLICBP", id).toString(), "90");
    QCOMPARE(stored("PAINOTH", id).toString(), "EPIGASTRIC");
    QCOMPARE(stored("SKINDECMO", id).toString(), "Y");
    // The admission mirrors the summary's posting state.
    QCOMPARE(m_fixture->db.scalar("SELECT CF4POSTED FROM HIS_HOSPITALRECORD WHERE ID = ?", {id}), stored("CF4POSTED", id));
}

void TestSummaryWindow::failedSaveShowsOnlyTheError()
{
    const qint64 id = admit(true, {{"CF4POSTED", "N"}});
    m_fixture->start("doctor", "doc1");
    open(id);
    // Only UPDATE is refused, so the row inserted on opening survives and only the save's update
    // fails.
    m_fixture->db.refuseWrites("HIS_PHICCF4", {"UPDATE"});
    // Messages from opening are cleared, so only the save's messages are counted.
    m_fixture->messages.clear();
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    // The medicine record saved; the summary did not, and nothing claims it did.
    QCOMPARE(m_fixture->messages.shown.size(), 2);
    QCOMPARE(m_fixture->messages.shown[0].text, "Updating medicine record complete.\r\n\r\n1 medicine line(s) saved.");
    QCOMPARE(m_fixture->messages.shown[1].kind, MessageService::Kind::Error);
    QVERIFY(m_fixture->messages.shown[1].text.contains(TestDb::refusalText("HIS_PHICCF4")));
}

void TestSummaryWindow::postingRefusedForAPatientStillAdmitted()
{
    // The patient is not discharged, so posting is refused before any completeness check.
    const qint64 id = admit(false, completeSummary());
    m_fixture->start("doctor", "doc1");
    open(id);
    m_fixture->messages.clear();
    QTest::mouseClick(window().postedBox, Qt::LeftButton);
    // That refusal is the only message, the box stays unchecked and the column stays "N".
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Patient is not yet discharged! Cannot post CF4 at the moment."});
    QVERIFY(!window().postedBox->isChecked());
    QCOMPARE(stored("CF4POSTED", id).toString(), "N");
}

void TestSummaryWindow::postingStopsAtTheFirstIncompleteTab()
{
    QVariantMap noSigns = completeSummary();
    // Removing the one checked sign leaves the signs tab without any checked sign.
    noSigns.remove("FEVER");
    const qint64 id = admit(true, noSigns);
    m_fixture->start("doctor", "doc1");
    open(id);
    m_fixture->messages.clear();
    QTest::mouseClick(window().postedBox, Qt::LeftButton);
    // Tab 1's warning, then the refusal; the tabs after it are not examined.
    QCOMPARE(m_fixture->messages.texts(), QStringList({"Required to check atleast one signs/symptoms",
                                                       "Pls. fill in all required fields! Cannot post CF4 at the moment."}));
    // The warning's caption names the tab that failed.
    QCOMPARE(m_fixture->messages.shown[0].caption, "PERTINENT SIGNS AND SYMPTOMS");
    QVERIFY(!window().postedBox->isChecked());
    QCOMPARE(stored("CF4POSTED", id).toString(), "N");
}

void TestSummaryWindow::postingNotConfirmedLeavesADraft()
{
    const qint64 id = admit(true, completeSummary());
    m_fixture->start("doctor", "doc1");
    open(id);
    m_fixture->messages.clear();
    // Declining the confirmation must leave the box unchecked and enabled, with nothing stamped.
    m_fixture->messages.answers = {false};
    QTest::mouseClick(window().postedBox, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(MessageService::Kind::Confirmation),
             QStringList{"Note: No changes can be made after posting. Do you want to continue?"});
    QVERIFY(!window().postedBox->isChecked());
    QVERIFY(window().postedBox->isEnabled());
    QCOMPARE(stored("CF4POSTED", id).toString(), "N");
    QVERIFY(stored("CF4POSTEDBY", id).isNull());
}

void TestSummaryWindow::postingConfirmed()
{
    const qint64 id = admit(true, completeSummary());
    m_fixture->start("doctor", "doc1");
    open(id);
    m_fixture->messages.clear();
    // No answer is scripted, and the posting goes through.
    QTest::mouseClick(window().postedBox, Qt::LeftButton);

    QCOMPARE(m_fixture->messages.texts(), QStringList({"Note: No changes can be made after posting. Do you want to continue?",
                                                       "Patient Clinical Summary has been posted successfully!"}));
    QCOMPARE(stored("CF4POSTED", id).toString(), "Y");
    // The poster's id and time are stamped, and the admission row is set to "Y" as well.
    QCOMPARE(stored("CF4POSTEDBY", id).toLongLong(), m_fixture->app->session.userid);
    QVERIFY(!stored("CF4POSTEDDATETIME", id).isNull());
    QCOMPARE(stored("PERTINENTMEDHISTORY", id).toString(), "ASTHMA; ");
    QCOMPARE(m_fixture->db.scalar("SELECT CF4POSTED FROM HIS_HOSPITALRECORD WHERE ID = ?", {id}).toString(), "Y");
    // The tabs are read-only now.
    QVERIFY(window().postedBox->isChecked());
    QVERIFY(!window().postedBox->isEnabled());
    QVERIFY(!window().reasonTab->historyMemo->isEnabled());
    QVERIFY(!window().drugsTab->saveRecordButton->isEnabled());
    // After posting, the window returns to the first tab.
    QCOMPARE(window().summaryTabs->currentIndex(), 0);
}

void TestSummaryWindow::afterSaveAPostingAlsoSaysUpdated()
{
    const qint64 id = admit(true, completeSummary());
    m_fixture->start("doctor", "doc1");
    open(id);
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    // The messages from Save are cleared, so the leading "Updated successfully" below comes from
    // the posting itself.
    m_fixture->messages.clear();
    QTest::mouseClick(window().postedBox, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(), QStringList({"Updated successfully",
                                                       "Note: No changes can be made after posting. Do you want to continue?",
                                                       "Patient Clinical Summary has been posted successfully!"}));
    QCOMPARE(stored("CF4POSTED", id).toString(), "Y");
}

void TestSummaryWindow::postedSummaryIsNeverWritten_data()
{
    QTest::addColumn<QString>("path");
    // Five paths, each of which writes the summary when it is not posted.
    for (const char *path : {"Save", "tab change", "form button", "ZUD choice", "close"})
        QTest::newRow(path) << QString(path);
}

// Every way the window writes the summary passes one guard: a posted summary stays as posted,
// whatever got into the open row.
void TestSummaryWindow::postedSummaryIsNeverWritten()
{
    QFETCH(QString, path);
    QVariantMap posted = completeSummary();
    // A posted row with a recorded pain site, so any write would show up as a changed site or a
    // new update time.
    posted.insert({{"CF4POSTED", "Y"}, {"PAIN", "Y"}, {"PAIN_SITE", "LEFT FLANK"}});
    const qint64 id = admit(true, posted);
    m_fixture->start("doctor", "doc1");
    open(id);
    // On the signs tab the editors are disabled for a posted summary.
    window().summaryTabs->setCurrentIndex(1);
    QVERIFY(!window().signsTab->painSiteEdit->isEnabled());
    QVERIFY(!window().signsTab->othersEdit->isEnabled());
    const QVariant updated = stored("UPDATEDDATETIME", id);
    // The field is changed in the dataset directly, behind the disabled editors, so only the guard
    // can stop it being written.
    m_fixture->dm().qry_RFA[u"PAIN_SITE"] = "CHANGED";
    m_fixture->messages.clear();
    QTest::qWait(5); // a later save would stamp a later time

    if (path == "Save") {
        QTest::mouseClick(window().saveButton, Qt::LeftButton);
        // Save still reports success, yet the checks below show that nothing was written.
        QCOMPARE(m_fixture->messages.texts(), QStringList{"Saved successfully"});
    } else if (path == "tab change") {
        window().summaryTabs->setCurrentIndex(2);
    } else if (path == "form button") {
        QTest::mouseClick(window().dischargeSummaryButton, Qt::LeftButton);
    } else if (path == "ZUD choice") {
        // The scripted step signs the physician in when the override opens its sign-in dialog.
        m_fixture->dialogs.steps << AppFixture::signIn("doctor", "doc1");
        QTest::mouseClick(window().overrideButton, Qt::LeftButton);
        // The choice stays disabled on a posted summary, so activated is emitted by hand to reach
        // its handler anyway.
        QVERIFY(!window().zudBox->isEnabled());
        window().zudBox->setCurrentIndex(0);
        emit window().zudBox->activated(0);
    } else {
        close(Closing::CloseButton);
        QVERIFY(m_fixture->messages.shown.isEmpty()); // nothing to ask about
    }
    QVERIFY2(m_fixture->messages.texts(Kind::Error).isEmpty(), qPrintable(m_fixture->messages.texts().join('|')));
    // The site, the update time and the chosen user all remain as they were stored.
    QCOMPARE(stored("PAIN_SITE", id).toString(), "LEFT FLANK");
    QCOMPARE(stored("UPDATEDDATETIME", id), updated);
    QVERIFY(stored("ZUDID", id).isNull());
}

void TestSummaryWindow::closeReleasesTheHolder()
{
    const qint64 id = admit(true);
    m_fixture->start("doctor", "doc1");
    open(id);
    QVERIFY(!stored("RECORDHOLDERID", id).isNull());
    m_fixture->messages.clear();
    window().close();
    QVERIFY(m_fixture->messages.shown.isEmpty()); // nothing typed, nothing asked
    // All four hold columns are cleared; the column name is the failure message.
    for (const char *column : {"RECORDHOLDERID", "RECORDHOLDERNAME", "RECORDHOLDERIP", "RECORDHOLDERTIME"})
        QVERIFY2(stored(column, id).isNull(), column);
    QVERIFY(!window().isVisible());
    // Closing releases the hold but keeps the row.
    QCOMPARE(summaries(id), 1);
}

void TestSummaryWindow::rightsShapeTheWindow_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("postingRight");
    QTest::addColumn<bool>("pharmacyOnly");
    // Three users: one with the posting right, one without it, and one with pharmacy access only.
    QTest::newRow("posting right") << "doctor" << "doc1" << true << false;
    QTest::newRow("no posting right") << "admin" << "admin1" << false << false;
    QTest::newRow("pharmacy access") << "pharma" << "rx1" << false << true;
}

void TestSummaryWindow::rightsShapeTheWindow()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, postingRight);
    QFETCH(bool, pharmacyOnly);
    const qint64 id = admit(true);
    m_fixture->start(user, password);
    open(id);
    QTabWidget *tabs = window().summaryTabs;
    // The posting box and the print button show only with the posting right.
    QCOMPARE(window().postedBox->isVisibleTo(&window()), postingRight);
    QCOMPARE(window().printButton->isVisibleTo(&window()), postingRight);
    QStringList visible;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // Hidden tabs are skipped, so the list holds only the titles the user can see.
        if (tabs->isTabVisible(tab))
            visible << tabs->tabText(tab);
    }
    if (pharmacyOnly) {
        // A pharmacy user sees the single Rx tab, which sits at index 5, and it is selected.
        QCOMPARE(visible, QStringList{"Drugs and Medicine (Rx Access)"});
        QCOMPARE(tabs->currentIndex(), 5);
    } else {
        // The other users see six tabs, the last of them the medicine tab.
        QCOMPARE(visible.size(), 6);
        QCOMPARE(visible.last(), "Drugs and Medicine");
    }
    const QList<QWidget *> formButtons = {window().dischargeSummaryButton, window().medicalAbstractButton, window().clinicalRecordButton,
                                          window().obHistoryButton, window().cf3Button, window().referralButton};
    // The six form buttons are hidden for pharmacy access only.
    for (QWidget *button : formButtons)
        QCOMPARE(button->isVisibleTo(&window()), !pharmacyOnly);
}

void TestSummaryWindow::anotherWorkstationsHoldIsAnnounced_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("name");
    // Even the signed-in login itself is announced when its hold was stamped from another
    // workstation address.
    QTest::newRow("another user") << "admin" << "ADMIN ONLY";
    QTest::newRow("the same user elsewhere") << "doctor" << "DR. JOSE RIZAL";
}

void TestSummaryWindow::anotherWorkstationsHoldIsAnnounced()
{
    QFETCH(QString, holder);
    QFETCH(QString, name);
    const qint64 other = m_fixture->db.scalar("SELECT ID FROM USERADMIN WHERE LOGINNAME = ?", {holder}).toLongLong();
    // The hold started 8120 seconds ago (2 h 15 min 20 s); the message shows "(2 h 15 min ago)",
    // and the extra 20 seconds keep a slow run inside the same minute.
    const QDateTime since = QDateTime::currentDateTime().addSecs(-(2 * 3600 + 15 * 60 + 20));
    const qint64 id = admit(true, {{"CF4POSTED", "N"}, {"RECORDHOLDERID", other}, {"RECORDHOLDERNAME", name},
                                   {"RECORDHOLDERIP", "10.0.4.17"}, {"RECORDHOLDERTIME", since}});
    m_fixture->start("doctor", "doc1");
    open(id);
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    QCOMPARE(m_fixture->messages.shown[0].kind, MessageService::Kind::Warning);
    const QString text = m_fixture->messages.shown[0].text;
    // The warning names the holder, that workstation's address and the start time in the
    // month-day-year 12-hour format.
    QVERIFY2(text.contains(name) && text.contains("10.0.4.17") && text.contains(Values::mdyTime12(since)), qPrintable(text));
    QVERIFY2(text.contains("(2 h 15 min ago)"), qPrintable(text)); // how old the hold is
    // The user goes on: the summary is now held here.
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), m_fixture->app->session.userid);
}

void TestSummaryWindow::zudUserChosenOnlyAfterAnOverride()
{
    const qint64 id = admit(true);
    m_fixture->start("admin", "admin1");
    open(id);
    QComboBox *zud = window().zudBox;
    // The choice is locked until an override signs someone in.
    QVERIFY(!zud->isEnabled());
    // The override signs someone in (here the physician), then opens the choice.
    m_fixture->dialogs.steps << AppFixture::signIn("doctor", "doc1");
    QTest::mouseClick(window().overrideButton, Qt::LeftButton);
    QCOMPARE(m_fixture->app->session.username, "DR. JOSE RIZAL");
    QVERIFY(zud->isEnabled());
    QCOMPARE(zud->count(), 1); // the active users linked to a physician
    zud->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
    // pick would emit it.
    emit zud->activated(0);
    QCOMPARE(stored("ZUDNAME", id).toString(), "DR. JOSE RIZAL");
    // The chosen user's id and name are written straight away, without a Save.
    QCOMPARE(stored("ZUDID", id).toLongLong(), m_fixture->db.scalar("SELECT ID FROM USERADMIN WHERE LOGINNAME = 'doctor'").toLongLong());
    // Every save locks the choice again.
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    QVERIFY(!zud->isEnabled());
}

// Closing ---------------------------------------------------------------------------------------

void TestSummaryWindow::everyWayOfClosingRunsTheCloseSequence_data()
{
    // The four ways of closing; the int values are cast back to Closing in the test.
    QTest::addColumn<int>("way");
    QTest::newRow("Close button") << int(Closing::CloseButton);
    QTest::newRow("Esc") << int(Closing::Escape);
    QTest::newRow("close box") << int(Closing::CloseBox);
    QTest::newRow("program exit") << int(Closing::ProgramExit);
}

void TestSummaryWindow::everyWayOfClosingRunsTheCloseSequence()
{
    QFETCH(int, way);
    const qint64 id = admit(true, {{"CF4POSTED", "N"}});
    m_fixture->start("doctor", "doc1");
    MainWindow &main = m_fixture->main();
    // Auto refresh is switched on, so the refresh timer should run whenever no summary is open.
    main.autoRefreshBox->setChecked(true);
    open(id);
    QVERIFY(!main.refreshTimer->isActive()); // paused while the summary is open
    // The admission's mirror went astray meanwhile; closing mirrors the summary again.
    m_fixture->db.exec("UPDATE HIS_HOSPITALRECORD SET CF4POSTED = 'X' WHERE ID = ?", {id});
    // The spies show that closed fires exactly once and that the program ends only for the
    // program-exit way.
    QSignalSpy closed(&window(), &SummaryWindow::closed);
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);
    m_fixture->messages.clear();

    close(Closing(way));
    QVERIFY(!window().isVisible());
    QCOMPARE(closed.count(), 1);
    QVERIFY(stored("RECORDHOLDERID", id).isNull());
    // The admission's "X" is replaced by the summary's "N".
    QCOMPARE(admission("CF4POSTED", id).toString(), "N");
    QVERIFY(main.refreshTimer->isActive()); // the list takes over again
    // With nothing typed, no way of closing asks a question.
    QVERIFY(m_fixture->messages.shown.isEmpty());
    QCOMPARE(ending.count(), way == int(Closing::ProgramExit) ? 1 : 0);
}

void TestSummaryWindow::unsavedTypingIsSettledOnClosing_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("answer"); // 0 Yes, 1 No, 2 Cancel
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("staysOpen");
    // Yes writes and closes, No closes without writing, and Cancel keeps the window open with the
    // typing in place.
    QTest::newRow("Close, Yes") << int(Closing::CloseButton) << 0 << true << false;
    QTest::newRow("Close, No") << int(Closing::CloseButton) << 1 << false << false;
    QTest::newRow("Close, Cancel") << int(Closing::CloseButton) << 2 << false << true;
    QTest::newRow("Esc, Cancel") << int(Closing::Escape) << 2 << false << true;
    QTest::newRow("close box, Yes") << int(Closing::CloseBox) << 0 << true << false;
    QTest::newRow("exit, Cancel") << int(Closing::ProgramExit) << 2 << false << true;
    QTest::newRow("exit, No") << int(Closing::ProgramExit) << 1 << false << false;
}

void TestSummaryWindow::unsavedTypingIsSettledOnClosing()
{
    QFETCH(int, way);
    QFETCH(int, answer);
    QFETCH(bool, written);
    QFETCH(bool, staysOpen);
    const qint64 id = admit(true, {{"CF4POSTED", "N"}, {"HISTORYOFPRESENTILLNESS", "FEVER"}});
    m_fixture->start("doctor", "doc1");
    open(id);
    QSignalSpy ending(&AppExit::instance(), &AppExit::terminating);
    // " AND COUGH" is appended to "FEVER", so a write shows up as "FEVER AND COUGH".
    typeInto(window().reasonTab->historyMemo, " AND COUGH");
    m_fixture->messages.clear();
    // The scripted choice is the index of the button pressed.
    m_fixture->messages.choices = {answer};

    close(Closing(way));
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Save changes to the clinical summary?"});
    QCOMPARE(m_fixture->messages.offered.value(0), QStringList({"Yes", "No", "Cancel"}));
    QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), written ? "FEVER AND COUGH" : "FEVER");
    QCOMPARE(window().isVisible(), staysOpen);
    // The hold is released exactly when the window closes.
    QCOMPARE(stored("RECORDHOLDERID", id).isNull(), !staysOpen);
    if (staysOpen)
        QCOMPARE(window().reasonTab->historyMemo->toPlainText(), "FEVER AND COUGH");
    // The program ends only for the exit way, and only when it was not cancelled.
    QCOMPARE(ending.count(), way == int(Closing::ProgramExit) && !staysOpen ? 1 : 0);
}

void TestSummaryWindow::endingUnattendedSavesOrKeepsTheTyping_data()
{
    QTest::addColumn<QString>("refused"); // the table that refuses the save, if any
    // The empty row refuses nothing, so the unattended end saves just as Save would.
    QTest::newRow("saved as Save would") << QString();
    QTest::newRow("summary refused: kept") << "HIS_PHICCF4";
    QTest::newRow("discharge summary refused: kept") << "HIS_PHICDISCHARGESUMMARY";
}

// The workstation ends the program (an update) while typing is unsaved: nobody answers, so it
// is saved; what the database refuses is kept and offered when the admission is opened again.
void TestSummaryWindow::endingUnattendedSavesOrKeepsTheTyping()
{
    QFETCH(QString, refused);
    const qint64 id = admit(true, {{"CF4POSTED", "N"}, {"HISTORYOFPRESENTILLNESS", "FEVER"}});
    m_fixture->start("doctor", "doc1");
    open(id);
    typeInto(window().reasonTab->historyMemo, " AND COUGH");
    // In the discharge-summary row, that form is selected and typed into, so its own table's
    // refusal can be checked.
    const bool formRefused = refused == "HIS_PHICDISCHARGESUMMARY";
    if (formRefused) {
        window().selectForm(SummaryWindow::DischargeSummary);
        typeInto(window().dsTab->courseInTheWard, "AFEBRILE ON DAY 3");
    }
    if (!refused.isEmpty())
        m_fixture->db.refuseWrites(refused);
    m_fixture->messages.clear();

    // Ends the program with nobody there to answer, so no question can settle the unsaved typing.
    AppExit::endUnattended();
    QVERIFY(!window().isVisible());
    // A summary table that refuses every write cannot have its hold released either.
    QCOMPARE(stored("RECORDHOLDERID", id).isNull(), refused != "HIS_PHICCF4");
    // Only a refusal of the summary table itself keeps the history column at "FEVER".
    QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), refused == "HIS_PHICCF4" ? "FEVER" : "FEVER AND COUGH");
    // Typing is kept on disk exactly when some write was refused.
    QCOMPARE(KeptTyping::read(id).has_value(), !refused.isEmpty());
    if (refused.isEmpty())
        return;

    // Opened again with the database writable: Restore puts the typing back, unsaved, and Save writes it.
    m_fixture->db.allowWrites(refused);
    m_fixture->messages.clear();
    // Choice 0 is Restore among the three buttons offered.
    m_fixture->messages.choices = {0};
    open(id);
    QCOMPARE(m_fixture->messages.offered.value(0), QStringList({"Restore", "Discard", "Later"}));
    // Restoring deletes the kept copy, so it is not offered a second time.
    QVERIFY(!KeptTyping::read(id));
    QCOMPARE(window().reasonTab->historyMemo->toPlainText(), "FEVER AND COUGH");
    // The restored typing also brings back the form that was selected.
    if (formRefused)
        QCOMPARE(window().report, int(SummaryWindow::DischargeSummary));
    // Both questions asked while closing are answered with their first button.
    m_fixture->messages.choices = {0, 0};
    close(Closing::CloseButton);
    QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER AND COUGH");
    if (formRefused)
        QCOMPARE(m_fixture->db.scalar("SELECT COURSEINTHEWARD FROM HIS_PHICDISCHARGESUMMARY WHERE HOSPRECID = ?", {id}).toString(),
                 "AFEBRILE ON DAY 3");
}

void TestSummaryWindow::viewingAnotherPatientClosesTheOpenOneFirst_data()
{
    QTest::addColumn<int>("answer"); // to "Save changes…?": 0 Yes, 2 Cancel
    QTest::newRow("saved and closed") << 0;
    QTest::newRow("kept open") << 2;
}

void TestSummaryWindow::viewingAnotherPatientClosesTheOpenOneFirst()
{
    QFETCH(int, answer);
    const qint64 first = admit(true, {{"CF4POSTED", "N"}});
    // The second admission is not opened here, so it has no summary row until it is viewed.
    const qint64 second = admit(true);
    m_fixture->start("doctor", "doc1");
    const qint64 doctor = m_fixture->app->session.userid;
    Tdm_1 &dm = m_fixture->dm();
    open(first);
    typeInto(window().reasonTab->historyMemo, "FIRST PATIENT");
    m_fixture->messages.clear();
    m_fixture->messages.choices = {answer};

    // Moves the in-patient list to the second admission, then views it just as a double-click
    // would.
    QVERIFY(dm.brw_IpdList.locate(u"ID", second));
    m_fixture->main().viewPatientAction->trigger();
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Save changes to the clinical summary?"});
    // Yes saves and closes the first admission, then shows the second; Cancel keeps the first one
    // open.
    const qint64 shown = answer == 0 ? second : first;
    QVERIFY(window().isVisible());
    QCOMPARE(window().patientLabel->text(), QString("(ER) %1-DELA CRUZ, JUAN PONCE").arg(shown));
    // The label, the orders tab, the summary dataset and the hold all follow the admission that is
    // now shown.
    QCOMPARE(window().ordersTab->refid(), shown);
    QCOMPARE(dm.qry_RFA[u"HOSPITALRECORDID"].asLargeInt(), shown);
    QCOMPARE(stored("RECORDHOLDERID", shown).toLongLong(), doctor);
    if (answer == 0) {
        QCOMPARE(stored("HISTORYOFPRESENTILLNESS", first).toString(), "FIRST PATIENT");
        QVERIFY(stored("RECORDHOLDERID", first).isNull());
        // The second admission starts with an empty history memo.
        QVERIFY(window().reasonTab->historyMemo->toPlainText().isEmpty());
    } else {
        QVERIFY(stored("HISTORYOFPRESENTILLNESS", first).isNull());
        QCOMPARE(window().reasonTab->historyMemo->toPlainText(), "FIRST PATIENT");
        // Cancelling stops before the second admission's summary row is inserted.
        QCOMPARE(summaries(second), 0);
    }

    // The admission already open only comes to the front.
    m_fixture->messages.clear();
    QVERIFY(dm.brw_IpdList.locate(u"ID", shown));
    m_fixture->main().viewPatientAction->trigger();
    QVERIFY(m_fixture->messages.shown.isEmpty());
    QVERIFY(window().isVisible());
    // The hold stays with the same user and nothing is asked.
    QCOMPARE(stored("RECORDHOLDERID", shown).toLongLong(), doctor);
}

void TestSummaryWindow::closeSequenceGoesOnAfterAFailedStep()
{
    const qint64 id = admit(true, {{"CF4POSTED", "N"}});
    m_fixture->start("doctor", "doc1");
    open(id);
    changeAMedicineLine(); // one the database will not take
    // Only updates to the medicine lines are refused, so the first step of closing fails.
    m_fixture->db.refuseWrites("HIS_PHICDRUGS", {"UPDATE"});
    // The admission's posting state is set astray, to check that closing still copies the
    // summary's state back.
    m_fixture->db.exec("UPDATE HIS_HOSPITALRECORD SET CF4POSTED = 'X' WHERE ID = ?", {id});
    QSignalSpy closed(&window(), &SummaryWindow::closed);
    m_fixture->messages.clear();

    close(Closing::CloseButton);
    const QStringList errors = m_fixture->messages.texts(Kind::Error);
    // Exactly one error, and it comes from the medicine step.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(TestDb::refusalText("HIS_PHICDRUGS")), qPrintable(errors[0]));
    // The hold is released and the admission mirrors the summary all the same.
    QVERIFY(stored("RECORDHOLDERID", id).isNull());
    QCOMPARE(admission("CF4POSTED", id).toString(), "N");
    // The later steps still run, and the window closes.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!window().isVisible());
}

// A database that refuses every step alike (held busy elsewhere) is told of once, naming the steps.
void TestSummaryWindow::closeStepsFailingAlikeAreToldOnce()
{
    const qint64 id = admit(true, {{"CF4POSTED", "N"}});
    m_fixture->start("doctor", "doc1");
    open(id);
    changeAMedicineLine();
    m_fixture->db.exec("UPDATE HIS_HOSPITALRECORD SET CF4POSTED = 'X' WHERE ID = ?", {id});
    // All three tables refuse updates with the same reason text.
    for (const char *table : {"HIS_PHICDRUGS", "HIS_PHICCF4", "HIS_HOSPITALRECORD"})
        m_fixture->db.refuseWrites(table, {"UPDATE"}, {}, "held busy");
    m_fixture->messages.clear();

    close(Closing::CloseButton);
    const QStringList errors = m_fixture->messages.texts(Kind::Error);
    QCOMPARE(errors.size(), 1);
    // The single message names the three steps in order, followed by the shared reason.
    QVERIFY2(errors[0].startsWith("Saving the medicine record, releasing the hold on the clinical summary and updating the "
                                  "admission's posting state: ") &&
                 errors[0].contains("held busy"),
             qPrintable(errors[0]));
    QVERIFY(!window().isVisible());
}

// The hold is the one the window stamped, also when someone else has signed in since.
void TestSummaryWindow::closingAfterAnOverrideReleasesTheHold()
{
    const qint64 id = admit(true, {{"CF4POSTED", "N"}});
    m_fixture->start("doctor", "doc1");
    open(id);
    // The override signs in a different user, so the session no longer matches the user who
    // stamped the hold.
    m_fixture->dialogs.steps << AppFixture::signIn("admin", "admin1");
    QTest::mouseClick(window().overrideButton, Qt::LeftButton);
    QCOMPARE(m_fixture->app->session.username, "ADMIN ONLY");
    close(Closing::CloseButton);
    // The stamped hold is released even though the session user has changed.
    QVERIFY(stored("RECORDHOLDERID", id).isNull());
}

// Refused writes ---------------------------------------------------------------------------------

void TestSummaryWindow::declinedPostingKeepsTheSummaryEditable()
{
    const qint64 id = admit(true, completeSummary());
    m_fixture->start("doctor", "doc1");
    open(id);
    // The posting is declined, which leaves the summary a draft.
    m_fixture->messages.answers = {false};
    QTest::mouseClick(window().postedBox, Qt::LeftButton);
    m_fixture->messages.clear();

    QPlainTextEdit *history = window().reasonTab->historyMemo;
    // The editors still accept typing after the declined posting.
    typeInto(history, " WITH CHILLS");
    QCOMPARE(history->toPlainText(), "FEVER FOR 3 DAYS WITH CHILLS");
    // Changing tabs saves the summary, with no error.
    window().summaryTabs->setCurrentIndex(1);
    QVERIFY2(m_fixture->messages.texts(Kind::Error).isEmpty(), qPrintable(m_fixture->messages.texts().join('|')));
    QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER FOR 3 DAYS WITH CHILLS");
}

void TestSummaryWindow::refusedSaveIsRetried_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("table");
    // The refused table is either the summary or the admission, combined with each path that
    // saves.
    QTest::newRow("Save, summary refused") << "Save" << "HIS_PHICCF4";
    QTest::newRow("Save, admission refused") << "Save" << "HIS_HOSPITALRECORD";
    QTest::newRow("tab change, summary refused") << "tab change" << "HIS_PHICCF4";
    QTest::newRow("tab change, admission refused") << "tab change" << "HIS_HOSPITALRECORD";
    QTest::newRow("form button, summary refused") << "form button" << "HIS_PHICCF4";
    QTest::newRow("closing with Yes, summary refused") << "close" << "HIS_PHICCF4";
}

// A refused save shows the driver's text and nothing else, writes nothing of the summary and the
// admission, keeps what was typed; once the cause is gone, the same action writes it once.
void TestSummaryWindow::refusedSaveIsRetried()
{
    QFETCH(QString, path);
    QFETCH(QString, table);
    const qint64 id = admit(true, {{"CF4POSTED", "N"}, {"HISTORYOFPRESENTILLNESS", "FEVER"}});
    m_fixture->start("doctor", "doc1");
    open(id);
    // Typing goes into both memos; the chief complaint is also written to the admission, as the
    // checks on CHIEFCOMPLAINT show.
    typeInto(window().reasonTab->chiefComplaintMemo, " AND COLDS");
    typeInto(window().reasonTab->historyMemo, " AND COUGH");
    const QVariant stamp = stored("UPDATEDDATETIME", id);
    m_fixture->db.refuseWrites(table);
    // The same action runs twice, first against the refusal and then after it is lifted.
    const auto act = [&] {
        m_fixture->messages.clear();
        if (path == "Save") {
            QTest::mouseClick(window().saveButton, Qt::LeftButton);
        } else if (path == "tab change") {
            // Switches between tabs 1 and 2, so every call is a real change of tab.
            window().summaryTabs->setCurrentIndex(window().summaryTabs->currentIndex() == 1 ? 2 : 1);
        } else if (path == "form button") {
            QTest::mouseClick(window().dischargeSummaryButton, Qt::LeftButton);
        } else {
            m_fixture->messages.choices = {0}; // save the changes
            close(Closing::CloseButton);
        }
    };

    act();
    const QStringList errors = m_fixture->messages.texts(Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(TestDb::refusalText(table)), qPrintable(errors[0]));
    QVERIFY(!m_fixture->messages.texts().contains("Updated successfully"));
    // Neither the summary nor the admission was written, and the update time is unchanged.
    QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER");
    QCOMPARE(admission("CHIEFCOMPLAINT", id).toString(), "FEVER");
    QCOMPARE(stored("UPDATEDDATETIME", id), stamp);
    // The window stays open even on the close path, so nothing typed is lost.
    QVERIFY(window().isVisible());
    QCOMPARE(window().reasonTab->chiefComplaintMemo->toPlainText(), "FEVER AND COLDS");
    // Typing goes on where it was.
    typeInto(window().reasonTab->historyMemo, " AGAIN");
    QCOMPARE(window().reasonTab->historyMemo->toPlainText(), "FEVER AND COUGH AGAIN");

    // With writes allowed again, repeating the action writes everything typed, still into one row.
    m_fixture->db.allowWrites(table);
    act();
    QVERIFY2(m_fixture->messages.texts(Kind::Error).isEmpty(), qPrintable(m_fixture->messages.texts().join('|')));
    QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER AND COUGH AGAIN");
    QCOMPARE(admission("CHIEFCOMPLAINT", id).toString(), "FEVER AND COLDS");
    QCOMPARE(summaries(id), 1);
    // Only the close path closes the window once the save succeeds.
    QCOMPARE(window().isVisible(), path != "close");
}

void TestSummaryWindow::refusedFirstSaveInsertsOnceOnRetry()
{
    const qint64 id = admit(true);
    m_fixture->start("doctor", "doc1");
    // Only INSERT is refused, so the insert made on opening fails and no row exists.
    m_fixture->db.refuseWrites("HIS_PHICCF4", {"INSERT"});
    open(id); // the show sequence's save inserts the summary: refused
    QCOMPARE(m_fixture->messages.texts(Kind::Error).size(), 1);
    QCOMPARE(summaries(id), 0);

    m_fixture->db.allowWrites("HIS_PHICCF4");
    m_fixture->messages.clear();
    // The first Save after that inserts instead, reporting "Created successfully".
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    QVERIFY2(m_fixture->messages.texts(Kind::Error).isEmpty(), qPrintable(m_fixture->messages.texts().join('|')));
    QVERIFY(m_fixture->messages.texts(Kind::Information).contains("Created successfully"));
    QCOMPARE(summaries(id), 1);
    QCOMPARE(stored("CREATEDBY", id).toLongLong(), m_fixture->app->session.userid);
    // The row is stamped as created, not updated, and gets the same default as an insert made on
    // opening.
    QVERIFY(stored("UPDATEDBY", id).isNull());
    QCOMPARE(stored("OBAPPLICABLE", id).toString(), "Y");
}

void TestSummaryWindow::refusedPostingLeavesADraft_data()
{
    QTest::addColumn<bool>("summaryRefused"); // else the admission's mirror is refused
    QTest::newRow("summary refused") << true;
    QTest::newRow("admission refused") << false;
}

void TestSummaryWindow::refusedPostingLeavesADraft()
{
    QFETCH(bool, summaryRefused);
    const qint64 id = admit(true, completeSummary());
    m_fixture->start("doctor", "doc1");
    open(id);
    if (summaryRefused) {
        // The trigger refuses only updates that set the row to posted, so ordinary saves still go
        // through.
        m_fixture->db.refuseWrites("HIS_PHICCF4", {"UPDATE"}, "NEW.CF4POSTED = 'Y'");
    } else {
        // Here every update of the admission row is refused.
        m_fixture->db.refuseWrites("HIS_HOSPITALRECORD", {"UPDATE"});
    }
    m_fixture->messages.clear();
    QTest::mouseClick(window().postedBox, Qt::LeftButton);

    // One error, no success message, and the box stays unchecked and enabled.
    QCOMPARE(m_fixture->messages.texts(Kind::Error).size(), 1);
    QVERIFY(!m_fixture->messages.texts().contains("Patient Clinical Summary has been posted successfully!"));
    QVERIFY(!window().postedBox->isChecked());
    QVERIFY(window().postedBox->isEnabled());
    // The tabs stay editable, because the summary is still a draft.
    QVERIFY(window().reasonTab->historyMemo->isEnabled());
    QCOMPARE(stored("CF4POSTED", id).toString(), "N");
    QVERIFY(stored("CF4POSTEDBY", id).isNull());
    QCOMPARE(admission("CF4POSTED", id).toString(), "N");
    // Still a draft: Save writes it as one.
    m_fixture->messages.clear();
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    QVERIFY(m_fixture->messages.texts(Kind::Information).contains("Updated successfully"));
    QVERIFY(m_fixture->messages.texts(Kind::Error).isEmpty());

    // Once the refused table is allowed again, a second posting succeeds on both rows.
    m_fixture->db.allowWrites(summaryRefused ? "HIS_PHICCF4" : "HIS_HOSPITALRECORD");
    m_fixture->messages.clear();
    QTest::mouseClick(window().postedBox, Qt::LeftButton);
    QVERIFY(m_fixture->messages.texts().contains("Patient Clinical Summary has been posted successfully!"));
    QCOMPARE(stored("CF4POSTED", id).toString(), "Y");
    QCOMPARE(admission("CF4POSTED", id).toString(), "Y");
    // The retried posting still leaves only one summary row.
    QCOMPARE(summaries(id), 1);
}

void TestSummaryWindow::refusedZudChoiceIsRetried()
{
    const qint64 id = admit(true, {{"CF4POSTED", "N"}});
    m_fixture->start("admin", "admin1");
    open(id);
    m_fixture->dialogs.steps << AppFixture::signIn("doctor", "doc1");
    QTest::mouseClick(window().overrideButton, Qt::LeftButton);
    QComboBox *zud = window().zudBox;
    const auto choose = [&] {
        m_fixture->messages.clear();
        zud->setCurrentIndex(0);
        emit zud->activated(0);
    };
    // The refused update means the chosen user is not stored at all.
    m_fixture->db.refuseWrites("HIS_PHICCF4", {"UPDATE"});
    choose();
    QCOMPARE(m_fixture->messages.texts(Kind::Error).size(), 1);
    QVERIFY(stored("ZUDNAME", id).isNull());

    m_fixture->db.allowWrites("HIS_PHICCF4");
    // The same choice made again, now that writes are allowed, is stored.
    choose();
    QVERIFY(m_fixture->messages.texts(Kind::Error).isEmpty());
    QCOMPARE(stored("ZUDNAME", id).toString(), "DR. JOSE RIZAL");
}

// Form choice ------------------------------------------------------------------------------------

void TestSummaryWindow::choosingCf3LeavesTheCf4TabByItsRule()
{
    QVariantMap noSigns = completeSummary();
    // Without its one checked sign, the signs tab fails its check.
    noSigns.remove("FEVER");
    const qint64 id = admit(true, noSigns);
    m_fixture->start("doctor", "doc1");
    open(id);
    // The window starts on the signs tab, so the form button leaves it.
    window().summaryTabs->setCurrentIndex(1);
    m_fixture->messages.clear();
    QTest::mouseClick(window().cf3Button, Qt::LeftButton);
    // The signs tab is left while the CF4 is still the form: its check warns.
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), QStringList{"Required to check atleast one signs/symptoms"});
    // The form switches to CF3 and the window moves to tab 11.
    QCOMPARE(window().report, int(SummaryWindow::CF3));
    QCOMPARE(window().summaryTabs->currentIndex(), 11);
}

void TestSummaryWindow::referralMenuKeepsTheSaveMessage()
{
    const qint64 id = admit(true, completeSummary());
    m_fixture->start("doctor", "doc1");
    open(id);
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    // The action is looked up by its object name, spelled as it stands.
    window().findChild<QAction *>("RefferalLetter")->trigger();
    m_fixture->messages.clear();
    QTest::mouseClick(window().postedBox, Qt::LeftButton);
    // After the referral action, the posting's first message is still "Updated successfully".
    QCOMPARE(m_fixture->messages.texts().value(0), "Updated successfully");
}

// Creates the application object and runs every slot of TestSummaryWindow.
QTEST_MAIN(TestSummaryWindow)
#include "tst_summarywindow.moc"
