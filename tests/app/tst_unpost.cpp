/*
 * Qt Test suite that drives the application's unposting of a posted clinical summary through the
 * real main window, with scripted dialogs and a test database. Each test row gets a fresh
 * AppFixture. admit seeds an admission row and, if asked, a summary row. The test logs in with
 * start and queues dialog steps, then unpost selects the row and triggers the action. Each test
 * then checks the recorded messages, the dialogs opened and both tables' columns.
 * verifyStillPosted is the shared check that a refused or abandoned unposting wrote nothing.
 */
#include "AppFixture.h"
#include "ClosePaths.h"
#include "SummaryWindow.h"
#include "UnpostRemarksDialog.h"
#include "Typing.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>

using Kind = MessageService::Kind;

namespace {

// Taken once when the test binary starts; admit dates every admission five days before it and the
// discharge one day before it.
const QDateTime now = QDateTime::currentDateTime();
// Fixed posting time written by admit, so later checks can compare it exactly after the round trip
// through the database.
const QDateTime postedAt(QDate(2021, 3, 8), QTime(15, 20));
// Information text expected after every completed unposting.
const QString unposted = QStringLiteral("Record has been unposted successfully!");

} // namespace

// Every private slot is run by Qt Test as a test, except init and cleanup, which run around each
// test function and each of its data rows.
class TestUnpost : public QObject {
    Q_OBJECT
private slots:
    // A new fixture per row, so no rows, queued dialog steps or recorded messages carry over
    // between rows.
    void init();
    void cleanup();

    void unpostingTurnsTheRowDraft();
    // Each _data slot supplies rows; Qt Test runs the test of the same name once per row.
    void leavingWithoutRemarksChangesNothing_data();
    void leavingWithoutRemarksChangesNothing();
    void blankRemarksChangeNothing_data();
    void blankRemarksChangeNothing();
    void onlyAPostedSummaryIsUnposted_data();
    void onlyAPostedSummaryIsUnposted();
    void itemFollowsThePostingRight_data();
    void itemFollowsThePostingRight();
    void remarksHoldFiveHundredCharacters_data();
    void remarksHoldFiveHundredCharacters();
    void refusedAdmissionWriteLeavesBothPosted();
    void openSummaryWindowClosesFirst();

private:
    // An admission discharged yesterday; with `posted` a posted summary ("Y") or a draft ("N"),
    // none when null.
    qint64 admit(const QString &lastName, const QVariant &posted);
    // Selects the admission's row in the list and runs the pop-up's Unpost.
    void unpost(qint64 id);
    // A dialog step that types `remarks` into the remarks box and presses Unpost.
    ScriptedDialogs::Step remarksStep(const QString &remarks);
    // The column name is pasted into the SQL text while the admission id is bound as a parameter,
    // so only fixed column names from these tests belong here.
    QVariant summary(const QString &column, qint64 id)
    {
        return m_fixture->db.scalar(QString("SELECT %1 FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?").arg(column), {id});
    }
    QVariant admission(const QString &column, qint64 id)
    {
        return m_fixture->db.scalar(QString("SELECT %1 FROM HIS_HOSPITALRECORD WHERE ID = ?").arg(column), {id});
    }
    void verifyStillPosted(qint64 id);

    // Created in init and destroyed in cleanup; every helper assumes it exists.
    std::unique_ptr<AppFixture> m_fixture;
};

void TestUnpost::init()
{
    m_fixture = std::make_unique<AppFixture>();
}

void TestUnpost::cleanup()
{
    m_fixture.reset();
}

qint64 TestUnpost::admit(const QString &lastName, const QVariant &posted)
{
    TestDb &db = m_fixture->db;
    // Only "Y" counts as posted; "N" and a null value both give a draft admission with empty
    // posted-by and posted time.
    const bool isPosted = posted.toString() == "Y";
    const qint64 id = db.insert("HIS_HOSPITALRECORD",
                                {{"LASTNAME", lastName}, {"FIRSTNAME", "MARIA"}, {"MIDDLENAME", "REYES"}, {"ADMISSIONTYPE", "ER"},
                                 {"CANCELLED", "N"}, {"DATETIMEADMITTED", now.addDays(-5)}, {"DATETIMEDISCHARGED", now.addDays(-1)},
                                 {"CF4POSTED", isPosted ? "Y" : "N"}, {"CF4POSTEDBY", isPosted ? QVariant(7) : QVariant()},
                                 {"CF4POSTEDDATETIME", isPosted ? QVariant(postedAt) : QVariant()}});
    // A null value inserts no summary row at all, which is the "no summary" case.
    if (!posted.isNull()) {
        // The summary starts with remarks "EARLIER REASON", so any overwrite of the remarks shows
        // up in verifyStillPosted.
        db.insert("HIS_PHICCF4", {{"HOSPITALRECORDID", double(id)}, {"CF4POSTED", posted}, {"CF4POSTEDBY", isPosted ? QVariant(7) : QVariant()},
                                  {"CF4POSTEDDATETIME", isPosted ? QVariant(postedAt) : QVariant()}, {"UNPOSTREMARKS", "EARLIER REASON"}});
    }
    return id;
}

void TestUnpost::unpost(qint64 id)
{
    MainWindow &main = m_fixture->main();
    // Searching again with the current text loads the rows inserted after login. The current row
    // found by locate is the one the action works on.
    main.statusGroup->button(1)->setChecked(true);
    main.search(main.searchEdit->text());
    QVERIFY(m_fixture->dm().brw_IpdList.locate(u"ID", id));
    QVERIFY(main.unpostAction->isEnabled());
    main.unpostAction->trigger();
}

ScriptedDialogs::Step TestUnpost::remarksStep(const QString &remarks)
{
    // remarks is captured by value so the step still holds it when the dialog opens later. The
    // dialog is shown before the click, and its result code tells the script how it closed.
    return [remarks](QDialog &dialog) {
        auto &box = static_cast<UnpostRemarksDialog &>(dialog);
        box.remarksMemo->insertPlainText(remarks);
        box.show();
        QTest::mouseClick(box.unpostButton, Qt::LeftButton);
        return dialog.result();
    };
}

// Posted-by 7 and postedAt are the values admit wrote, so they prove the admission row was not
// touched.
void TestUnpost::verifyStillPosted(qint64 id)
{
    QCOMPARE(summary("CF4POSTED", id).toString(), "Y");
    QCOMPARE(summary("UNPOSTREMARKS", id).toString(), "EARLIER REASON");
    QVERIFY(summary("UPDATEDBY", id).isNull());
    QVERIFY(summary("UPDATEDDATETIME", id).isNull());
    QCOMPARE(admission("CF4POSTED", id).toString(), "Y");
    QCOMPARE(admission("CF4POSTEDBY", id).toInt(), 7);
    QCOMPARE(admission("CF4POSTEDDATETIME", id).toDateTime(), postedAt);
}

void TestUnpost::unpostingTurnsTheRowDraft()
{
    // Two posted admissions make the legends start at "Posted (2)" and "Draft (0)", so the move of
    // exactly one count can be seen afterwards.
    const qint64 id = admit("SANTOS", "Y");
    admit("OTHER", "Y");
    m_fixture->start("doctor", "doc1");
    MainWindow &main = m_fixture->main();
    main.statusGroup->button(1)->setChecked(true);
    main.search(QString());
    QCOMPARE(main.postedLegend->text(), "Posted (2)");
    QCOMPARE(main.draftLegend->text(), "Draft (0)");

    // Starts as "not shown" so that a step which never runs fails the comparison instead of
    // matching an empty string.
    QString caption, shownRemarks = "not shown";
    const QString remarks = "  Wrong dosage entered,\nto be corrected  ";
    // Stale text left in the memo proves that the dialog clears it when it opens.
    m_fixture->app->unpostRemarksDialog->remarksMemo->setPlainText("LEFT FROM BEFORE");
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        caption = dialog.windowTitle();
        shownRemarks = static_cast<UnpostRemarksDialog &>(dialog).remarksMemo->toPlainText();
        return remarksStep(remarks)(dialog);
    };
    unpost(id);

    QCOMPARE(m_fixture->dialogs.opened, QStringList({"loginDialog", "unpostRemarksDialog"}));
    // For example, admission 42 gives "(ER) 42-SANTOS, MARIA REYES": admission type, id, last
    // name, first and middle names.
    QCOMPARE(caption, QString("(ER) %1-SANTOS, MARIA REYES").arg(id));
    QCOMPARE(shownRemarks, QString()); // emptied for each unposting
    QCOMPARE(m_fixture->messages.texts(), QStringList{unposted});
    QCOMPARE(m_fixture->messages.shown.last().kind, Kind::Information);
    // The summary keeps who posted it and when; the admission forgets them.
    QCOMPARE(summary("CF4POSTED", id).toString(), "N");
    // Stored exactly as typed, with the leading and trailing spaces and the line break kept.
    QCOMPARE(summary("UNPOSTREMARKS", id).toString(), remarks);
    QCOMPARE(summary("CF4POSTEDBY", id).toInt(), 7);
    QCOMPARE(summary("CF4POSTEDDATETIME", id).toDateTime(), postedAt);
    // The summary names who unposted it, at the server's time.
    const qint64 doctor = m_fixture->db.scalar("SELECT ID FROM USERADMIN WHERE LOGINNAME = 'doctor'").toLongLong();
    QCOMPARE(summary("UPDATEDBY", id).toLongLong(), doctor);
    const QDateTime updated = summary("UPDATEDDATETIME", id).toDateTime();
    // Allows up to a minute between the server's time and the test's clock; on failure the stored
    // time is printed.
    QVERIFY2(qAbs(updated.secsTo(QDateTime::currentDateTime())) < 60, qPrintable(updated.toString(Qt::ISODate)));
    QCOMPARE(admission("CF4POSTED", id).toString(), "N");
    QVERIFY(admission("CF4POSTEDBY", id).isNull());
    QVERIFY(admission("CF4POSTEDDATETIME", id).isNull());
    // The list is searched again: the row turns yellow and one count moves.
    QCOMPARE(main.postedLegend->text(), "Posted (1)");
    QCOMPARE(main.draftLegend->text(), "Draft (1)");
    QCOMPARE(m_fixture->dm().brw_IpdList[u"ID"].asLargeInt(), id); // still the current row
    QCOMPARE(m_fixture->dm().brw_IpdList[u"CF4POSTED"].asString(), "N");
}

void TestUnpost::leavingWithoutRemarksChangesNothing_data()
{
    addClosePaths();
}

void TestUnpost::leavingWithoutRemarksChangesNothing()
{
    QFETCH(ClosePath, path);
    const qint64 id = admit("SANTOS", "Y");
    m_fixture->start("doctor", "doc1");
    // Valid remarks are entered before leaving, so nothing may be written even though the remarks
    // would pass.
    m_fixture->dialogs.steps << [path](QDialog &dialog) {
        auto &box = static_cast<UnpostRemarksDialog &>(dialog);
        box.remarksMemo->setPlainText("A GOOD REASON");
        return leave(dialog, path, box.closeButton);
    };
    unpost(id);
    QVERIFY(m_fixture->dialogs.unexpected.isEmpty());
    QVERIFY(m_fixture->messages.shown.isEmpty());
    verifyStillPosted(id);
    // Leaving must also end any edit begun on this dataset.
    QVERIFY(!m_fixture->dm().qry_RFA.isEditing());
}

void TestUnpost::blankRemarksChangeNothing_data()
{
    QTest::addColumn<QString>("remarks");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "     ";
    // Every row holds only whitespace, so each must be refused with the same single warning.
    QTest::newRow("blanks and line breaks") << " \n\n \t\n ";
}

void TestUnpost::blankRemarksChangeNothing()
{
    QFETCH(QString, remarks);
    const qint64 id = admit("SANTOS", "Y");
    m_fixture->start("doctor", "doc1");
    m_fixture->dialogs.steps << remarksStep(remarks);
    unpost(id);
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), QStringList{"Remarks cannot be empty!"});
    // A size of one means that no success message followed the warning.
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    verifyStillPosted(id);
}

void TestUnpost::onlyAPostedSummaryIsUnposted_data()
{
    QTest::addColumn<QVariant>("posted");
    QTest::newRow("draft summary") << QVariant("N");
    QTest::newRow("no summary") << QVariant();
}

void TestUnpost::onlyAPostedSummaryIsUnposted()
{
    QFETCH(QVariant, posted);
    const qint64 id = admit("SANTOS", posted);
    m_fixture->start("doctor", "doc1");
    unpost(id);
    QCOMPARE(m_fixture->messages.texts(Kind::Information), QStringList{"Record is still unposted!"});
    QCOMPARE(m_fixture->dialogs.opened, QStringList{"loginDialog"}); // no remarks asked for
    // A draft keeps "N"; with no summary the query yields a null value, which is the expected
    // result.
    QCOMPARE(summary("CF4POSTED", id), posted.isNull() ? QVariant() : posted);
}

void TestUnpost::itemFollowsThePostingRight_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("posting right") << "doctor" << "doc1" << true;
    QTest::newRow("administrator only") << "admin" << "admin1" << false;
    QTest::newRow("pharmacy access") << "pharma" << "rx1" << false;
}

void TestUnpost::itemFollowsThePostingRight()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, enabled);
    m_fixture->start(login, password);
    MainWindow &main = m_fixture->main();
    // The action is attached to the inpatient table for every user; only its enabled state depends
    // on the right.
    QVERIFY(main.inpatientTable->actions().contains(main.unpostAction));
    QCOMPARE(main.unpostAction->isEnabled(), enabled);

    // The action asks for the right itself (a disabled item is not all that stands in the way).
    const qint64 id = admit("SANTOS", "Y");
    main.statusGroup->button(1)->setChecked(true);
    main.search(QString());
    QVERIFY(m_fixture->dm().brw_IpdList.locate(u"ID", id));
    // A step is queued only when the right is held, because without it no remarks dialog may open.
    if (enabled)
        m_fixture->dialogs.steps << remarksStep("CHECKED");
    // Called directly so that a disabled action is bypassed; the slot must check the right on its
    // own.
    main.unpostSelected();
    QCOMPARE(summary("CF4POSTED", id).toString(), enabled ? "N" : "Y");
    QCOMPARE(m_fixture->dialogs.opened.contains("unpostRemarksDialog"), enabled);
    if (!enabled)
        QCOMPARE(m_fixture->messages.texts(Kind::Warning),
                 QStringList{"Only users with the posting right may post, unpost, print or export a clinical summary."});
}

void TestUnpost::remarksHoldFiveHundredCharacters_data()
{
    addTypedAndPasted();
}

void TestUnpost::remarksHoldFiveHundredCharacters()
{
    QFETCH(bool, pasted);
    const qint64 id = admit("SANTOS", "Y");
    m_fixture->start("doctor", "doc1");
    // 501 characters, not all of them ASCII.
    const QString text = QString("Ñiño ").repeated(100) + "é";
    QCOMPARE(text.size(), 501);
    QString shown;
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        auto &box = static_cast<UnpostRemarksDialog &>(dialog);
        box.show();
        enterText(box.remarksMemo, text, pasted);
        shown = box.remarksMemo->toPlainText();
        QTest::mouseClick(box.unpostButton, Qt::LeftButton);
        return dialog.result();
    };
    unpost(id);
    // The memo stops input at remarksLength whether the text is typed or pasted, and 500
    // characters are stored.
    QCOMPARE(shown, text.left(UnpostRemarksDialog::remarksLength));
    QCOMPARE(summary("UNPOSTREMARKS", id).toString(), text.left(500));
}

// The summary and the admission change together: a refused write of the admission leaves the
// summary posted too, and a retry once the cause is gone unposts both, once.
void TestUnpost::refusedAdmissionWriteLeavesBothPosted()
{
    const qint64 id = admit("SANTOS", "Y");
    m_fixture->start("doctor", "doc1");
    // Writes to the admission table fail from here on, so the summary update made in the same step
    // must not survive.
    m_fixture->db.refuseWrites("HIS_HOSPITALRECORD");
    m_fixture->dialogs.steps << remarksStep("FIRST TRY");
    unpost(id);
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    QCOMPARE(m_fixture->messages.shown[0].kind, Kind::Error);
    QVERIFY2(m_fixture->messages.shown[0].text.contains(TestDb::refusalText("HIS_HOSPITALRECORD")),
             qPrintable(m_fixture->messages.shown[0].text));
    verifyStillPosted(id);
    // The failed attempt must not leave a transaction open on the connection.
    QVERIFY(!m_fixture->dm().db_1.inTransaction());

    m_fixture->db.allowWrites("HIS_HOSPITALRECORD");
    // Cleared so that the next check sees only the retry's message.
    m_fixture->messages.clear();
    m_fixture->dialogs.steps << remarksStep("SECOND TRY");
    unpost(id);
    QCOMPARE(m_fixture->messages.texts(), QStringList{unposted});
    QCOMPARE(summary("CF4POSTED", id).toString(), "N");
    QCOMPARE(summary("UNPOSTREMARKS", id).toString(), "SECOND TRY");
    QCOMPARE(admission("CF4POSTED", id).toString(), "N");
    // A count of one shows that the retry updated the existing summary row rather than adding
    // another.
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICCF4").toInt(), 1);
}

// The unposting re-queries the summary's datasets: a summary window open on another patient
// closes through its own sequence first, and that patient's summary is left as it was.
void TestUnpost::openSummaryWindowClosesFirst()
{
    const qint64 posted = admit("SANTOS", "Y");
    // A draft admission, opened in the summary window while a different patient is unposted.
    const qint64 open = admit("REYES", "N");
    m_fixture->start("doctor", "doc1");
    MainWindow &main = m_fixture->main();
    main.statusGroup->button(1)->setChecked(true);
    main.search(QString());
    QVERIFY(m_fixture->dm().brw_IpdList.locate(u"ID", open));
    main.viewPatientAction->trigger();
    SummaryWindow &window = *m_fixture->app->summaryWindow;
    QVERIFY(window.isVisible());
    // Opening the window sets RECORDHOLDERID on that patient's summary; the window's close
    // sequence clears it again.
    QVERIFY(!summary("RECORDHOLDERID", open).isNull());

    m_fixture->messages.clear();
    m_fixture->dialogs.steps << remarksStep("WRONG PATIENT POSTED");
    unpost(posted);
    QVERIFY(!window.isVisible());
    QVERIFY(summary("RECORDHOLDERID", open).isNull()); // the window's close sequence ran
    QCOMPARE(summary("CF4POSTED", posted).toString(), "N");
    QCOMPARE(summary("CF4POSTED", open).toString(), "N");
    // The close sequence leaves exactly one summary row for the patient who was open.
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?", {double(open)}).toInt(), 1);
    QVERIFY(summary("UNPOSTREMARKS", open).toString() == "EARLIER REASON");
    QCOMPARE(m_fixture->messages.texts(Kind::Information).last(), unposted);
}

QTEST_MAIN(TestUnpost)
#include "tst_unpost.moc"
