#include "AppFixture.h"
#include "DrugsTab.h"
#include "ReasonTab.h"
#include "Tf_RFA.h"
#include "Workstation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QDateTime now = QDateTime::currentDateTime();

// Everything the six CF4 tabs require, so that posting may go ahead.
const QVariantMap completeSummary = {
    {"HISTORYOFPRESENTILLNESS", "FEVER FOR 3 DAYS"}, {"PMH_ASTHMA", "Y"}, {"OBAPPLICABLE", "Y"}, {"FEVER", "Y"},
    {"SYSTOLIC", "120"}, {"DIALOTIC", "80"}, {"VITALHR", "88"}, {"VITALRR", "20"}, {"VITALTEMP", "37.8"},
    {"HEIGHT", 160.0}, {"WEIGHT", 55.0}, {"GENAWAKE", "Y"}, {"HEENTEN", "Y"}, {"CHESTEN", "Y"}, {"CVSEN", "Y"},
    {"ABDEN", "Y"}, {"GUEN", "Y"}, {"SKINEN", "Y"}, {"NEUROEN", "Y"}, {"CF4POSTED", "N"}};

} // namespace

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
    void postedSummaryIsNotSaved();
    void closeReleasesTheHolder();
    void rightsShapeTheWindow_data();
    void rightsShapeTheWindow();
    void anotherWorkstationsHoldIsAnnounced();
    void zudUserChosenOnlyAfterAnOverride();

private:
    qint64 admit(bool discharged, const QVariantMap &summary = {});
    void open(qint64 id);
    Tf_RFA &window() { return *m_fixture->app->f_RFA; }
    QVariant stored(const QString &column, qint64 id)
    {
        return m_fixture->db.scalar(QString("SELECT %1 FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ? ORDER BY ID").arg(column), {id});
    }
    int summaries(qint64 id) { return m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?", {id}).toInt(); }

    std::unique_ptr<AppFixture> m_fixture;
};

void TestSummaryWindow::init()
{
    m_fixture = std::make_unique<AppFixture>();
}

void TestSummaryWindow::cleanup()
{
    m_fixture.reset();
}

// An admission, discharged yesterday or still in the ward, with a validated order and a complete
// medicine line; with `summary`, its stored summary.
qint64 TestSummaryWindow::admit(bool discharged, const QVariantMap &summary)
{
    TestDb &db = m_fixture->db;
    const qint64 id = db.insert("HIS_HOSPITALRECORD", {{"LASTNAME", "DELA CRUZ"}, {"FIRSTNAME", "JUAN"}, {"MIDDLENAME", "PONCE"},
                                                       {"ADMISSIONTYPE", "ER"}, {"CANCELLED", "N"}, {"CHIEFCOMPLAINT", "FEVER"},
                                                       {"DATETIMEADMITTED", now.addDays(-5)},
                                                       {"DATETIMEDISCHARGED", discharged ? QVariant(now.addDays(-1)) : QVariant()}});
    db.insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(id)}, {"CANCELLED", "N"}, {"VALIDATE", "Y"}, {"ORDERTYPE", "D"},
                                   {"DOCTORSORDER", "CBC"}, {"DATEORDERED", now.addDays(-4)}});
    db.insert("HIS_PHICDRUGS", {{"HOSPID", double(id)}, {"QTY", 10}, {"COST", 5.5}, {"DRUGCODE", "PARAC0001"}, {"GENERIC", "PARACETAMOL"},
                                {"DOSSAGE", "500 MG"}, {"FREQNAME", "Q4H"}, {"ROUTENAME", "ORAL"}, {"CANCELLED", "N"}});
    if (!summary.isEmpty()) {
        QVariantMap row = summary;
        row.insert("HOSPITALRECORDID", double(id));
        db.insert("HIS_PHICCF4", row);
    }
    return id;
}

// Opens the admission from the in-patient list, as a double-click does.
void TestSummaryWindow::open(qint64 id)
{
    Tf_Main &main = m_fixture->main();
    const bool discharged = !m_fixture->db.scalar("SELECT DATETIMEDISCHARGED FROM HIS_HOSPITALRECORD WHERE ID = ?", {id}).isNull();
    main.rgStatus->button(discharged ? 1 : 0)->setChecked(true);
    main.search(QString());
    QVERIFY(m_fixture->dm().brw_IpdList.locate(u"ID", id));
    main.ViewPat->trigger();
    QVERIFY(window().isVisible());
}

void TestSummaryWindow::openingInsertsTheSummaryAtOnce()
{
    const qint64 id = admit(true);
    m_fixture->start("doctor", "doc1");
    const qint64 doctor = m_fixture->app->session.userid;
    open(id);

    QVERIFY2(m_fixture->messages.shown.isEmpty(), qPrintable(m_fixture->messages.texts().join('|')));
    QCOMPARE(summaries(id), 1);
    QCOMPARE(stored("OBAPPLICABLE", id).toString(), "Y");
    QCOMPARE(stored("CREATEDBY", id).toLongLong(), doctor);
    QVERIFY(!stored("CREATEDDATETIME", id).isNull());
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), doctor);
    QCOMPARE(stored("RECORDHOLDERNAME", id).toString(), "DR. JOSE RIZAL");
    QCOMPARE(stored("RECORDHOLDERIP", id).toString(), GetIPAddress());
    QCOMPARE(stored("RECORDHOLDERTIME", id), stored("CREATEDDATETIME", id));
    QCOMPARE(window().cxLabel37->text(), QString("(ER) %1-DELA CRUZ, JUAN PONCE").arg(id));
    QVERIFY(window().cxLabel102->isVisibleTo(&window()));
    QCOMPARE(window().cxPageControl1->currentIndex(), 0);

    window().close();
    open(id); // the same summary again, now updated
    QCOMPARE(summaries(id), 1);
    QCOMPARE(stored("UPDATEDBY", id).toLongLong(), doctor);
    QVERIFY(m_fixture->messages.shown.isEmpty());
}

void TestSummaryWindow::saveWritesTheCopiesAndKeepsOneRow()
{
    const qint64 id = admit(true);
    m_fixture->start("doctor", "doc1");
    open(id);
    Dataset &summary = m_fixture->dm().qry_RFA;
    summary[u"SYSTOLIC"] = "130";
    summary[u"DIALOTIC"] = "90";
    summary[u"PAIN_SITE"] = "EPIGASTRIC";
    summary[u"SKINMUSCLES"] = "Y";
    for (int press = 0; press < 2; ++press)
        QTest::mouseClick(window().btnSave, Qt::LeftButton);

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
    m_fixture->db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON HIS_PHICCF4 BEGIN SELECT RAISE(ABORT, 'refused by the server'); END");
    m_fixture->messages.clear();
    QTest::mouseClick(window().btnSave, Qt::LeftButton);
    // The medicine record saved; the summary did not, and nothing claims it did.
    QCOMPARE(m_fixture->messages.shown.size(), 2);
    QCOMPARE(m_fixture->messages.shown[0].text, "Updating medicine record complete.\r\n\r\n1 medicine line(s) saved.");
    QCOMPARE(m_fixture->messages.shown[1].kind, MessageService::Kind::Error);
    QVERIFY(m_fixture->messages.shown[1].text.contains("refused by the server"));
}

void TestSummaryWindow::postingRefusedForAPatientStillAdmitted()
{
    const qint64 id = admit(false, completeSummary);
    m_fixture->start("doctor", "doc1");
    open(id);
    m_fixture->messages.clear();
    QTest::mouseClick(window().CF4POSTED, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Patient is not yet discharged! Cannot post CF4 at the moment."});
    QVERIFY(!window().CF4POSTED->isChecked());
    QCOMPARE(stored("CF4POSTED", id).toString(), "N");
}

void TestSummaryWindow::postingStopsAtTheFirstIncompleteTab()
{
    QVariantMap noSigns = completeSummary;
    noSigns.remove("FEVER");
    const qint64 id = admit(true, noSigns);
    m_fixture->start("doctor", "doc1");
    open(id);
    m_fixture->messages.clear();
    QTest::mouseClick(window().CF4POSTED, Qt::LeftButton);
    // Tab 1's warning, then the refusal; the tabs after it are not examined.
    QCOMPARE(m_fixture->messages.texts(), QStringList({"Required to check atleast one signs/symptoms",
                                                       "Pls. fill in all required fields! Cannot post CF4 at the moment."}));
    QCOMPARE(m_fixture->messages.shown[0].caption, "PERTINENT SIGNS AND SYMPTOMS");
    QVERIFY(!window().CF4POSTED->isChecked());
    QCOMPARE(stored("CF4POSTED", id).toString(), "N");
}

void TestSummaryWindow::postingNotConfirmedLeavesADraft()
{
    const qint64 id = admit(true, completeSummary);
    m_fixture->start("doctor", "doc1");
    open(id);
    m_fixture->messages.clear();
    m_fixture->messages.answers = {false};
    QTest::mouseClick(window().CF4POSTED, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(MessageService::Kind::Confirmation),
             QStringList{"Note: No changes can be made after posting. Do you want to continue?"});
    QVERIFY(!window().CF4POSTED->isChecked());
    QVERIFY(window().CF4POSTED->isEnabled());
    QCOMPARE(stored("CF4POSTED", id).toString(), "N");
    QVERIFY(stored("CF4POSTEDBY", id).isNull());
}

void TestSummaryWindow::postingConfirmed()
{
    const qint64 id = admit(true, completeSummary);
    m_fixture->start("doctor", "doc1");
    open(id);
    m_fixture->messages.clear();
    QTest::mouseClick(window().CF4POSTED, Qt::LeftButton);

    QCOMPARE(m_fixture->messages.texts(), QStringList({"Note: No changes can be made after posting. Do you want to continue?",
                                                       "Patient Clinical Summary has been posted successfully!"}));
    QCOMPARE(stored("CF4POSTED", id).toString(), "Y");
    QCOMPARE(stored("CF4POSTEDBY", id).toLongLong(), m_fixture->app->session.userid);
    QVERIFY(!stored("CF4POSTEDDATETIME", id).isNull());
    QCOMPARE(stored("PERTINENTMEDHISTORY", id).toString(), "ASTHMA; ");
    QCOMPARE(m_fixture->db.scalar("SELECT CF4POSTED FROM HIS_HOSPITALRECORD WHERE ID = ?", {id}).toString(), "Y");
    // The tabs are read-only now.
    QVERIFY(window().CF4POSTED->isChecked());
    QVERIFY(!window().CF4POSTED->isEnabled());
    QVERIFY(!window().reasonTab->cxDBMemo23->isEnabled());
    QVERIFY(!window().drugsTab->Update->isEnabled());
    QCOMPARE(window().cxPageControl1->currentIndex(), 0);
}

void TestSummaryWindow::afterSaveAPostingAlsoSaysUpdated()
{
    const qint64 id = admit(true, completeSummary);
    m_fixture->start("doctor", "doc1");
    open(id);
    QTest::mouseClick(window().btnSave, Qt::LeftButton);
    m_fixture->messages.clear();
    QTest::mouseClick(window().CF4POSTED, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(), QStringList({"Updated successfully",
                                                       "Note: No changes can be made after posting. Do you want to continue?",
                                                       "Patient Clinical Summary has been posted successfully!"}));
    QCOMPARE(stored("CF4POSTED", id).toString(), "Y");
}

void TestSummaryWindow::postedSummaryIsNotSaved()
{
    QVariantMap posted = completeSummary;
    posted.insert("CF4POSTED", "Y");
    const qint64 id = admit(true, posted);
    m_fixture->start("doctor", "doc1");
    open(id);
    const QVariant updated = stored("UPDATEDDATETIME", id);
    m_fixture->messages.clear();
    QTest::qWait(5); // a later save would stamp a later time
    QTest::mouseClick(window().btnSave, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Saved successfully"});
    window().cxPageControl1->setCurrentIndex(2);
    QCOMPARE(stored("UPDATEDDATETIME", id), updated);
}

void TestSummaryWindow::closeReleasesTheHolder()
{
    const qint64 id = admit(true);
    m_fixture->start("doctor", "doc1");
    open(id);
    QVERIFY(!stored("RECORDHOLDERID", id).isNull());
    window().close();
    for (const char *column : {"RECORDHOLDERID", "RECORDHOLDERNAME", "RECORDHOLDERIP", "RECORDHOLDERTIME"})
        QVERIFY2(stored(column, id).isNull(), column);
    QVERIFY(!window().isVisible());
    QCOMPARE(summaries(id), 1);
}

void TestSummaryWindow::rightsShapeTheWindow_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("postingRight");
    QTest::addColumn<bool>("pharmacyOnly");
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
    QTabWidget *tabs = window().cxPageControl1;
    QCOMPARE(window().CF4POSTED->isVisibleTo(&window()), postingRight);
    QCOMPARE(window().cxButton8->isVisibleTo(&window()), postingRight);
    QStringList visible;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tabs->isTabVisible(tab))
            visible << tabs->tabText(tab);
    }
    if (pharmacyOnly) {
        QCOMPARE(visible, QStringList{"Drugs and Medicine (Rx Access)"});
        QCOMPARE(tabs->currentIndex(), 5);
    } else {
        QCOMPARE(visible.size(), 6);
        QCOMPARE(visible.last(), "Drugs and Medicine");
    }
    const QList<QWidget *> formButtons = {window().cxButton16, window().cxButton17, window().cxButton18,
                                          window().cxButton19, window().cxButton12, window().cxButton14};
    for (QWidget *button : formButtons)
        QCOMPARE(button->isVisibleTo(&window()), !pharmacyOnly);
}

void TestSummaryWindow::anotherWorkstationsHoldIsAnnounced()
{
    const qint64 other = m_fixture->db.scalar("SELECT ID FROM USERADMIN WHERE LOGINNAME = 'admin'").toLongLong();
    const qint64 id = admit(true, {{"CF4POSTED", "N"}, {"RECORDHOLDERID", other}, {"RECORDHOLDERNAME", "ADMIN ONLY"},
                                   {"RECORDHOLDERIP", "10.0.4.17"}, {"RECORDHOLDERTIME", QDateTime(QDate(2021, 3, 5), QTime(14, 30))}});
    m_fixture->start("doctor", "doc1");
    open(id);
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    QCOMPARE(m_fixture->messages.shown[0].kind, MessageService::Kind::Warning);
    const QString text = m_fixture->messages.shown[0].text;
    QVERIFY2(text.contains("ADMIN ONLY") && text.contains("10.0.4.17") && text.contains("03/05/2021 02:30 PM"), qPrintable(text));
    // The user goes on: the summary is now held here.
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), m_fixture->app->session.userid);
}

void TestSummaryWindow::zudUserChosenOnlyAfterAnOverride()
{
    const qint64 id = admit(true);
    m_fixture->start("admin", "admin1");
    open(id);
    QComboBox *zud = window().cxDBLookupComboBox1;
    QVERIFY(!zud->isEnabled());
    // The override signs someone in (here the physician), then opens the choice.
    m_fixture->dialogs.steps << AppFixture::signIn("doctor", "doc1");
    QTest::mouseClick(window().cxButton13, Qt::LeftButton);
    QCOMPARE(m_fixture->app->session.username, "DR. JOSE RIZAL");
    QVERIFY(zud->isEnabled());
    QCOMPARE(zud->count(), 1); // the active users linked to a physician
    zud->setCurrentIndex(0);
    emit zud->activated(0);
    QCOMPARE(stored("ZUDNAME", id).toString(), "DR. JOSE RIZAL");
    QCOMPARE(stored("ZUDID", id).toLongLong(), m_fixture->db.scalar("SELECT ID FROM USERADMIN WHERE LOGINNAME = 'doctor'").toLongLong());
    // Every save locks the choice again.
    QTest::mouseClick(window().btnSave, Qt::LeftButton);
    QVERIFY(!zud->isEnabled());
}

QTEST_MAIN(TestSummaryWindow)
#include "tst_summarywindow.moc"
