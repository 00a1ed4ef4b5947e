/*
 * Drives the clinical summary window's form buttons (discharge summary, medical abstract, clinical
 * record, OB history and CF3) against a fixture database, and checks what lands in each form's
 * table. Each test seeds an admission with admit, starts the application, and opens the admission
 * with open. It then clicks buttons, types into boxes found by object name through box, and reads
 * the results back with stored and rows. Message boxes and dialogs are answered from queues in the
 * fixture (messages.answers, messages.choices, dialogs.steps), which must be filled before the
 * click that raises them. The integer form column in the data tables is compared against
 * SummaryWindow's form values, and formButton turns it back into a button.
 */
#include "AppFixture.h"
#include "DsTab.h"
#include "SummaryScenario.h"
#include "TextArrival.h"
#include "ReportPreview.h"
#include "SummaryWindow.h"

#include <QAction>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

// The hospital forms' and the CF3's tabs of the clinical summary window: choosing a form saves
// it, what is typed is saved and shown again, the copy buttons ask first, and Print prints the
// chosen form.
class TestFormTabs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void formSavedWhenChosenAndShownAgain_data();
    void formSavedWhenChosenAndShownAgain();
    void copyAsksFirst_data();
    void copyAsksFirst();
    void copyCutShortIsTold();
    void cf3ChosenAgainCopiesAgain();
    void boxesHoldTheirColumnsWidth();
    void chiefComplaintFixedOncePosted();
    void readOnlyBoxesTakeNoText_data();
    void readOnlyBoxesTakeNoText();
    void choosingAnotherFormSavesTheOneLeft_data();
    void choosingAnotherFormSavesTheOneLeft();
    void refusedSaveKeepsTheFormChosen();
    void closingAsksForTheTypedForm_data();
    void closingAsksForTheTypedForm();
    void closingAsksForEveryTypedForm_data();
    void closingAsksForEveryTypedForm();
    void printShowsTheChosenForm_data();
    void printShowsTheChosenForm();

private:
    // Seeds an admission made five days ago and discharged one day ago, with chief complaint
    // "LABOR PAINS", plus an unposted CF4 row whose OB part does not apply. Keys in summary
    // replace or add to that CF4 row, as in {{"CF4POSTED", "Y"}}.
    qint64 admit(const QVariantMap &summary = {});
    // Opens the admission through the fixture's View Patient path and checks that the summary
    // window is showing.
    void open(qint64 id);
    SummaryWindow &window() { return *m_fixture->app->summaryWindow; }
    // Any value not matched by the switch, CF3 included, gives the CF3 button.
    QPushButton *formButton(int form);
    // The column and table names are pasted into the SQL text, while the admission id is bound.
    // Only the first matching row's value comes back.
    QVariant stored(const QString &table, const QString &column, qint64 id)
    {
        return m_fixture->db.scalar(QString("SELECT %1 FROM %2 WHERE HOSPRECID = ?").arg(column, table), {id});
    }
    // Counts every row of the table, not only the current admission's; each test works with a
    // single admission, so this equals that admission's rows.
    int rows(const QString &table) { return m_fixture->db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
    // The QVERIFY2 sits in a lambda because QVERIFY returns from the function it is in, and box
    // must still return a value. The failure is recorded, and a missing box comes back as null.
    template <typename Box>
    Box *box(const QString &name)
    {
        Box *found = window().summaryTabs->findChild<Box *>(name);
        [&] { QVERIFY2(found, qPrintable(name)); }();
        return found;
    }

    std::unique_ptr<AppFixture> m_fixture;
};

void TestFormTabs::init()
{
    m_fixture = std::make_unique<AppFixture>();
}

void TestFormTabs::cleanup()
{
    m_fixture.reset();
}

qint64 TestFormTabs::admit(const QVariantMap &summary)
{
    TestDb &db = m_fixture->db;
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 id = db.insert("HIS_HOSPITALRECORD", {{"LASTNAME", "DELA CRUZ"}, {"FIRSTNAME", "MARIA"}, {"ADMISSIONTYPE", "ER"},
                                                       {"CANCELLED", "N"}, {"CHIEFCOMPLAINT", "LABOR PAINS"},
                                                       {"DATETIMEADMITTED", now.addDays(-5)}, {"DATETIMEDISCHARGED", now.addDays(-1)}});
    // The summary's HOSPITALRECORDID is stored as a double, as in the other test files.
    QVariantMap row = {{"HOSPITALRECORDID", double(id)}, {"CF4POSTED", "N"}, {"OBAPPLICABLE", "N"}};
    // QMap's insert of a whole map overwrites keys already present, so a caller's CF4POSTED
    // replaces the "N".
    row.insert(summary);
    db.insert("HIS_PHICCF4", row);
    return id;
}

void TestFormTabs::open(qint64 id)
{
    m_fixture->viewPatient(id);
    QVERIFY(window().isVisible());
}

QPushButton *TestFormTabs::formButton(int form)
{
    switch (form) {
    case SummaryWindow::DischargeSummary: return window().dischargeSummaryButton;
    case SummaryWindow::MedicalAbstract: return window().medicalAbstractButton;
    case SummaryWindow::ClinicalRecord: return window().clinicalRecordButton;
    case SummaryWindow::ObHistory: return window().obHistoryButton;
    default: return window().cf3Button;
    }
}

void TestFormTabs::formSavedWhenChosenAndShownAgain_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("creator");
    QTest::addColumn<QString>("updater");
    QTest::addColumn<QString>("typedInto"); // a memo, or with "line:" a text box
    QTest::addColumn<int>("tab");
    QTest::newRow("discharge summary") << 2 << "HIS_PHICDISCHARGESUMMARY" << "CREATEDBYID" << "UPDATEDBYID" << "PERTINENTLABFINDINGS" << 6;
    QTest::newRow("medical abstract") << 3 << "HIS_PHICMEDABSTRACT" << "CREATEDBYID" << "UPDATEDBYID" << "RECOMMENDATION" << 8;
    QTest::newRow("clinical record") << 4 << "HIS_PHICPCR" << "CREATEDBY" << "UPDATEDBY" << "line:WT" << 10;
    QTest::newRow("OB history") << 5 << "HIS_PHICOB" << "CREATEDBYID" << "UPDATEDBYID" << "line:PLACEOFCONF2" << 7;
    QTest::newRow("CF3") << 6 << "HIS_PHICCF3" << "CREATEDBY" << "UPDATEDBY" << "PERINEALWOUNDCARE_REMARKS" << 12;
}

void TestFormTabs::formSavedWhenChosenAndShownAgain()
{
    QFETCH(int, form);
    QFETCH(QString, table);
    QFETCH(QString, creator);
    QFETCH(QString, updater);
    QFETCH(QString, typedInto);
    QFETCH(int, tab);
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    QCOMPARE(rows(table), 0); // opening the admission writes no form
    const int user = m_fixture->app->session.userid;

    QTest::mouseClick(formButton(form), Qt::LeftButton);
    QCOMPARE(rows(table), 1);
    QCOMPARE(stored(table, creator, id).toInt(), user);
    if (form == SummaryWindow::CF3) // the CF4 was still chosen when its tabs were left
        QVERIFY(stored(table, updater, id).isNull());

    window().summaryTabs->setCurrentIndex(tab);
    // Non-ASCII capitals check that the text comes back from the database unchanged.
    const QString typed = QStringLiteral("ÑIÑO ÁLVAREZ");
    const bool line = typedInto.startsWith("line:");
    const QString name = line ? typedInto.mid(5) : typedInto;
    // Line edits are typed key by key, and their stored value is the upper-case text. Memos are
    // set directly and stored exactly as given.
    if (line)
        QTest::keyClicks(box<QLineEdit>(name), typed);
    else
        box<QPlainTextEdit>(name)->setPlainText(typed);
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    QCOMPARE(rows(table), 1);
    // For the line edit, "ÑIÑO ÁLVAREZ" is already upper case, so toUpper leaves it the same; the
    // comparison still states the rule for line edits.
    QCOMPARE(stored(table, name, id).toString(), line ? typed.toUpper() : typed);
    QCOMPARE(stored(table, creator, id).toInt(), user);
    QCOMPARE(stored(table, updater, id).toInt(), user);

    QTest::mouseClick(window().closeButton, Qt::LeftButton);
    QVERIFY(!window().isVisible());
    open(id);
    QTest::mouseClick(formButton(form), Qt::LeftButton);
    QCOMPARE(line ? box<QLineEdit>(name)->text() : box<QPlainTextEdit>(name)->toPlainText(), line ? typed.toUpper() : typed);
    QCOMPARE(rows(table), 1);
}

void TestFormTabs::copyAsksFirst_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("copied");
    QTest::newRow("discharge summary") << 2 << "copyHistoryButton" << "Overwrite Brief Clinical History and Course in the Ward?"
                                       << "HIS_PHICDISCHARGESUMMARY" << "BRIEFCLINICALHISTORY" << "PAINS SINCE DAWN";
    QTest::newRow("OB history") << 5 << "copyExaminationButton"
                                << "Overwrite Physical Examination, Vital Signs, OB/GYN History, and History of Present Illness.?"
                                << "HIS_PHICOB" << "HISTORYOFPRESENTILLNESS" << "PAINS SINCE DAWN";
    QTest::newRow("medical abstract") << 3 << "copyAssessmentButton" << "Overwrite Physical Assessment and Brief History?"
                                      << "HIS_PHICMEDABSTRACT" << "BRIEFHISTORY" << "PAINS SINCE DAWN";
    QTest::newRow("clinical record") << 4 << "copyHistoryAndSignsButton" << "Overwrite Past Medical History, Neuro Examination and Vital Signs?"
                                     << "HIS_PHICPCR" << "NOI" << "PAINS SINCE DAWN";
}

void TestFormTabs::copyAsksFirst()
{
    QFETCH(int, form);
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, copied);
    const qint64 id = admit({{"HISTORYOFPRESENTILLNESS", copied}});
    m_fixture->start();
    open(id);
    QTest::mouseClick(formButton(form), Qt::LeftButton);
    // Typed text that differs from copied, so the test can tell whether the copy overwrote it.
    box<QPlainTextEdit>(column)->setPlainText("TYPED BY THE PHYSICIAN");
    auto *copy = window().summaryTabs->findChild<QPushButton *>(button);
    QVERIFY(copy);

    m_fixture->messages.clear();
    m_fixture->messages.answers << false;
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(m_fixture->messages.texts(), QStringList{question});
    QCOMPARE(stored(table, column, id).toString(), "TYPED BY THE PHYSICIAN"); // No: saved as typed

    m_fixture->messages.answers << true;
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(stored(table, column, id).toString(), copied);
    QCOMPARE(box<QPlainTextEdit>(column)->toPlainText(), copied);
    QCOMPARE(rows(table), 1);
}

void TestFormTabs::copyCutShortIsTold()
{
    const qint64 id = admit({{"HISTORYOFPRESENTILLNESS", QString(2100, u'H')}});
    m_fixture->start();
    open(id);
    QTest::mouseClick(window().dischargeSummaryButton, Qt::LeftButton);
    m_fixture->messages.clear();
    QTest::mouseClick(window().summaryTabs->findChild<QPushButton *>("copyHistoryButton"), Qt::LeftButton);
    const QStringList warnings = m_fixture->messages.texts(MessageService::Kind::Warning);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].contains("2. BRIEF CLINICAL HISTORY & PERTINENT P.E."), qPrintable(warnings[0]));
}

void TestFormTabs::cf3ChosenAgainCopiesAgain()
{
    const qint64 id = admit({{"GRAVIDITY", "2"}});
    m_fixture->start();
    open(id);
    QTest::mouseClick(window().cf3Button, Qt::LeftButton);
    QCOMPARE(stored("HIS_PHICCF3", "CLIN_GRAVIDA", id).toString(), "2");
    QCOMPARE(box<QLineEdit>("CLIN_GRAVIDA")->text(), "2");

    // The summary's obstetric history changes on the CF4's first tab; choosing the CF3 again
    // brings it over once more.
    QTest::mouseClick(window().cf4Button, Qt::LeftButton);
    QLineEdit *gravidity = window().summaryTabs->findChild<QLineEdit *>("obGravidityBox");
    QVERIFY(gravidity);
    // Selecting all first makes the typed "3" replace the "2" rather than append to it.
    gravidity->selectAll();
    QTest::keyClicks(gravidity, "3");
    QTest::mouseClick(window().cf3Button, Qt::LeftButton);
    QCOMPARE(stored("HIS_PHICCF3", "CLIN_GRAVIDA", id).toString(), "3");
    QCOMPARE(box<QLineEdit>("CLIN_GRAVIDA")->text(), "3");
    // Choosing the CF3 again updates its single row rather than adding a second.
    QCOMPARE(rows("HIS_PHICCF3"), 1);
}

void TestFormTabs::boxesHoldTheirColumnsWidth()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    QTest::mouseClick(window().cf3Button, Qt::LeftButton);
    QTest::keyClicks(box<QLineEdit>("TEMP_2"), "37"); // one character wide
    QLineEdit *menarche = box<QLineEdit>("CLIN_C_AOM");
    menarche->insert(QString(150, u'Ñ')); // as a paste
    // The remarks memo is on the tab at index 12, the same page formSavedWhenChosenAndShownAgain
    // uses for the CF3's memo.
    window().summaryTabs->setCurrentIndex(12);
    box<QPlainTextEdit>("PERINEALWOUNDCARE_REMARKS")->insertPlainText(QString(600, u'É'));
    m_fixture->messages.clear();
    QTest::mouseClick(window().saveButton, Qt::LeftButton);
    QCOMPARE(stored("HIS_PHICCF3", "TEMP_2", id).toString(), "3");
    QCOMPARE(stored("HIS_PHICCF3", "CLIN_C_AOM", id).toString(), QString(100, u'Ñ'));
    QCOMPARE(stored("HIS_PHICCF3", "PERINEALWOUNDCARE_REMARKS", id).toString(), QString(500, u'É'));
}

void TestFormTabs::chiefComplaintFixedOncePosted()
{
    const qint64 draft = admit(), posted = admit({{"CF4POSTED", "Y"}});
    m_fixture->start();
    for (const auto &[id, fixed] : {std::pair{draft, false}, std::pair{posted, true}}) {
        open(id);
        QTest::mouseClick(window().dischargeSummaryButton, Qt::LeftButton);
        QCOMPARE(window().dsTab->chiefComplaint->isReadOnly(), fixed);
        QTest::mouseClick(window().closeButton, Qt::LeftButton);
    }
}

void TestFormTabs::readOnlyBoxesTakeNoText_data()
{
    // Supplies the "way" column, one row for each way TextArrival can deliver text to a box.
    TextArrival::addWays();
}

// The chief complaint of a posted summary's discharge summary shows the admission's and takes no
// text, however it comes.
void TestFormTabs::readOnlyBoxesTakeNoText()
{
    QFETCH(int, way);
    const qint64 id = admit({{"CF4POSTED", "Y"}});
    m_fixture->start();
    open(id);
    QTest::mouseClick(window().dischargeSummaryButton, Qt::LeftButton);
    QPlainTextEdit *complaint = window().dsTab->chiefComplaint;
    QVERIFY(complaint->isReadOnly());
    // With focus and the cursor at the end, any way of delivering text would add it there if the
    // box accepted it.
    complaint->setFocus();
    complaint->moveCursor(QTextCursor::End);
    m_fixture->messages.clear();
    TextArrival::send(complaint, TextArrival::Way(way), "ZZZQ");
    QCOMPARE(complaint->toPlainText(), "LABOR PAINS");
    // The hospital record dataset stays unmodified, so nothing was written behind the read-only
    // box either.
    QVERIFY(!m_fixture->dm().qry_HospRec.isModified());
    // No message may appear: the box refuses the text silently.
    QVERIFY(m_fixture->messages.shown.isEmpty());
}

void TestFormTabs::choosingAnotherFormSavesTheOneLeft_data()
{
    QTest::addColumn<QString>("next"); // a form button, or a referral menu item
    QTest::newRow("another hospital form") << "medicalAbstractButton";
    QTest::newRow("CF3") << "cf3Button";
    QTest::newRow("CF4") << "cf4Button";
    QTest::newRow("referral form") << "RefferalForm";
    QTest::newRow("referral letter") << "RefferalLetter";
    QTest::newRow("the same form again") << "dischargeSummaryButton";
}

void TestFormTabs::choosingAnotherFormSavesTheOneLeft()
{
    QFETCH(QString, next);
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    QTest::mouseClick(window().dischargeSummaryButton, Qt::LeftButton);
    SummaryScenario::typeInto(box<QPlainTextEdit>("PERTINENTLABFINDINGS"), "CBC NORMAL");
    // Whatever is chosen next, including the same button again, must save the discharge summary
    // before moving on.
    if (auto *button = window().findChild<QPushButton *>(next))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        window().findChild<QAction *>(next)->trigger();
    QCOMPARE(stored("HIS_PHICDISCHARGESUMMARY", "PERTINENTLABFINDINGS", id).toString(), "CBC NORMAL");
    // Nothing of it is left to ask about (a chosen referral's pre-fill is).
    m_fixture->messages.clear();
    // Choice 1 answers any remaining close question with No, so the window closes without saving
    // anything more.
    m_fixture->messages.choices << 1;
    window().close();
    const QString asked = m_fixture->messages.texts().join('|');
    QVERIFY2(!asked.contains("discharge summary"), qPrintable(asked));
    QVERIFY(!window().isVisible());
}

// The form being left cannot be saved: the user stays on it with the typing.
void TestFormTabs::refusedSaveKeepsTheFormChosen()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    QTest::mouseClick(window().dischargeSummaryButton, Qt::LeftButton);
    SummaryScenario::typeInto(box<QPlainTextEdit>("PERTINENTLABFINDINGS"), "CBC NORMAL");
    // From here on, writes to the discharge summary's table fail, so leaving the form cannot save
    // it.
    m_fixture->db.refuseWrites("HIS_PHICDISCHARGESUMMARY");
    m_fixture->messages.clear();
    QTest::mouseClick(window().medicalAbstractButton, Qt::LeftButton);
    const QStringList errors = m_fixture->messages.texts(MessageService::Kind::Error);
    QCOMPARE(errors.size(), 1);
    // Exactly one error is shown, and its text starts with the form being left.
    QVERIFY2(errors[0].startsWith("Saving the discharge summary: "), qPrintable(errors[0]));
    // report is the form currently chosen; it stays on the discharge summary, and the typed text
    // is kept in its box.
    QCOMPARE(window().report, int(SummaryWindow::DischargeSummary));
    QCOMPARE(box<QPlainTextEdit>("PERTINENTLABFINDINGS")->toPlainText(), "CBC NORMAL");

    // Once writes are allowed again, the same click saves the typing and moves on to the medical
    // abstract.
    m_fixture->db.allowWrites("HIS_PHICDISCHARGESUMMARY");
    QTest::mouseClick(window().medicalAbstractButton, Qt::LeftButton);
    QCOMPARE(window().report, int(SummaryWindow::MedicalAbstract));
    QCOMPARE(stored("HIS_PHICDISCHARGESUMMARY", "PERTINENTLABFINDINGS", id).toString(), "CBC NORMAL");
}

void TestFormTabs::closingAsksForTheTypedForm_data()
{
    QTest::addColumn<int>("answer"); // Yes, No, Cancel
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("closed");
    QTest::newRow("yes") << 0 << true << true;
    QTest::newRow("no") << 1 << false << true;
    QTest::newRow("cancel") << 2 << false << false;
}

void TestFormTabs::closingAsksForTheTypedForm()
{
    QFETCH(int, answer);
    QFETCH(bool, written);
    QFETCH(bool, closed);
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    QTest::mouseClick(window().obHistoryButton, Qt::LeftButton); // OB history
    box<QPlainTextEdit>("PRENATALHISTORY")->setPlainText("REGULAR CHECK-UPS");
    m_fixture->messages.clear();
    m_fixture->messages.choices << answer;
    window().close(); // the close box
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Save changes to the OB history?"});
    QCOMPARE(window().isVisible(), !closed);
    // toString turns a NULL column into "", so the unwritten case matches whether the column is
    // NULL or empty.
    QCOMPARE(stored("HIS_PHICOB", "PRENATALHISTORY", id).toString(), written ? "REGULAR CHECK-UPS" : "");
}

void TestFormTabs::closingAsksForEveryTypedForm_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("answer"); // Yes, No
    using SummaryScenario::Closing;
    for (const auto &[name, way] : {std::pair{"Close", Closing::CloseButton}, std::pair{"Esc", Closing::Escape},
                                    std::pair{"close box", Closing::CloseBox}, std::pair{"program exit", Closing::ProgramExit}}) {
        QTest::addRow("%s, Yes", name) << int(way) << 0;
        QTest::addRow("%s, No", name) << int(way) << 1;
    }
}

// Typing in a form other than the one chosen last (its box written while another form shows) is
// asked about with it, in one question.
void TestFormTabs::closingAsksForEveryTypedForm()
{
    QFETCH(int, way);
    QFETCH(int, answer);
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    // Choosing the OB history first stores its row, so it can be asked about later; then the
    // discharge summary becomes the chosen form.
    QTest::mouseClick(window().obHistoryButton, Qt::LeftButton); // OB history: its row is stored
    QTest::mouseClick(window().dischargeSummaryButton, Qt::LeftButton);
    SummaryScenario::typeInto(box<QPlainTextEdit>("PERTINENTLABFINDINGS"), "CBC NORMAL");
    // box searches all of summaryTabs, so the OB history's memo is written while the discharge
    // summary is the form showing.
    box<QPlainTextEdit>("PRENATALHISTORY")->setPlainText("REGULAR CHECK-UPS");
    m_fixture->messages.clear();
    m_fixture->messages.choices << answer;
    SummaryScenario::close(*m_fixture->app, SummaryScenario::Closing(way));
    // One question covers both forms, and it names the discharge summary first.
    QCOMPARE(m_fixture->messages.texts(), QStringList{"Save changes to the discharge summary and OB history?"});
    QVERIFY(!window().isVisible());
    const bool yes = answer == 0;
    QCOMPARE(stored("HIS_PHICDISCHARGESUMMARY", "PERTINENTLABFINDINGS", id).toString(), yes ? "CBC NORMAL" : "");
    QCOMPARE(stored("HIS_PHICOB", "PRENATALHISTORY", id).toString(), yes ? "REGULAR CHECK-UPS" : "");
}

void TestFormTabs::printShowsTheChosenForm_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("sheets");
    QTest::newRow("discharge summary") << 2 << "frp_DS" << 1;
    QTest::newRow("medical abstract") << 3 << "frp_MedAbs" << 1;
    QTest::newRow("clinical record") << 4 << "frp_PCR" << 2;
    QTest::newRow("OB history") << 5 << "frp_OB" << 1;
    QTest::newRow("CF3") << 6 << "frp_CF3" << 2;
}

void TestFormTabs::printShowsTheChosenForm()
{
    QFETCH(int, form);
    QFETCH(QString, title);
    QFETCH(int, sheets);
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    QTest::mouseClick(formButton(form), Qt::LeftButton);
    PagePlan plan;
    // dialogs.steps holds a function run on the next dialog shown. This one copies the preview's
    // plan and rejects the dialog, so the preview closes without printing.
    m_fixture->dialogs.steps << [&plan](QDialog &dialog) {
        plan = static_cast<ReportPreview &>(dialog).plan();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(window().printButton, Qt::LeftButton);
    QCOMPARE(m_fixture->dialogs.opened.last(), "reportPreview");
    QCOMPARE(plan.title, title);
    QCOMPARE(plan.sheets.size(), sheets);
}

QTEST_MAIN(TestFormTabs)
#include "tst_formtabs.moc"
