#include "ReasonTab.h"
#include "SummaryScenario.h"
#include "Workstation.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

using namespace SummaryScenario;
using Kind = MessageService::Kind;

// Two workstations on one summary: two programs, each with its own connections, on one database.
class TestTwoWorkstations : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void savingOverAnotherWorkstationsChangeAsks_data();
    void savingOverAnotherWorkstationsChangeAsks();
    void summaryPostedElsewhereIsNotWritten();
    void stampsNameTheLatestWriter();
    void closingReleasesOnlyTheOwnHold();
    void signingInClearsThisWorkstationsHolds();

private:
    qint64 userId(const QString &login) { return m_fixture->db.scalar("SELECT ID FROM USERADMIN WHERE LOGINNAME = ?", {login}).toLongLong(); }
    QVariant stored(const QString &column, qint64 id) { return SummaryScenario::stored(m_fixture->db, column, id); }
    static void save(ZudApp &program) { QTest::mouseClick(program.f_RFA->btnSave, Qt::LeftButton); }
    // The physician (with the posting right) here, the administrator on the second workstation.
    void startTwoWorkstations()
    {
        m_fixture->start("doctor", "doc1");
        m_other = m_fixture->launch("admin", "admin1");
    }

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<ZudApp> m_other; // the second workstation
};

void TestTwoWorkstations::init()
{
    m_fixture = std::make_unique<AppFixture>();
}

void TestTwoWorkstations::cleanup()
{
    m_other.reset();
    m_fixture.reset();
}

void TestTwoWorkstations::savingOverAnotherWorkstationsChangeAsks_data()
{
    QTest::addColumn<int>("choice"); // 0 Overwrite, 1 Reload, 2 Cancel
    QTest::newRow("overwrite") << 0;
    QTest::newRow("reload") << 1;
    QTest::newRow("cancel") << 2;
}

void TestTwoWorkstations::savingOverAnotherWorkstationsChangeAsks()
{
    QFETCH(int, choice);
    const qint64 id = admit(m_fixture->db, true, {{"CF4POSTED", "N"}, {"HISTORYOFPRESENTILLNESS", "FEVER"}});
    startTwoWorkstations();
    ZudApp &first = *m_fixture->app, &second = *m_other;
    ScriptedMessages &messages = m_fixture->messages;
    view(first, m_fixture->db, id);
    view(second, m_fixture->db, id);
    QCOMPARE(messages.texts(Kind::Warning).size(), 1); // the second is told who holds it

    // The second only opened the summary: the first's save overwrites nothing of it, unasked.
    messages.clear();
    QTest::qWait(2); // saves a clock tick apart
    typeInto(first.f_RFA->reasonTab->cxDBMemo23, " A-EDIT");
    save(first);
    QVERIFY(messages.texts(Kind::Confirmation).isEmpty());
    QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER A-EDIT");

    // The second saves over what the first wrote meanwhile: asked, not overwritten unseen.
    messages.clear();
    messages.choices = {choice};
    QTest::qWait(2);
    typeInto(second.f_RFA->reasonTab->cxDBMemo23, " B-EDIT");
    save(second);
    const QStringList asked = messages.texts(Kind::Confirmation);
    QCOMPARE(asked.size(), 1);
    const QString heldFrom = GetIPAddress();
    QVERIFY2(asked[0].startsWith(QString("Changed on %1 by DR. JOSE RIZAL at ").arg(heldFrom)) &&
                 asked[0].contains("since you opened it"),
             qPrintable(asked[0]));
    QCOMPARE(messages.offered.value(0), QStringList({"Overwrite", "Reload", "Cancel"}));
    QPlainTextEdit *secondHistory = second.f_RFA->reasonTab->cxDBMemo23;
    switch (choice) {
    case 0:
        QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER B-EDIT");
        QCOMPARE(stored("UPDATEDBY", id).toLongLong(), userId("admin"));
        QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), userId("admin"));
        QVERIFY(messages.texts(Kind::Information).contains("Updated successfully"));
        break;
    case 1:
        QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER A-EDIT");
        QCOMPARE(secondHistory->toPlainText(), "FEVER A-EDIT");
        QCOMPARE(QApplication::clipboard()->text(), "FEVER B-EDIT"); // the typing kept to paste
        QVERIFY(!messages.texts(Kind::Information).contains("Updated successfully"));
        break;
    default:
        QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER A-EDIT");
        QCOMPARE(secondHistory->toPlainText(), "FEVER B-EDIT");
        break;
    }
    QVERIFY(messages.texts(Kind::Error).isEmpty());
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?", {id}).toInt(), 1);
}

void TestTwoWorkstations::summaryPostedElsewhereIsNotWritten()
{
    const qint64 id = admit(m_fixture->db, true, completeSummary());
    startTwoWorkstations();
    ZudApp &poster = *m_fixture->app, &other = *m_other;
    ScriptedMessages &messages = m_fixture->messages;
    view(other, m_fixture->db, id);
    view(poster, m_fixture->db, id);
    QTest::mouseClick(poster.f_RFA->CF4POSTED, Qt::LeftButton);
    QCOMPARE(stored("CF4POSTED", id).toString(), "Y");

    messages.clear();
    QPlainTextEdit *history = other.f_RFA->reasonTab->cxDBMemo23;
    typeInto(history, " WORSE");
    other.f_RFA->cxPageControl1->setCurrentIndex(1); // a silent save
    const QStringList warnings = messages.texts(Kind::Warning);
    QVERIFY2(!warnings.isEmpty() && warnings[0].startsWith("This clinical summary was posted by DR. JOSE RIZAL at "),
             qPrintable(messages.texts().join('|')));
    QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER FOR 3 DAYS");
    QCOMPARE(stored("CF4POSTEDBY", id).toLongLong(), userId("doctor"));
    // Shown as posted: the stored text, read-only.
    QCOMPARE(history->toPlainText(), "FEVER FOR 3 DAYS");
    QVERIFY(!history->isEnabled());
    QVERIFY(other.f_RFA->CF4POSTED->isChecked());
    QCOMPARE(QApplication::clipboard()->text(), "FEVER FOR 3 DAYS WORSE");

    // Its closing mirrors the posted summary, not its own stale copy.
    other.f_RFA->close();
    QCOMPARE(m_fixture->db.scalar("SELECT CF4POSTED FROM HIS_HOSPITALRECORD WHERE ID = ?", {id}).toString(), "Y");
    QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER FOR 3 DAYS");
}

// Stamp and holder columns are written with every save, even where the open copy already holds
// the same values and the stored row does not.
void TestTwoWorkstations::stampsNameTheLatestWriter()
{
    const qint64 id = admit(m_fixture->db, true, {{"CF4POSTED", "N"}});
    m_fixture->start("doctor", "doc1");
    view(*m_fixture->app, m_fixture->db, id);
    m_fixture->db.exec("UPDATE HIS_PHICCF4 SET RECORDHOLDERID = NULL, RECORDHOLDERNAME = NULL, RECORDHOLDERIP = NULL, "
                       "RECORDHOLDERTIME = NULL WHERE HOSPITALRECORDID = ?",
                       {id});
    typeInto(m_fixture->app->f_RFA->reasonTab->cxDBMemo23, "FEVER");
    save(*m_fixture->app);
    QCOMPARE(stored("UPDATEDBY", id).toLongLong(), userId("doctor"));
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), userId("doctor"));
    QCOMPARE(stored("RECORDHOLDERNAME", id).toString(), "DR. JOSE RIZAL");
    QCOMPARE(stored("RECORDHOLDERIP", id).toString(), GetIPAddress());
    QCOMPARE(stored("RECORDHOLDERTIME", id), stored("UPDATEDDATETIME", id));
}

void TestTwoWorkstations::closingReleasesOnlyTheOwnHold()
{
    const qint64 id = admit(m_fixture->db, true, {{"CF4POSTED", "N"}});
    startTwoWorkstations();
    view(*m_fixture->app, m_fixture->db, id);
    view(*m_other, m_fixture->db, id);
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), userId("admin"));
    QTest::qWait(2);
    save(*m_fixture->app); // the summary is held by the doctor again
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), userId("doctor"));

    m_other->f_RFA->close();
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), userId("doctor"));
    m_fixture->app->f_RFA->close();
    QVERIFY(stored("RECORDHOLDERID", id).isNull());
}

void TestTwoWorkstations::signingInClearsThisWorkstationsHolds()
{
    const QDateTime since = QDateTime::currentDateTime().addDays(-2);
    const auto heldBy = [&](const QString &address) {
        return QVariantMap{{"CF4POSTED", "N"}, {"RECORDHOLDERID", userId("admin")}, {"RECORDHOLDERNAME", "ADMIN ONLY"},
                           {"RECORDHOLDERIP", address}, {"RECORDHOLDERTIME", since}};
    };
    const qint64 leftHere = admit(m_fixture->db, true, heldBy(GetIPAddress()));
    const qint64 heldElsewhere = admit(m_fixture->db, true, heldBy("10.0.4.17"));
    const qint64 openHere = admit(m_fixture->db, true, {{"CF4POSTED", "N"}});
    m_fixture->start("doctor", "doc1");
    QVERIFY(stored("RECORDHOLDERID", leftHere).isNull());
    QCOMPARE(stored("RECORDHOLDERID", heldElsewhere).toLongLong(), userId("admin"));

    // The override signs in again while a summary is open here: that summary stays held.
    view(*m_fixture->app, m_fixture->db, openHere);
    m_fixture->dialogs.steps << AppFixture::signIn("doctor", "doc1");
    QTest::mouseClick(m_fixture->app->f_RFA->cxButton13, Qt::LeftButton);
    QCOMPARE(stored("RECORDHOLDERID", openHere).toLongLong(), userId("doctor"));
    QCOMPARE(stored("RECORDHOLDERID", heldElsewhere).toLongLong(), userId("admin"));
}

QTEST_MAIN(TestTwoWorkstations)
#include "tst_twoworkstations.moc"
