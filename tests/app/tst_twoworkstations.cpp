/*
 * Two ZudApp programs run against one database and are driven through their widgets, to check how
 * each treats a record the other changed after it was opened. Saving over such a change asks one
 * Overwrite, Reload or Cancel question, and the tests check what each answer leaves in the
 * database, in the form and on the clipboard. Other tests cover how the summary's holder columns
 * are taken on opening or saving and released on closing or signing in. Each test admits a record
 * with admit, starts the workstations and views the record on each. ScriptedMessages records every
 * message and answers questions from its choices list, and the fixture's dialog steps answer modal
 * dialogs in the order they were queued.
 */
#include "DrugsTab.h"
#include "DsTab.h"
#include "OrdersTab.h"
#include "ReasonTab.h"
#include "RecordConflict.h"
#include "RefLetterTab.h"
#include "SummaryScenario.h"
#include "DoctorOrderDialog.h"
#include "ReportPreview.h"
#include "Workstation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTimer>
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
    void printAfterReloadReadsTheStoredRecord();
    void savingAFormOverAnotherWorkstationsChangeAsks_data();
    void savingAFormOverAnotherWorkstationsChangeAsks();
    void enterDoesNotOverwrite();
    void startingARecordAnotherWorkstationStartedFindsIt_data();
    void startingARecordAnotherWorkstationStartedFindsIt();
    void savingAnOrderOverAnotherWorkstationsChangeAsks_data();
    void savingAnOrderOverAnotherWorkstationsChangeAsks();
    void savingTheMedicineRecordOverAnotherWorkstationsChangeAsks_data();
    void savingTheMedicineRecordOverAnotherWorkstationsChangeAsks();
    void closingOverAnotherWorkstationsMedicineLinesAsks();
    void openingAndClosingChangesNothing();
    void stampsNameTheLatestWriter();
    void closingReleasesOnlyTheOwnHold();
    void signingInClearsThisWorkstationsHolds();

private:
    // The three answers to the conflict question, one data row each.
    static void addConflictChoices()
    {
        // The switches in the tests below use these values, and their default branch is the Cancel
        // row.
        QTest::addColumn<int>("choice"); // 0 Overwrite, 1 Reload, 2 Cancel
        QTest::newRow("overwrite") << 0;
        QTest::newRow("reload") << 1;
        QTest::newRow("cancel") << 2;
    }
    // The first medicine line of a workstation's record takes another dosage, as typed in its grid.
    static void setFirstDosage(ZudApp &program, const QString &dosage)
    {
        // Only the in-memory grid changes: edit and post leave the row pending, and nothing
        // reaches the database until the medicine record is saved.
        MemTable &lines = program.dm_1->tb_Drugs;
        lines.first();
        lines.edit();
        lines[u"DOSAGE"] = dosage;
        lines.post();
    }
    // Tests compare stamp and holder columns with this ID, so a login's seeded user row is the
    // reference for who wrote last.
    qint64 userId(const QString &login) { return m_fixture->db.scalar("SELECT ID FROM USERADMIN WHERE LOGINNAME = ?", {login}).toLongLong(); }
    QVariant stored(const QString &column, qint64 id) { return SummaryScenario::stored(m_fixture->db, column, id); }
    // Saving by a mouse click takes the same path as a user, including any conflict question the
    // click raises.
    static void save(ZudApp &program) { QTest::mouseClick(program.summaryWindow->saveButton, Qt::LeftButton); }
    // The physician (with the posting right) here, the administrator on the second workstation.
    void startTwoWorkstations()
    {
        // The fixture's own program is the first workstation, signed in with the posting right;
        // launch builds a second program that this test owns through m_other.
        m_fixture->start("doctor", "doc1");
        m_other = m_fixture->launch("admin", "admin1");
    }

    // Rebuilt for every test and every data row, so no database or message state carries over
    // between them.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<ZudApp> m_other; // the second workstation
};

void TestTwoWorkstations::init()
{
    m_fixture = std::make_unique<AppFixture>();
}

void TestTwoWorkstations::cleanup()
{
    // The second workstation is destroyed first, so the fixture it was launched from outlives it.
    m_other.reset();
    m_fixture.reset();
}

void TestTwoWorkstations::savingOverAnotherWorkstationsChangeAsks_data()
{
    addConflictChoices();
}

void TestTwoWorkstations::savingOverAnotherWorkstationsChangeAsks()
{
    QFETCH(int, choice);
    // CF4POSTED is N so that the summary can still be edited, and the history column starts as
    // "FEVER".
    const qint64 id = admit(m_fixture->db, true, {{"CF4POSTED", "N"}, {"HISTORYOFPRESENTILLNESS", "FEVER"}});
    startTwoWorkstations();
    ZudApp &first = *m_fixture->app, &second = *m_other;
    ScriptedMessages &messages = m_fixture->messages;
    // Order matters: the first view takes the hold, and the second view finds it taken, which
    // causes the one warning.
    view(first, m_fixture->db, id);
    view(second, m_fixture->db, id);
    QCOMPARE(messages.texts(Kind::Warning).size(), 1); // the second is told who holds it

    // The second only opened the summary: the first's save overwrites nothing of it, unasked.
    messages.clear();
    QTest::qWait(2); // saves a clock tick apart
    typeInto(first.summaryWindow->reasonTab->historyMemo, " A-EDIT");
    save(first);
    // No question here, because the summary row has not changed since the first workstation opened
    // it.
    QVERIFY(messages.texts(Kind::Confirmation).isEmpty());
    QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER A-EDIT");

    // The second saves over what the first wrote meanwhile: asked, not overwritten unseen.
    messages.clear();
    // The one queued answer is used up by the one question that the second save is expected to
    // raise.
    messages.choices = {choice};
    QTest::qWait(2);
    typeInto(second.summaryWindow->reasonTab->historyMemo, " B-EDIT");
    save(second);
    const QStringList asked = messages.texts(Kind::Confirmation);
    QCOMPARE(asked.size(), 1);
    // Both programs run on this machine, so the holder's address in the question is this machine's
    // own address.
    const QString heldFrom = GetIPAddress();
    QVERIFY2(asked[0].startsWith(QString("Changed on %1 by DR. JOSE RIZAL at ").arg(heldFrom)) &&
                 asked[0].contains("since you opened it"),
             qPrintable(asked[0]));
    QCOMPARE(messages.offered.value(0), QStringList({"Overwrite", "Reload", "Cancel"}));
    QPlainTextEdit *secondHistory = second.summaryWindow->reasonTab->historyMemo;
    // The second memo still holds "FEVER" from opening, with " B-EDIT" typed after it. Overwrite
    // therefore stores "FEVER B-EDIT", drops the first's " A-EDIT", and makes the second the
    // writer and holder.
    switch (choice) {
    case 0:
        QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER B-EDIT");
        QCOMPARE(stored("UPDATEDBY", id).toLongLong(), userId("admin"));
        QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), userId("admin"));
        QVERIFY(messages.texts(Kind::Information).contains("Updated successfully"));
        break;
    // Reload puts the stored text into the memo and leaves the discarded typing on the clipboard;
    // no success message is shown.
    case 1:
        QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER A-EDIT");
        QCOMPARE(secondHistory->toPlainText(), "FEVER A-EDIT");
        QCOMPARE(QApplication::clipboard()->text(), "FEVER B-EDIT"); // the typing kept to paste
        QVERIFY(!messages.texts(Kind::Information).contains("Updated successfully"));
        break;
    // Cancel writes nothing and keeps the typing in the memo, so the user can still decide.
    default:
        QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER A-EDIT");
        QCOMPARE(secondHistory->toPlainText(), "FEVER B-EDIT");
        break;
    }
    QVERIFY(messages.texts(Kind::Error).isEmpty());
    // Whatever the answer, the admission still has exactly one summary row: the conflict never
    // causes a second insert.
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ?", {id}).toInt(), 1);
}

void TestTwoWorkstations::savingAFormOverAnotherWorkstationsChangeAsks_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("choice"); // 0 Overwrite, 1 Reload, 2 Cancel
    // Each form gets three rows, one per answer, with the form's name at the front of the row
    // name.
    for (const auto &[name, form] : {std::pair{"discharge summary", int(SummaryWindow::DischargeSummary)},
                                     std::pair{"referral letter", int(SummaryWindow::ReferralLetter)}}) {
        QTest::addRow("%s, overwrite", name) << form << 0;
        QTest::addRow("%s, reload", name) << form << 1;
        QTest::addRow("%s, cancel", name) << form << 2;
    }
}

// Both workstations have the form open; each types and saves: the second is asked.
void TestTwoWorkstations::savingAFormOverAnotherWorkstationsChangeAsks()
{
    QFETCH(int, form);
    QFETCH(int, choice);
    const bool letter = form == SummaryWindow::ReferralLetter;
    // The two form tables differ in their text column and in the name of their updater column, so
    // each query is built from these names.
    const QString table = letter ? "HIS_REFFERALLETTER" : "HIS_PHICDISCHARGESUMMARY";
    const QString column = letter ? "PLANS" : "COURSEINTHEWARD";
    const QString updater = letter ? "UPDATEDBY" : "UPDATEDBYID";
    const qint64 id = admit(m_fixture->db, true, {{"CF4POSTED", "N"}});
    // The seeded row means both workstations load the existing text "STABLE" rather than starting
    // a new row.
    m_fixture->db.insert(table, {{"HOSPRECID", id}, {column, "STABLE"}});
    const auto storedText = [&] { return m_fixture->db.scalar(QString("SELECT %1 FROM %2 WHERE HOSPRECID = ?").arg(column, table), {id}); };
    startTwoWorkstations();
    ZudApp &first = *m_fixture->app, &second = *m_other;
    ScriptedMessages &messages = m_fixture->messages;
    const auto memoOf = [&](ZudApp &program) {
        return letter ? program.summaryWindow->refLetterTab->plansMemo : program.summaryWindow->dsTab->courseInTheWard;
    };
    // The referral letter is opened through its action and the discharge summary through
    // selectForm, both on each workstation.
    for (ZudApp *program : {&first, &second}) {
        view(*program, m_fixture->db, id);
        if (letter)
            program->summaryWindow->findChild<QAction *>("RefferalLetter")->trigger();
        else
            program->summaryWindow->selectForm(form);
    }

    messages.clear();
    QTest::qWait(2); // saves a clock tick apart
    typeInto(memoOf(first), " A-EDIT");
    save(first);
    QCOMPARE(storedText().toString(), "STABLE A-EDIT");
    QVERIFY(messages.texts(Kind::Confirmation).isEmpty());

    messages.clear();
    messages.choices = {choice};
    QTest::qWait(2);
    typeInto(memoOf(second), " B-EDIT");
    save(second);
    const QStringList asked = messages.texts(Kind::Confirmation);
    QCOMPARE(asked.size(), 1);
    // The form tables keep no workstation, and the second's save took over the summary's hold.
    QVERIFY2(asked[0].startsWith("Changed on another workstation by DR. JOSE RIZAL at ") && asked[0].contains("since you opened it"),
             qPrintable(asked[0]));
    QCOMPARE(messages.offered.value(0), QStringList({"Overwrite", "Reload", "Cancel"}));
    QCOMPARE(messages.defaults.value(0), 2); // Enter cancels
    QPlainTextEdit *secondMemo = memoOf(second);
    switch (choice) {
    case 0:
        // Overwrite also stamps the admin as the updater, in the column that this table uses.
        QCOMPARE(storedText().toString(), "STABLE B-EDIT");
        QCOMPARE(m_fixture->db.scalar(QString("SELECT %1 FROM %2 WHERE HOSPRECID = ?").arg(updater, table), {id}).toLongLong(),
                 userId("admin"));
        break;
    case 1:
        QCOMPARE(storedText().toString(), "STABLE A-EDIT");
        QCOMPARE(secondMemo->toPlainText(), "STABLE A-EDIT");
        QCOMPARE(QApplication::clipboard()->text(), "STABLE B-EDIT");
        break;
    default:
        QCOMPARE(storedText().toString(), "STABLE A-EDIT");
        QCOMPARE(secondMemo->toPlainText(), "STABLE B-EDIT");
        break;
    }
    QVERIFY(messages.texts(Kind::Error).isEmpty());
    // One row per admission in the form table, whatever the answer.
    QCOMPARE(m_fixture->db.scalar(QString("SELECT COUNT(*) FROM %1 WHERE HOSPRECID = ?").arg(table), {id}).toInt(), 1);
}

void TestTwoWorkstations::startingARecordAnotherWorkstationStartedFindsIt_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("choice"); // 0 Overwrite, 1 Reload, 2 Cancel; -1 not asked
    // Choosing a hospital form saves it: the second's choice finds the first's row, and nothing
    // typed on the second is in the way.
    QTest::newRow("discharge summary") << int(SummaryWindow::DischargeSummary) << -1;
    QTest::newRow("referral letter, overwrite") << int(SummaryWindow::ReferralLetter) << 0;
    QTest::newRow("referral letter, reload") << int(SummaryWindow::ReferralLetter) << 1;
    QTest::newRow("referral letter, cancel") << int(SummaryWindow::ReferralLetter) << 2;
}

// Both workstations open an admission that has no row of the record yet, and both start it: the
// second finds the row the first inserted instead of inserting another.
void TestTwoWorkstations::startingARecordAnotherWorkstationStartedFindsIt()
{
    QFETCH(int, form);
    QFETCH(int, choice);
    const bool letter = form == SummaryWindow::ReferralLetter;
    const QString table = letter ? "HIS_REFFERALLETTER" : "HIS_PHICDISCHARGESUMMARY";
    const QString column = letter ? "PLANS" : "COURSEINTHEWARD";
    const qint64 id = admit(m_fixture->db, true, {{"CF4POSTED", "N"}});
    // Reads any column or column list of the admission's row in the chosen table.
    const auto storedRow = [&](const QString &columns) {
        return m_fixture->db.scalar(QString("SELECT %1 FROM %2 WHERE HOSPRECID = ?").arg(columns, table), {id});
    };
    startTwoWorkstations();
    ZudApp &first = *m_fixture->app, &second = *m_other;
    ScriptedMessages &messages = m_fixture->messages;
    const auto memoOf = [&](ZudApp &program) {
        return letter ? program.summaryWindow->refLetterTab->plansMemo : program.summaryWindow->dsTab->courseInTheWard;
    };
    const auto start = [&](ZudApp &program) {
        if (letter)
            program.summaryWindow->findChild<QAction *>("RefferalLetter")->trigger();
        else
            program.summaryWindow->selectForm(form);
    };
    for (ZudApp *program : {&first, &second})
        view(*program, m_fixture->db, id);

    // The first workstation starts the record, types and saves, which inserts the only row.
    start(first);
    typeInto(memoOf(first), "A-TEXT");
    save(first);
    QCOMPARE(storedRow(column).toString(), "A-TEXT");

    messages.clear();
    messages.choices = {choice};
    // For the discharge summary, choosing the form is the whole step. The letter needs typing and
    // a save on the second workstation before the question comes.
    start(second);
    if (letter) {
        typeInto(memoOf(second), "B-TEXT");
        save(second);
    }
    const QStringList asked = messages.texts(Kind::Confirmation);
    QPlainTextEdit *secondMemo = memoOf(second);
    switch (choice) {
    // Not asked: the second shows the first's row, and its later typing is appended to that row
    // instead of creating a new one.
    case -1:
        QVERIFY2(asked.isEmpty(), qPrintable(asked.join('|')));
        QCOMPARE(secondMemo->toPlainText(), "A-TEXT"); // the first's row, shown
        QCOMPARE(storedRow(column).toString(), "A-TEXT");
        // It is that row the second's typing goes to.
        typeInto(secondMemo, " B-EDIT");
        save(second);
        QCOMPARE(storedRow(column).toString(), "A-TEXT B-EDIT");
        break;
    case 0:
        QCOMPARE(storedRow(column).toString(), "B-TEXT");
        QCOMPARE(storedRow("CREATEDBY").toLongLong(), userId("doctor")); // the first created it
        QCOMPARE(storedRow("UPDATEDBY").toLongLong(), userId("admin"));
        break;
    case 1:
        QCOMPARE(storedRow(column).toString(), "A-TEXT");
        QCOMPARE(secondMemo->toPlainText(), "A-TEXT");
        QCOMPARE(QApplication::clipboard()->text(), "B-TEXT");
        break;
    default:
        QCOMPARE(storedRow(column).toString(), "A-TEXT");
        QCOMPARE(secondMemo->toPlainText(), "B-TEXT");
        break;
    }
    // The Overwrite, Reload and Cancel rows must each have been asked exactly once, with Cancel as
    // the default.
    if (choice >= 0) {
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith("Changed on another workstation by DR. JOSE RIZAL at ") && asked[0].contains("since you opened it"),
                 qPrintable(asked[0]));
        QCOMPARE(messages.defaults.value(0), 2);
    }
    QVERIFY(messages.texts(Kind::Error).isEmpty());
    // A count of one shows that the second workstation's start found the row rather than inserting
    // another.
    QCOMPARE(m_fixture->db.scalar(QString("SELECT COUNT(*) FROM %1 WHERE HOSPRECID = ?").arg(table), {id}).toInt(), 1);
}

// The question as the program shows it: Enter takes Cancel, not Overwrite.
void TestTwoWorkstations::enterDoesNotOverwrite()
{
    // Removing the scripted service makes the real message box appear; the scope guard puts the
    // scripted one back when the test ends, even after a failed check.
    MessageService::install(nullptr);
    const auto scripted = qScopeGuard([this] { MessageService::install(&m_fixture->messages); });
    QString offered;
    // The zero-delay timer fires once the box's modal event loop is running. It reads the box text
    // and presses Return; if no modal box is up, nothing is pressed and the text stays empty, so
    // the check below fails.
    QTimer::singleShot(0, [&offered] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        // qt_msgbox_label is the object name that QMessageBox gives to its text label.
        if (auto *label = box->findChild<QLabel *>("qt_msgbox_label"))
            offered = label->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    const RecordConflict::Choice chosen =
        RecordConflict::ask("discharge summary", "10.0.4.17", "DR. JOSE RIZAL", QDateTime(QDate(2026, 3, 1), QTime(14, 5)));
    QVERIFY2(offered.startsWith("Changed on 10.0.4.17 by DR. JOSE RIZAL at 03/01/2026 02:05 PM since you opened it."), qPrintable(offered));
    // Return picks the default button, so a Cancel result proves that Enter cannot overwrite.
    QCOMPARE(chosen, RecordConflict::Cancel);
}

void TestTwoWorkstations::savingAnOrderOverAnotherWorkstationsChangeAsks_data()
{
    addConflictChoices();
}

// Both workstations edit the admission's order ("CBC"): the second save is asked.
void TestTwoWorkstations::savingAnOrderOverAnotherWorkstationsChangeAsks()
{
    QFETCH(int, choice);
    const qint64 id = admit(m_fixture->db, true, {{"CF4POSTED", "N"}});
    const auto storedOrder = [&](const QString &column) {
        // The admission id is bound as a double for HIS_DOCTORSORDER, as it is for HIS_PHICDRUGS
        // elsewhere in this file.
        return m_fixture->db.scalar(QString("SELECT %1 FROM HIS_DOCTORSORDER WHERE HOSPITALRECNO = ?").arg(column), {double(id)});
    };
    startTwoWorkstations();
    ZudApp &first = *m_fixture->app, &second = *m_other;
    ScriptedMessages &messages = m_fixture->messages;
    for (ZudApp *program : {&first, &second}) {
        view(*program, m_fixture->db, id);
        // search loads the admission's orders into each tab before the edit button is used.
        program->summaryWindow->ordersTab->search();
    }
    QString reshown; // the order text of a dialog shown again
    // Builds a dialog step that appends text to the order dialog's memo and accepts it; each step
    // answers the next modal dialog in order.
    const auto typing = [](const QString &text) {
        return [text](QDialog &dialog) {
            QPlainTextEdit *memo = static_cast<DoctorOrderDialog &>(dialog).orderMemo;
            typeInto(memo, text);
            return int(QDialog::Accepted);
        };
    };

    QTest::qWait(2);
    // The step is queued before the click, because the click opens the dialog modally and needs
    // its answer at once.
    m_fixture->dialogs.steps << typing(" A-EDIT");
    QTest::mouseClick(first.summaryWindow->ordersTab->editOrderButton, Qt::LeftButton);
    QCOMPARE(storedOrder("DOCTORSORDER").toString(), "CBC A-EDIT");

    messages.clear();
    messages.choices = {choice};
    QTest::qWait(2);
    m_fixture->dialogs.steps << typing(" B-EDIT");
    // After Cancel, the program shows the order dialog again with the typing; this second step
    // records that text and rejects the dialog.
    if (choice == 2) {
        m_fixture->dialogs.steps << [&reshown](QDialog &dialog) {
            reshown = static_cast<DoctorOrderDialog &>(dialog).orderMemo->toPlainText();
            return int(QDialog::Rejected);
        };
    }
    QTest::mouseClick(second.summaryWindow->ordersTab->editOrderButton, Qt::LeftButton);
    const QStringList asked = messages.texts(Kind::Confirmation);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].startsWith("Changed on another workstation by DR. JOSE RIZAL at ") && asked[0].contains("since you opened it"),
             qPrintable(asked[0]));
    QCOMPARE(messages.defaults.value(0), 2);
    // The second workstation's cached order query, which is checked for the text it shows and for
    // unsaved changes.
    const Dataset &secondOrders = second.dm_1->qry_DocOrder;
    switch (choice) {
    case 0:
        QCOMPARE(storedOrder("DOCTORSORDER").toString(), "CBC B-EDIT");
        QCOMPARE(storedOrder("UPDATEDBY").toLongLong(), userId("admin"));
        break;
    case 1:
        QCOMPARE(storedOrder("DOCTORSORDER").toString(), "CBC A-EDIT");
        QCOMPARE(secondOrders[u"DOCTORSORDER"].asString(), "CBC A-EDIT");
        QCOMPARE(QApplication::clipboard()->text(), "CBC B-EDIT");
        break;
    default:
        QCOMPARE(reshown, "CBC B-EDIT"); // the typing shown again, to keep or give up
        QCOMPARE(storedOrder("DOCTORSORDER").toString(), "CBC A-EDIT");
        // After Cancel, the cached order has no pending change, so nothing is left over to be
        // written later.
        QVERIFY(!secondOrders.hasPendingUpdates());
        break;
    }
    QVERIFY(messages.texts(Kind::Error).isEmpty());
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_DOCTORSORDER WHERE HOSPITALRECNO = ?", {double(id)}).toInt(), 1);
}

void TestTwoWorkstations::savingTheMedicineRecordOverAnotherWorkstationsChangeAsks_data()
{
    addConflictChoices();
}

// Both workstations load the admission's medicine line (PARACETAMOL, "500 MG"); the first changes
// its dosage and adds a line, then the second changes the dosage: the second save is asked.
void TestTwoWorkstations::savingTheMedicineRecordOverAnotherWorkstationsChangeAsks()
{
    QFETCH(int, choice);
    const qint64 id = admit(m_fixture->db, true, {{"CF4POSTED", "N"}});
    // Returns one column of the admission's lines that are not cancelled, in ID order; the
    // database column is DOSSAGE while the grid field is DOSAGE. If the query fails, the list is
    // empty.
    const auto live = [&](const QString &column) {
        QStringList values;
        QSqlQuery query(m_fixture->db.db());
        query.prepare(QString("SELECT %1 FROM HIS_PHICDRUGS WHERE HOSPID = ? AND CANCELLED = 'N' ORDER BY ID").arg(column));
        query.addBindValue(double(id));
        if (query.exec()) {
            while (query.next())
                values << query.value(0).toString();
        }
        return values;
    };
    startTwoWorkstations();
    ZudApp &first = *m_fixture->app, &second = *m_other;
    ScriptedMessages &messages = m_fixture->messages;
    for (ZudApp *program : {&first, &second})
        view(*program, m_fixture->db, id);

    // The first workstation changes the original line and appends a second line, then saves both
    // with one click.
    setFirstDosage(first, "1 TAB");
    MemTable &firstLines = first.dm_1->tb_Drugs;
    firstLines.append();
    for (const auto &[field, value] : {std::pair<const char16_t *, QVariant>{u"DRUGCODE", "AMOX0001"}, {u"GENERICDESCRIPTION", "AMOXICILLIN"},
                                       {u"NOGENERIC", "N"}, {u"QTY", 3.0}, {u"COST", 8.0}, {u"DOSAGE", "500 MG"}})
        firstLines[field] = value;
    firstLines.post();
    QTest::mouseClick(first.summaryWindow->drugsTab->saveRecordButton, Qt::LeftButton);
    QVERIFY(messages.texts(Kind::Confirmation).isEmpty()); // the second only loaded the record
    // ID order puts the original line first and the appended AMOX0001 line second.
    QCOMPARE(live("DOSSAGE"), QStringList({"1 TAB", "500 MG"}));

    messages.clear();
    messages.choices = {choice};
    // The second grid still shows only the original line, whose dosage is now changed, so its save
    // conflicts with the first's two-line record.
    setFirstDosage(second, "2 TABS");
    QTest::mouseClick(second.summaryWindow->drugsTab->saveRecordButton, Qt::LeftButton);
    const QStringList asked = messages.texts(Kind::Confirmation);
    QCOMPARE(asked.size(), 1);
    // The medicine question names no holder or time, unlike the summary's question.
    QVERIFY2(asked[0].startsWith("Changed on another workstation since you opened it."), qPrintable(asked[0]));
    QCOMPARE(messages.offered.value(0), QStringList({"Overwrite", "Reload", "Cancel"}));
    QCOMPARE(messages.defaults.value(0), 2); // Enter cancels
    const MemTable &secondLines = second.dm_1->tb_Drugs;
    // Lists the dosages in the second workstation's grid, row by row, which is what the user sees
    // after the answer.
    const auto shown = [&secondLines] {
        QStringList dosages;
        for (int line = 0; line < secondLines.recordCount(); ++line)
            dosages << secondLines.valueAt(line, secondLines.fieldIndex(u"DOSAGE")).toString();
        return dosages;
    };
    switch (choice) {
    case 0: // the record as the second shows it: the first's line is taken out, marked by the second
        QCOMPARE(live("DOSSAGE"), QStringList{"2 TABS"});
        QCOMPARE(m_fixture->db.scalar("SELECT CANCELLEDBY FROM HIS_PHICDRUGS WHERE DRUGCODE = 'AMOX0001'").toLongLong(),
                 userId("admin"));
        QCOMPARE(shown(), QStringList{"2 TABS"});
        break;
    case 1:
        QCOMPARE(live("DOSSAGE"), QStringList({"1 TAB", "500 MG"}));
        QCOMPARE(shown(), QStringList({"1 TAB", "500 MG"}));
        // Reload puts the discarded lines on the clipboard as text, including the second's changed
        // dosage.
        QVERIFY2(QApplication::clipboard()->text().contains("PARACETAMOL 10 2 TABS"), qPrintable(QApplication::clipboard()->text()));
        break;
    default:
        QCOMPARE(live("DOSSAGE"), QStringList({"1 TAB", "500 MG"}));
        QCOMPARE(shown(), QStringList{"2 TABS"});
        break;
    }
    // Only Overwrite writes, so only Overwrite shows the completion message.
    QCOMPARE(messages.texts(Kind::Information).size(), choice == 0 ? 1 : 0); // "Updating medicine record complete."
    QVERIFY(messages.texts(Kind::Error).isEmpty());
    // Two rows in all, counting cancelled ones: Overwrite marks the AMOX0001 line cancelled
    // instead of deleting it, and no answer adds a row.
    QCOMPARE(m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE HOSPID = ?", {double(id)}).toInt(), 2);

    // Saved again: after Overwrite or Reload there is nothing more to settle; after Cancel the
    // question stands.
    messages.clear();
    // If the second save asks again, the answer is Cancel, so this save can never write.
    messages.choices = {2};
    const QStringList before = live("DOSSAGE");
    QTest::mouseClick(second.summaryWindow->drugsTab->saveRecordButton, Qt::LeftButton);
    // Overwrite and Reload leave the grid in step with the database. Cancel leaves the conflict
    // open, so the same question comes again.
    QCOMPARE(messages.texts(Kind::Confirmation).size(), choice == 2 ? 1 : 0);
    QCOMPARE(live("DOSSAGE"), before);
}

// Opening an admission, choosing every form and closing again, without typing: every record
// reads as it did, the summary's holder columns aside.
// Closing saves the medicine record without asking; when another workstation changed the lines,
// the conflict question comes first, and Cancel keeps the window open with the lines.
void TestTwoWorkstations::closingOverAnotherWorkstationsMedicineLinesAsks()
{
    const qint64 id = admit(m_fixture->db, true, {{"CF4POSTED", "N"}});
    startTwoWorkstations();
    ZudApp &first = *m_fixture->app, &second = *m_other;
    ScriptedMessages &messages = m_fixture->messages;
    for (ZudApp *program : {&first, &second})
        view(*program, m_fixture->db, id);
    const auto stored = [&] {
        return m_fixture->db.scalar("SELECT DOSSAGE FROM HIS_PHICDRUGS WHERE HOSPID = ? AND CANCELLED = 'N'", {double(id)}).toString();
    };
    // The first workstation saves the changed dosage, so the stored lines now differ from those
    // the second loaded.
    setFirstDosage(first, "1 TAB");
    QTest::mouseClick(first.summaryWindow->drugsTab->saveRecordButton, Qt::LeftButton);
    QCOMPARE(stored(), "1 TAB");

    setFirstDosage(second, "2 TABS");
    messages.clear();
    messages.choices = {2}; // Cancel
    // Closing saves the medicine record; the conflict question comes first, and Cancel stops both
    // the save and the close.
    second.summaryWindow->close();
    QCOMPARE(messages.texts(Kind::Confirmation).size(), 1);
    QVERIFY(second.summaryWindow->isOpen());
    QCOMPARE(second.dm_1->tb_Drugs[u"DOSAGE"].asString(), "2 TABS");
    QCOMPARE(stored(), "1 TAB");

    messages.clear();
    messages.choices = {0}; // Overwrite
    // With Overwrite, the save goes ahead and the window closes.
    second.summaryWindow->close();
    QVERIFY(!second.summaryWindow->isOpen());
    QCOMPARE(stored(), "2 TABS");
    QVERIFY(messages.texts(Kind::Error).isEmpty());
}

void TestTwoWorkstations::openingAndClosingChangesNothing()
{
    // Besides a complete summary, this row holds the values that the summary's saves would derive,
    // so a save on closing would write identical values.
    QVariantMap summary = completeSummary();
    summary.insert({{"UPDATEDBY", userId("admin")}, {"UPDATEDDATETIME", QDateTime::currentDateTime().addDays(-1)},
                    // as the summary's saves derive them
                    {"PERTINENTMEDHISTORY", "ASTHMA; "}, {"SYSTOLICBP", "120"}, {"DIASTOLICBP", "80"}});
    const qint64 id = admit(m_fixture->db, true, summary);
    const QStringList forms = {"HIS_PHICDISCHARGESUMMARY", "HIS_PHICMEDABSTRACT", "HIS_PHICPCR", "HIS_PHICOB",
                               "HIS_PHICCF3", "HIS_REFFERALFORM", "HIS_REFFERALLETTER"};
    // Each form table gets a row for the admission, so choosing each form loads a row instead of
    // inserting one.
    for (const QString &table : forms) {
        QVariantMap row = {{"HOSPRECID", id}};
        if (table == "HIS_PHICPCR")
            row.insert("CHIEFCOMP", "FEVER"); // the admission's, which its saves copy
        m_fixture->db.insert(table, row);
    }
    // Flattens every column of the summary row and the form rows into "table.column=type:value".
    // The holder columns are skipped because opening and closing change them.
    const auto rows = [&] {
        QStringList all;
        const auto read = [&](const QString &table, const QString &link) {
            QSqlQuery query(m_fixture->db.db());
            query.prepare(QString("SELECT * FROM %1 WHERE %2 = ?").arg(table, link));
            // HOSPRECID is bound as an integer and HOSPITALRECORDID as a double; the type part of
            // each entry also catches a column whose stored type changes.
            query.addBindValue(link == "HOSPRECID" ? QVariant(id) : QVariant(double(id)));
            QVERIFY(query.exec());
            while (query.next()) {
                const QSqlRecord row = query.record();
                for (int i = 0; i < row.count(); ++i) {
                    if (!row.fieldName(i).startsWith("RECORDHOLDER"))
                        all << QString("%1.%2=%3:%4").arg(table, row.fieldName(i), row.value(i).typeName(), row.value(i).toString());
                }
            }
        };
        read("HIS_PHICCF4", "HOSPITALRECORDID");
        for (const QString &table : forms)
            read(table, "HOSPRECID");
        return all;
    };
    const QStringList before = rows();
    m_fixture->start("doctor", "doc1");
    view(*m_fixture->app, m_fixture->db, id);
    SummaryWindow &window = *m_fixture->app->summaryWindow;
    // Clicking each form button runs every form's open-and-save path without any typing.
    for (QPushButton *button : {window.dischargeSummaryButton, window.medicalAbstractButton, window.clinicalRecordButton, window.obHistoryButton, window.cf3Button})
        QTest::mouseClick(button, Qt::LeftButton);
    window.summaryTabs->setCurrentIndex(12);
    QTest::mouseClick(window.cf4Button, Qt::LeftButton);
    // Switching tabs saves silently, as summaryPostedElsewhereIsNotWritten relies on, so each of
    // these tab saves is also checked for unchanged values.
    for (int tab = 1; tab <= 5; ++tab)
        window.summaryTabs->setCurrentIndex(tab);
    // The holder columns do change while the summary is open: this workstation holds it.
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), userId("doctor"));
    m_fixture->messages.choices = {1}; // not a question about typing: only the referral pre-fill would ask
    window.close();
    QVERIFY(!window.isVisible());
    QVERIFY2(m_fixture->messages.texts(Kind::Confirmation).isEmpty(), qPrintable(m_fixture->messages.texts().join('|')));
    const QStringList after = rows();
    // Comparing entry by entry first makes a failure name the first column that differs; the sizes
    // are compared after that.
    for (int i = 0; i < std::min(before.size(), after.size()); ++i)
        QCOMPARE(after[i], before[i]);
    QCOMPARE(after.size(), before.size());
}

void TestTwoWorkstations::summaryPostedElsewhereIsNotWritten()
{
    const qint64 id = admit(m_fixture->db, true, completeSummary());
    startTwoWorkstations();
    ZudApp &poster = *m_fixture->app, &other = *m_other;
    ScriptedMessages &messages = m_fixture->messages;
    // The other workstation opens the summary before it is posted, so its open copy is stale once
    // the poster ticks the box.
    view(other, m_fixture->db, id);
    view(poster, m_fixture->db, id);
    QTest::mouseClick(poster.summaryWindow->postedBox, Qt::LeftButton);
    QCOMPARE(stored("CF4POSTED", id).toString(), "Y");

    messages.clear();
    QPlainTextEdit *history = other.summaryWindow->reasonTab->historyMemo;
    typeInto(history, " WORSE");
    other.summaryWindow->summaryTabs->setCurrentIndex(1); // a silent save
    const QStringList warnings = messages.texts(Kind::Warning);
    QVERIFY2(!warnings.isEmpty() && warnings[0].startsWith("This clinical summary was posted by DR. JOSE RIZAL at "),
             qPrintable(messages.texts().join('|')));
    // The posted text stays as stored; the other's typing is never written.
    QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER FOR 3 DAYS");
    QCOMPARE(stored("CF4POSTEDBY", id).toLongLong(), userId("doctor"));
    // Shown as posted: the stored text, read-only.
    QCOMPARE(history->toPlainText(), "FEVER FOR 3 DAYS");
    QVERIFY(!history->isEnabled());
    QVERIFY(other.summaryWindow->postedBox->isChecked());
    // The lost typing is put on the clipboard, with " WORSE" after the stored text.
    QCOMPARE(QApplication::clipboard()->text(), "FEVER FOR 3 DAYS WORSE");

    // Its closing mirrors the posted summary, not its own stale copy.
    other.summaryWindow->close();
    // Closing keeps the posted flag as Y and the stored text unchanged.
    QCOMPARE(m_fixture->db.scalar("SELECT CF4POSTED FROM HIS_HOSPITALRECORD WHERE ID = ?", {id}).toString(), "Y");
    QCOMPARE(stored("HISTORYOFPRESENTILLNESS", id).toString(), "FEVER FOR 3 DAYS");
}

void TestTwoWorkstations::printAfterReloadReadsTheStoredRecord()
{
    const qint64 id = admit(m_fixture->db, true, completeSummary());
    // Two physicians, who both may print.
    m_fixture->start("doctor", "doc1");
    // Both programs sign in as the physician, so the one that did not post may still print.
    m_other = m_fixture->launch("doctor", "doc1");
    // The launched program posts; the fixture's program is the one with the stale copy.
    ZudApp &poster = *m_other, &other = *m_fixture->app;
    ScriptedMessages &messages = m_fixture->messages;
    view(other, m_fixture->db, id);
    // The poster's workstation records one more medicine line and a validated order (it opens the
    // summary holding them), then posts.
    m_fixture->db.insert("HIS_PHICDRUGS", {{"HOSPID", double(id)}, {"QTY", 2}, {"COST", 12.0}, {"DRUGCODE", "AMOX00001"},
                                           {"GENERIC", "AMOXICILLIN"}, {"DOSSAGE", "500 MG"}, {"FREQNAME", "TID"},
                                           {"ROUTENAME", "ORAL"}, {"CANCELLED", "N"}});
    m_fixture->db.insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(id)}, {"CANCELLED", "N"}, {"VALIDATE", "Y"}, {"ORDERTYPE", "D"},
                                              {"DOCTORSORDER", "MAY GO HOME"}, {"DATEORDERED", QDateTime::currentDateTime()}});
    view(poster, m_fixture->db, id);
    QTest::mouseClick(poster.summaryWindow->postedBox, Qt::LeftButton);
    QCOMPARE(stored("CF4POSTED", id).toString(), "Y");

    // The other's save finds it posted and shows it as posted; its print is of the stored record.
    messages.clear();
    typeInto(other.summaryWindow->reasonTab->historyMemo, " WORSE");
    other.summaryWindow->summaryTabs->setCurrentIndex(1);
    QVERIFY(other.summaryWindow->postedBox->isChecked());
    PagePlan plan;
    // The preview step records the page plan and rejects the dialog, so the test can read what
    // would be printed without printing anything.
    m_fixture->dialogs.steps << [&plan](QDialog &dialog) {
        plan = static_cast<ReportPreview &>(dialog).plan();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(other.summaryWindow->printButton, Qt::LeftButton);
    // The message texts are added to the failure output, in case a message stopped the print.
    QVERIFY2(plan.title == "frp_CF4", qPrintable(messages.texts().join('|').simplified()));
    QStringList printed;
    for (const PlannedSheet &sheet : plan.sheets) {
        for (const PlannedItem &item : sheet.items)
            printed << item.text();
    }
    // The line and order added after the other opened the summary are printed, and the unsaved "
    // WORSE" typing is not.
    for (const char *expected : {"PARACETAMOL", "AMOXICILLIN", "CBC", "MAY GO HOME", "FEVER FOR 3 DAYS"})
        QVERIFY2(printed.contains(QLatin1StringView(expected)), expected);
    QVERIFY(!printed.contains("FEVER FOR 3 DAYS WORSE"));
}

// Stamp and holder columns are written with every save, even where the open copy already holds
// the same values and the stored row does not.
void TestTwoWorkstations::stampsNameTheLatestWriter()
{
    const qint64 id = admit(m_fixture->db, true, {{"CF4POSTED", "N"}});
    m_fixture->start("doctor", "doc1");
    view(*m_fixture->app, m_fixture->db, id);
    // Clears the stored holder columns while the open copy still has them. A save that wrote only
    // the columns it saw as changed would leave them null.
    m_fixture->db.exec("UPDATE HIS_PHICCF4 SET RECORDHOLDERID = NULL, RECORDHOLDERNAME = NULL, RECORDHOLDERIP = NULL, "
                       "RECORDHOLDERTIME = NULL WHERE HOSPITALRECORDID = ?",
                       {id});
    typeInto(m_fixture->app->summaryWindow->reasonTab->historyMemo, "FEVER");
    save(*m_fixture->app);
    QCOMPARE(stored("UPDATEDBY", id).toLongLong(), userId("doctor"));
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), userId("doctor"));
    QCOMPARE(stored("RECORDHOLDERNAME", id).toString(), "DR. JOSE RIZAL");
    QCOMPARE(stored("RECORDHOLDERIP", id).toString(), GetIPAddress());
    // The holder time and the update time come from the same save, so they are equal.
    QCOMPARE(stored("RECORDHOLDERTIME", id), stored("UPDATEDDATETIME", id));
}

void TestTwoWorkstations::closingReleasesOnlyTheOwnHold()
{
    const qint64 id = admit(m_fixture->db, true, {{"CF4POSTED", "N"}});
    startTwoWorkstations();
    view(*m_fixture->app, m_fixture->db, id);
    view(*m_other, m_fixture->db, id);
    // The admin holds the summary because its view took the hold last.
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), userId("admin"));
    QTest::qWait(2);
    save(*m_fixture->app); // the summary is held by the doctor again
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), userId("doctor"));

    // The admin's window closes without clearing the doctor's hold, because a close releases only
    // its own hold.
    m_other->summaryWindow->close();
    QCOMPARE(stored("RECORDHOLDERID", id).toLongLong(), userId("doctor"));
    m_fixture->app->summaryWindow->close();
    // When the holder itself closes, the hold is cleared.
    QVERIFY(stored("RECORDHOLDERID", id).isNull());
}

void TestTwoWorkstations::signingInClearsThisWorkstationsHolds()
{
    const QDateTime since = QDateTime::currentDateTime().addDays(-2);
    // Builds a summary held by the admin at the given address, two days back.
    const auto heldBy = [&](const QString &address) {
        return QVariantMap{{"CF4POSTED", "N"}, {"RECORDHOLDERID", userId("admin")}, {"RECORDHOLDERNAME", "ADMIN ONLY"},
                           {"RECORDHOLDERIP", address}, {"RECORDHOLDERTIME", since}};
    };
    // A hold left at this machine's address is cleared when this workstation signs in; a hold from
    // another address is kept.
    const qint64 leftHere = admit(m_fixture->db, true, heldBy(GetIPAddress()));
    const qint64 heldElsewhere = admit(m_fixture->db, true, heldBy("10.0.4.17"));
    const qint64 openHere = admit(m_fixture->db, true, {{"CF4POSTED", "N"}});
    m_fixture->start("doctor", "doc1");
    QVERIFY(stored("RECORDHOLDERID", leftHere).isNull());
    QCOMPARE(stored("RECORDHOLDERID", heldElsewhere).toLongLong(), userId("admin"));

    // The override signs in again while a summary is open here: that summary stays held.
    view(*m_fixture->app, m_fixture->db, openHere);
    // The queued step answers the sign-in dialog that the override button opens.
    m_fixture->dialogs.steps << AppFixture::signIn("doctor", "doc1");
    QTest::mouseClick(m_fixture->app->summaryWindow->overrideButton, Qt::LeftButton);
    // Signing in again through the override keeps this workstation's hold on the summary it has
    // open, and leaves the other address's hold alone.
    QCOMPARE(stored("RECORDHOLDERID", openHere).toLongLong(), userId("doctor"));
    QCOMPARE(stored("RECORDHOLDERID", heldElsewhere).toLongLong(), userId("admin"));
}

// QTEST_MAIN builds the QApplication that the widgets, message boxes and clipboard in these tests
// need.
QTEST_MAIN(TestTwoWorkstations)
#include "tst_twoworkstations.moc"
