/*
 * Exercises the reason-for-admission, signs-and-symptoms and physical-examination tabs with
 * simulated typing, clicks, clipboard pastes and focus-out events. Each test then checks the
 * enabled state and required-field marks of the controls, the columns left in the data module's
 * records, and the messages caught by ScriptedMessages. Every test function and every data row
 * gets a new SummaryFixture from init, so each one starts on a fresh database with one discharged
 * admission. open() builds the tab on a shown host, stores a summary row only when given columns,
 * then opens the admission and the summary on the data module. ReasonTab and SignsTab tests then
 * call refreshControls(), and ExamTab tests call activate(), before reading enabled states.
 * cleanup drops the host before the fixture, so the tab goes before the data module it was built
 * on.
 */
#include "ExamTab.h"
#include "Marking.h"
#include "ReasonTab.h"
#include "SignsTab.h"
#include "SummaryCatalogue.h"
#include "SummaryFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include "DateBox.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using Kind = MessageService::Kind;
using SummaryCatalogue::ExamSystem;

// Private slots without "_data" are the test functions; a slot named X_data supplies the rows for
// X, and QTest runs X once for each row.
class TestSummaryTabs : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before, and cleanup after, every test function and every data row.
    void init();
    void cleanup();

    void obHistoryFollowsNotApplicable();
    void pastMedicalHistory_data();
    void pastMedicalHistory();
    void reasonCheck_data();
    void reasonCheck();
    void boxesHoldTheirColumnsWidth_data();
    void boxesHoldTheirColumnsWidth();
    void memoHoldsItsWidthWhateverWayTextComes();
    void lastMenstruationPeriod_data();
    void lastMenstruationPeriod();
    void lastMenstruationPeriodTypedWrong();
    void specialCharactersAreDropped_data();
    void specialCharactersAreDropped();
    void reasonTabFollowsPosting_data();
    void reasonTabFollowsPosting();

    void signsCheck_data();
    void signsCheck();
    void signTextsFollowTheirBoxes_data();
    void signTextsFollowTheirBoxes();
    void postedSignsTab();

    void numberFilters_data();
    void numberFilters();
    void pointIsNoValueAlone();
    void floatVitalSigns();
    void correctingAVitalSign_data();
    void correctingAVitalSign();
    void vitalSignMarking();
    void normalLocksTheSystem_data();
    void normalLocksTheSystem();
    void findingsLockNormal();
    void awakeClearsTheSensoriumText();
    void bpStatusPick_data();
    void bpStatusPick();
    void bpStatusPickedAsShown();
    void bpStatusShownAsStored_data();
    void bpStatusShownAsStored();
    void activationFollowsTheStoredRow_data();
    void activationFollowsTheStoredRow();
    void examCheck_data();
    void examCheck();
    void postedExamTab_data();
    void postedExamTab();

    void tabOrderFollowsTheForm_data();
    void tabOrderFollowsTheForm();
    void marksBelongToTheSummaryShown_data();
    void marksBelongToTheSummaryShown();

    void tabsFitTheWindow_data();
    void tabsFitTheWindow();

private:
    // Puts a tab on a shown host of the window's tab-page size, then opens the admission's
    // summary (stored first with `columns`, or a new one when there are none), as the window does.
    template <typename Tab, typename... Args>
    Tab *open(const QVariantMap &columns, Args... args);
    // Finds a descendant of the host by object name, cast to Control; a missing name ends the
    // whole run through qFatal rather than handing a null pointer to the test.
    template <typename Control = QWidget>
    Control *control(const QString &name) const;
    // Reads a summary column from qry_RFA as the tabs left it in memory, before anything is
    // written to the database; the chief complaint is read from qry_HospRec instead, as the width
    // and special-character tests do.
    QVariant column(const QString &name) const { return m_fixture->dm.qry_RFA[name].value(); }
    // The status radio buttons in findChildren order; the tests take index 0 as "W/ BP", 1 as
    // "N/A" and 2 as "Palpatory", which the focus-order row for exam A lists in the same order.
    QList<QRadioButton *> bpItems() const { return control<QGroupBox>("bpStatusGroup")->findChildren<QRadioButton *>(); }
    // Sends a focus-out straight to the box without moving focus, so the tab's leave handling runs
    // even while the host window is not active.
    static void leave(QWidget *box);
    // Goes through the clipboard and Ctrl+V so the text arrives as one paste rather than key by
    // key, taking the box's paste path.
    static void paste(QWidget *box, const QString &text);
    QStringList shownWarnings() const; // "caption|text"

    // Rebuilt by init for every test and row; the tabs and the column helper all work on its data
    // module.
    std::unique_ptr<SummaryFixture> m_fixture;
    // Owns the tab under test through Qt parenting; each open replaces it, deleting any tab that
    // an earlier open made.
    std::unique_ptr<QWidget> m_host;
};

void TestSummaryTabs::init()
{
    m_fixture = std::make_unique<SummaryFixture>();
}

void TestSummaryTabs::cleanup()
{
    m_host.reset();
    m_fixture.reset();
}

// Extra args go to the tab's constructor between the data module and the parent, as with the exam
// tab number 2 or 3. The host is shown before the summary exists, so the tab sees the opening as
// it would in the window. The 1100×560 size is the same room that tabsFitTheWindow checks against.
template <typename Tab, typename... Args>
Tab *TestSummaryTabs::open(const QVariantMap &columns, Args... args)
{
    m_host = std::make_unique<QWidget>();
    auto *tab = new Tab(m_fixture->dm, args..., m_host.get());
    (new QVBoxLayout(m_host.get()))->addWidget(tab);
    m_host->resize(1100, 560);
    m_host->show();
    // An empty map stores no HIS_PHICCF4 row, so openSummary starts a new summary with its
    // defaults, such as OBAPPLICABLE "Y".
    if (!columns.isEmpty())
        m_fixture->addSummary(columns);
    m_fixture->open();
    return tab;
}

template <typename Control>
Control *TestSummaryTabs::control(const QString &name) const
{
    auto *found = m_host->findChild<Control *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

void TestSummaryTabs::leave(QWidget *box)
{
    // The reason given is Tab, as when the user tabs out; the event is only delivered, so focus
    // itself stays where it was.
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &event);
}

void TestSummaryTabs::paste(QWidget *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

QStringList TestSummaryTabs::shownWarnings() const
{
    // Only Warning messages count, in the order shown; information notices are read through
    // messages.texts instead.
    QStringList warnings;
    for (const ScriptedMessages::Shown &message : m_fixture->messages.shown) {
        if (message.kind == Kind::Warning)
            warnings << message.caption + u'|' + message.text;
    }
    return warnings;
}

// Reason for admission ------------------------------------------------------------------------

void TestSummaryTabs::obHistoryFollowsNotApplicable()
{
    auto *tab = open<ReasonTab>({});
    // A new summary has OBAPPLICABLE "Y" with the not-applicable box ticked, and refreshControls
    // applies that to the OB boxes, which must be disabled and unmarked.
    tab->refreshControls();
    // The OB counts plus the date box; the size check makes sure the loops below cover all seven.
    const QList<QWidget *> obBoxes = QList<QWidget *>(tab->obCounts.cbegin(), tab->obCounts.cend()) << tab->lastMenstruationDate;
    QCOMPARE(obBoxes.size(), 7);
    QCOMPARE(column("OBAPPLICABLE").toString(), "Y");
    QVERIFY(tab->obNotApplicableBox->isChecked());
    for (QWidget *box : obBoxes)
        QVERIFY2(!box->isEnabled() && !isMarked(box), qPrintable(box->objectName()));

    // Unticking stores "N" and enables every OB box, each marked as required until it is filled.
    tab->obNotApplicableBox->click();
    QCOMPARE(column("OBAPPLICABLE").toString(), "N");
    for (QWidget *box : obBoxes)
        QVERIFY2(box->isEnabled() && isMarked(box), qPrintable(box->objectName()));
    // Filling one count and leaving it clears only that box's mark; the next count stays marked.
    QTest::keyClicks(tab->obCounts[0], "2");
    leave(tab->obCounts[0]);
    QVERIFY(!isMarked(tab->obCounts[0]));
    QVERIFY(isMarked(tab->obCounts[1]));
    QTest::keyClicks(tab->lastMenstruationDate, "02/01/2021");
    leave(tab->lastMenstruationDate);
    QVERIFY(!isMarked(tab->lastMenstruationDate));

    // Ticking not applicable again clears the entered values from both the row and the boxes, and
    // drops every mark.
    tab->obNotApplicableBox->click();
    QCOMPARE(column("OBAPPLICABLE").toString(), "Y");
    QVERIFY(column("GRAVIDITY").isNull());
    QVERIFY(column("LMP").isNull());
    QVERIFY(tab->obCounts[0]->text().isEmpty());
    for (QWidget *box : obBoxes)
        QVERIFY2(!box->isEnabled() && !isMarked(box), qPrintable(box->objectName()));
}

// history is the PERTINENTMEDHISTORY text built from the ticks: each ticked condition's name
// followed by "; ", then the others text when Others is ticked, so ASTHMA, HERNIA and "G6PD
// deficiency" give "ASTHMA; HERNIA; G6PD deficiency". Unticking typhoid fever takes its name back
// out, leaving "DIABETES; ". Ticking Others with no text adds nothing and leaves the others box
// marked.
void TestSummaryTabs::pastMedicalHistory_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("othersText");
    QTest::addColumn<QString>("history");
    QTest::addColumn<bool>("othersMarked");
    QTest::newRow("conditions and others") << QStringList{"PMH_ASTHMA", "PMH_HERNIA", "PMH_OTHERS"} << "G6PD deficiency"
                                           << "ASTHMA; HERNIA; G6PD deficiency" << false;
    QTest::newRow("others without its text") << QStringList{"PMH_OTHERS"} << QString() << QString() << true;
    QTest::newRow("a condition ticked and unticked again")
        << QStringList{"PMH_TYPHOIDFEVER", "PMH_DIABETES", "PMH_TYPHOIDFEVER"} << QString() << "DIABETES; " << false;
}

void TestSummaryTabs::pastMedicalHistory()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, othersText);
    QFETCH(QString, history);
    QFETCH(bool, othersMarked);
    // Chief complaint and present illness are filled, so past medical history is the only field
    // check() can report as missing.
    m_fixture->setChiefComplaint("FEVER");
    auto *tab = open<ReasonTab>({});
    QTest::keyClicks(tab->historyMemo, "FEVER FOR 3 DAYS");
    for (const QString &name : clicks)
        control<QCheckBox>(name)->click();
    if (!othersText.isEmpty()) {
        QTest::keyClicks(tab->pastHistoryOthersEdit, othersText);
        leave(tab->pastHistoryOthersEdit);
    }

    QCOMPARE(column("PERTINENTMEDHISTORY").toString(), history);
    QCOMPARE(tab->pastHistoryOthersEdit->isEnabled(), clicks.contains("PMH_OTHERS"));
    QCOMPARE(isMarked(tab->pastHistoryOthersEdit), othersMarked);
    // check() passes exactly when the history is non-empty; otherwise it shows one warning that
    // names only that field.
    QCOMPARE(tab->check(), !history.isEmpty());
    const QStringList expected = {"REASON FOR ADMISSON|The following fields are required: \r\n\r\n*PERTINENT PAST MEDICAL HISTORY\r\n"};
    QCOMPARE(shownWarnings(), history.isEmpty() ? expected : QStringList());
}

// missing is the list check() must put in its single warning: each required field as "*NAME" on
// its own line, in the order of the form.
void TestSummaryTabs::reasonCheck_data()
{
    QTest::addColumn<QVariant>("chiefComplaint");
    QTest::addColumn<QVariantMap>("summary");
    QTest::addColumn<QString>("missing");
    const QVariantMap filled = {{"HISTORYOFPRESENTILLNESS", "FEVER FOR 3 DAYS"}, {"PERTINENTMEDHISTORY", "ASTHMA; "}};
    const auto with = [&filled](const QVariantMap &more) {
        QVariantMap row = filled;
        row.insert(more);
        return row;
    };
    const QVariantMap obComplete = {{"OBAPPLICABLE", "N"}, {"GRAVIDITY", "2"}, {"PARITY", "2"}, {"FULLTERM", "2"}, {"ABORTION", "0"},
                                    {"LIVING", "2"}, {"LMP", QDateTime(QDate(2021, 2, 1), QTime(0, 0))}};

    // No chief complaint and no stored row: the three texts are missing, and OB history is not
    // asked for because a new summary starts with OBAPPLICABLE "Y".
    QTest::newRow("new summary, nothing entered")
        << QVariant() << QVariantMap()
        << "*CHIEF COMPLAINT\r\n*HISTORY OF PRESENT ILLNESS\r\n*PERTINENT PAST MEDICAL HISTORY\r\n";
    // Texts made only of spaces count as missing all the same, while "ASTHMA; " counts as filled.
    QTest::newRow("blank texts count as empty")
        << QVariant("   ") << QVariantMap{{"HISTORYOFPRESENTILLNESS", " "}, {"PERTINENTMEDHISTORY", "ASTHMA; "}, {"OBAPPLICABLE", "Y"}}
        << "*CHIEF COMPLAINT\r\n*HISTORY OF PRESENT ILLNESS\r\n";
    QTest::newRow("OB history applies, none of it entered")
        << QVariant("FEVER") << with({{"OBAPPLICABLE", "N"}})
        << "*GRAVIDITY\r\n*PARITY\r\n*FULL TERM\r\n*ABORTION\r\n*LIVING\r\n*LAST MENSTRUATION PERIOD";
    // obComplete holds every OB count except premature, and check() still passes, so check() does
    // not require it.
    QTest::newRow("OB history complete but for premature") << QVariant("FEVER") << with(obComplete) << QString();
    QTest::newRow("OB history not applicable") << QVariant("FEVER") << with({{"OBAPPLICABLE", "Y"}}) << QString();
}

// The chief complaint goes into the admission record before opening, because the tab shows and
// edits it through qry_HospRec and not through the summary.
void TestSummaryTabs::reasonCheck()
{
    QFETCH(QVariant, chiefComplaint);
    QFETCH(QVariantMap, summary);
    QFETCH(QString, missing);
    m_fixture->setChiefComplaint(chiefComplaint);
    auto *tab = open<ReasonTab>(summary);

    QCOMPARE(tab->check(), missing.isEmpty());
    QCOMPARE(shownWarnings(), missing.isEmpty() ? QStringList()
                                                : QStringList{"REASON FOR ADMISSON|The following fields are required: \r\n\r\n" + missing});
}

// width is the most characters the box keeps, and unit is repeated until the text passes the width
// by at least 40. For "G2P1 " with width 10, the text is ten units, 50 characters, and the box
// must keep "G2P1 G2P1 ". The cut is text.left(width), so the count is in QString characters and
// "ñ" or "—" counts as one.
void TestSummaryTabs::boxesHoldTheirColumnsWidth_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("unit"); // repeated past the width
    QTest::newRow("chief complaint memo, typed") << "chiefComplaintMemo" << "CHIEFCOMPLAINT" << 255 << false << "ABCDEFGHI ";
    QTest::newRow("chief complaint memo, pasted") << "chiefComplaintMemo" << "CHIEFCOMPLAINT" << 255 << true << "ABCDEFGHI ";
    QTest::newRow("chief complaint memo, pasted lines") << "chiefComplaintMemo" << "CHIEFCOMPLAINT" << 255 << true << "UBO\nLAGNAT ";
    QTest::newRow("gravidity, typed") << "obGravidityBox" << "GRAVIDITY" << 10 << false << "G2P1 ";
    QTest::newRow("gravidity, pasted with non-ASCII") << "obGravidityBox" << "GRAVIDITY" << 10 << true << QString::fromUtf8("Niño ");
    QTest::newRow("others text, pasted with non-ASCII") << "PMH_OTHERSTEXT" << "PMH_OTHERSTEXT" << 500 << true
                                                        << QString::fromUtf8("Señora Peñafrancia — ");
}

void TestSummaryTabs::boxesHoldTheirColumnsWidth()
{
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(int, width);
    QFETCH(bool, pasted);
    QFETCH(QString, unit);
    // OB history applicable and Others ticked, so the gravidity box and the others text are
    // enabled once refreshControls runs.
    open<ReasonTab>({{"OBAPPLICABLE", "N"}, {"PMH_OTHERS", "Y"}})->refreshControls();
    QWidget *edit = control(box);
    QString text;
    while (text.size() < width + 40)
        text += unit;
    if (pasted)
        paste(edit, text);
    else
        QTest::keyClicks(edit, text);
    QTest::keyClicks(edit, "XYZ"); // typed on at the end: no room, nothing moves

    const QString expected = text.left(width);
    auto *memo = qobject_cast<QPlainTextEdit *>(edit);
    QCOMPARE(memo ? memo->toPlainText() : static_cast<QLineEdit *>(edit)->text(), expected);
    if (memo)
        QCOMPARE(memo->textCursor().position(), width); // the cursor stays at the end of the text
    // The chief complaint lives in the admission record and the other boxes in the summary; each
    // record must hold exactly what its box shows.
    Dataset &record = field == u"CHIEFCOMPLAINT" ? m_fixture->dm.qry_HospRec : m_fixture->dm.qry_RFA;
    QCOMPARE(record[field].asString(), expected);
    const QStringList notices = m_fixture->messages.texts(Kind::Information);
    // A paste that gets cut tells the user once, with an information notice naming the width;
    // typing past the width is stopped without any message.
    QCOMPARE(notices, pasted ? QStringList{QString("This box holds at most %1 characters: the pasted text was cut to fit.").arg(width)}
                             : QStringList());
}

void TestSummaryTabs::memoHoldsItsWidthWhateverWayTextComes()
{
    auto *tab = open<ReasonTab>({});
    // As an input method or a drop would put it: past the keyboard filter.
    QTest::keyClicks(tab->chiefComplaintMemo, "FEVER");
    // Inserting 300 characters at the start, in front of "FEVER": 255 minus the 5 already there
    // leaves room for 250, so the insert is cut, the existing text survives, and the cursor ends
    // after the kept part at 250. One information notice is shown, as for a cut paste.
    tab->chiefComplaintMemo->moveCursor(QTextCursor::Start);
    tab->chiefComplaintMemo->textCursor().insertText(QString(300, 'A'));
    QCOMPARE(tab->chiefComplaintMemo->toPlainText(), QString(250, 'A') + "FEVER");
    QCOMPARE(tab->chiefComplaintMemo->textCursor().position(), 250);
    QCOMPARE(m_fixture->dm.qry_HospRec["CHIEFCOMPLAINT"].asString(), QString(250, 'A') + "FEVER");
    QCOMPARE(m_fixture->messages.texts(Kind::Information).size(), 1);
}

// All three rows must end on the same day, shown as "09/15/2026" and stored in LMP at midnight.
void TestSummaryTabs::lastMenstruationPeriod_data()
{
    QTest::addColumn<QString>("typed"); // empty: picked from the calendar
    QTest::newRow("typed with slashes") << "09/15/2026";
    QTest::newRow("typed as eight digits") << "09152026";
    QTest::newRow("picked from the calendar") << QString();
}

void TestSummaryTabs::lastMenstruationPeriod()
{
    QFETCH(QString, typed);
    auto *tab = open<ReasonTab>({{"OBAPPLICABLE", "N"}});
    // Focus and key clicks reach the box only once the host window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    tab->refreshControls();
    DateBox *box = tab->lastMenstruationDate;
    QVERIFY(box->text().isEmpty()); // no date shows no date
    box->setFocus();
    // refreshed is expected once, when the box is left, and not when the calendar opens.
    QSignalSpy refreshed(tab, &ReasonTab::refreshed);
    if (typed.isEmpty()) {
        // Alt+Down opens the calendar popup; emitting clicked acts as picking a day and must close
        // the popup.
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(box->calendar()->isVisible());
        QCOMPARE(box->calendar()->selectedDate(), QDate::currentDate()); // an empty box opens on today
        QCOMPARE(refreshed.size(), 0);                                   // opening it is not leaving the box
        emit box->calendar()->clicked(QDate(2026, 9, 15));
        QVERIFY(!box->calendar()->isVisible());
    } else {
        QTest::keyClicks(box, typed);
    }
    // Tab must both move focus away and commit the date: one refresh, the mark cleared and the box
    // reformatted.
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(!box->hasFocus()); // Tab leaves the box
    QCOMPARE(refreshed.size(), 1);
    QVERIFY(!isMarked(box));
    QCOMPARE(box->text(), "09/15/2026");
    QCOMPARE(column("LMP").toDateTime(), QDateTime(QDate(2026, 9, 15), QTime(0, 0)));

    // Stored as the local day without a zone, and reopened as the same day.
    m_fixture->dm.writeSummary(m_fixture->admission);
    // The stored text carries no zone suffix, and after the write the box and the calendar still
    // show the same day.
    QCOMPARE(m_fixture->db.scalar("SELECT LMP FROM HIS_PHICCF4").toString(), "2026-09-15T00:00:00.000");
    QCOMPARE(box->text(), "09/15/2026");
    box->showCalendar();
    QCOMPARE(box->calendar()->selectedDate(), QDate(2026, 9, 15));
    // The calendar sits in a popup, so closing its parent window dismisses it before the box is
    // edited again.
    box->calendar()->parentWidget()->close();

    // Emptying the box clears the date.
    box->setFocus();
    // Selecting all and deleting makes LMP null at once, before the box is left, and null is what
    // writeSummary then stores.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QVERIFY(column("LMP").isNull());
    m_fixture->dm.writeSummary(m_fixture->admission);
    QVERIFY(m_fixture->db.scalar("SELECT LMP FROM HIS_PHICCF4").isNull());
    QVERIFY(box->text().isEmpty());
}

void TestSummaryTabs::lastMenstruationPeriodTypedWrong()
{
    // Starts from a stored LMP of 1 February 2021.
    auto *tab = open<ReasonTab>({{"OBAPPLICABLE", "N"}, {"LMP", QDateTime(QDate(2021, 2, 1), QTime(0, 0))}});
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    DateBox *box = tab->lastMenstruationDate;
    QCOMPARE(box->text(), "02/01/2021");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "13/45/2O21"); // the letter O is refused, the rest is no date
    QCOMPARE(box->text(), "13/45/221");
    // Month 13 and day 45 make no date, so nothing is stored while typing; leaving puts the held
    // date back into the box, and LMP keeps 1 February 2021.
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->text(), "02/01/2021"); // the box shows the date it holds
    QCOMPARE(column("LMP").toDateTime(), QDateTime(QDate(2021, 2, 1), QTime(0, 0)));
}

// The same text goes in through each path the memos accept, and "&" must be taken out each time,
// leaving the two spaces that stood around it.
void TestSummaryTabs::specialCharactersAreDropped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("field");
    QTest::newRow("typed into the history") << "historyMemo" << false << "HISTORYOFPRESENTILLNESS";
    QTest::newRow("pasted into the history") << "historyMemo" << true << "HISTORYOFPRESENTILLNESS";
    QTest::newRow("pasted into the chief complaint") << "chiefComplaintMemo" << true << "CHIEFCOMPLAINT";
}

void TestSummaryTabs::specialCharactersAreDropped()
{
    QFETCH(QString, box);
    QFETCH(bool, pasted);
    QFETCH(QString, field);
    open<ReasonTab>({});
    auto *memo = control<QPlainTextEdit>(box);
    if (pasted)
        paste(memo, "FEVER & CHILLS");
    else
        QTest::keyClicks(memo, "FEVER & CHILLS");

    QCOMPARE(memo->toPlainText(), "FEVER  CHILLS");
    Dataset &record = field == u"CHIEFCOMPLAINT" ? m_fixture->dm.qry_HospRec : m_fixture->dm.qry_RFA;
    QCOMPARE(record[field].asString(), "FEVER  CHILLS");
    // One warning however the text came, whether by a single paste or by the single "&" key.
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), QStringList{"System cannot allow these special characters! [&&,<,\",']"});
}

void TestSummaryTabs::reasonTabFollowsPosting_data()
{
    QTest::addColumn<bool>("posted");
    QTest::newRow("draft") << false;
    QTest::newRow("posted") << true;
}

void TestSummaryTabs::reasonTabFollowsPosting()
{
    QFETCH(bool, posted);
    // OB history applicable and "Others" ticked: on a draft every control is then enabled.
    auto *tab = open<ReasonTab>({{"CF4POSTED", posted ? "Y" : "N"}, {"OBAPPLICABLE", "N"}, {"PMH_OTHERS", "Y"}});
    // The spy starts after open, so it counts only the refreshControls call below, whose argument
    // must be the posted flag.
    QSignalSpy refreshed(tab, &ReasonTab::refreshed);
    tab->refreshControls();

    QList<QWidget *> controls;
    for (QWidget *box : tab->findChildren<QCheckBox *>())
        controls << box;
    for (QWidget *box : tab->findChildren<QLineEdit *>())
        controls << box;
    for (QWidget *box : tab->findChildren<QPlainTextEdit *>())
        controls << box;
    controls << tab->lastMenstruationDate;
    // A floor on the number of controls found, so the loop cannot pass by finding too few.
    QVERIFY(controls.size() >= 26 + 6 + 1 + 2 + 1);
    for (QWidget *box : std::as_const(controls))
        QVERIFY2(box->isEnabled() == !posted, qPrintable(box->objectName()));
    QCOMPARE(refreshed.size(), 1);
    QCOMPARE(refreshed[0][0].toBool(), posted);
}

// Pertinent signs and symptoms -----------------------------------------------------------------

void TestSummaryTabs::signsCheck_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QVariantMap>("texts");
    QTest::addColumn<QStringList>("warnings");
    const QString caption = "PERTINENT SIGNS AND SYMPTOMS|";
    QTest::newRow("nothing ticked") << QStringList() << QVariantMap()
                                    << QStringList{caption + "Required to check atleast one signs/symptoms"};
    QTest::newRow("pain without its site counts as a sign")
        << QStringList{"PAIN"} << QVariantMap() << QStringList{caption + "Please input required fields: \r\n\r\n*PAIN\r\n"};
    QTest::newRow("pain and others without texts") << QStringList{"PAIN", "PERTINENT_OTHERS"} << QVariantMap()
                                                   << QStringList{caption + "Please input required fields: \r\n\r\n*PAIN\r\n*OTHERS\r\n"};
    QTest::newRow("ticked with texts") << QStringList{"FEVER", "PAIN", "PERTINENT_OTHERS"}
                                       << QVariantMap{{"PAIN_SITE", "EPIGASTRIC"}, {"PERTINENT_OTHERS_STATE", "HICCUPS"}}
                                       << QStringList();
}

void TestSummaryTabs::signsCheck()
{
    QFETCH(QStringList, clicks);
    QFETCH(QVariantMap, texts);
    QFETCH(QStringList, warnings);
    auto *tab = open<SignsTab>({});
    tab->refreshControls();
    for (const QString &name : clicks)
        control<QCheckBox>(name)->click();
    // Each text is typed and then left, so the tab's leave handling runs on every box.
    for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
        QTest::keyClicks(control<QLineEdit>(text.key()), text.value().toString());
        leave(control<QLineEdit>(text.key()));
    }

    QCOMPARE(tab->check(), warnings.isEmpty());
    QCOMPARE(shownWarnings(), warnings);
}

void TestSummaryTabs::signTextsFollowTheirBoxes_data()
{
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("text");
    QTest::newRow("pain") << "PAIN" << "PAIN_SITE";
    QTest::newRow("others") << "PERTINENT_OTHERS" << "PERTINENT_OTHERS_STATE";
}

// Ticking enables the text box and marks it as required, and leaving it filled clears the mark.
// Unticking disables the box but leaves its text in the summary column.
void TestSummaryTabs::signTextsFollowTheirBoxes()
{
    QFETCH(QString, sign);
    QFETCH(QString, text);
    open<SignsTab>({})->refreshControls();
    auto *box = control<QCheckBox>(sign);
    auto *edit = control<QLineEdit>(text);
    QVERIFY(!edit->isEnabled());

    box->click();
    QVERIFY(edit->isEnabled());
    QVERIFY(isMarked(edit));
    QTest::keyClicks(edit, "LEFT SIDE");
    leave(edit);
    QVERIFY(!isMarked(edit));

    box->click();
    QVERIFY(!edit->isEnabled());
    QCOMPARE(column(text).toString(), "LEFT SIDE");
}

void TestSummaryTabs::postedSignsTab()
{
    auto *tab = open<SignsTab>({{"CF4POSTED", "Y"}, {"PAIN", "Y"}, {"FEVER", "Y"}});
    tab->refreshControls();
    // The count makes sure the loop covers every sign box.
    QCOMPARE(tab->signs.size(), 36);
    for (QCheckBox *box : std::as_const(tab->signs))
        QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
    // The pain site stays with the posted summary: fixed, like every other entry.
    QVERIFY(!tab->painSiteEdit->isEnabled());
    QVERIFY(!tab->othersEdit->isEnabled());
}

// Physical examination -------------------------------------------------------------------------

void TestSummaryTabs::numberFilters_data()
{
    QTest::addColumn<QString>("box");
    // The summary column behind the box, which differs from the box's name for height and weight.
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::newRow("systolic: leading and second points dropped") << "SYSTOLIC" << "SYSTOLIC" << false << ".12.5." << "12.5";
    QTest::newRow("heart rate takes no point") << "VITALHR" << "VITALHR" << false << "7.2" << "72";
    QTest::newRow("heart rate stops at three digits") << "VITALHR" << "VITALHR" << false << "1234" << "123";
    QTest::newRow("respiratory rate drops letters") << "VITALRR" << "VITALRR" << false << "2a0" << "20";
    QTest::newRow("temperature 98.6") << "VITALTEMP" << "VITALTEMP" << false << "98.6" << "98.6";
    QTest::newRow("temperature takes one point") << "VITALTEMP" << "VITALTEMP" << false << "9.8.6" << "9.86";
    QTest::newRow("pasted weight takes one point") << "VITALWEIGHT" << "WEIGHT" << true << "6.5.5" << "6.55";
    QTest::newRow("pasted heart rate drops the point") << "VITALHR" << "VITALHR" << true << "7.25" << "725";
    QTest::newRow("pasted full-width digits") << "SYSTOLIC" << "SYSTOLIC" << true << QString::fromUtf8("１２０") << "";
    QTest::newRow("pasted Arabic-Indic digits") << "VITALHEIGHT" << "HEIGHT" << true << QString::fromUtf8("١٦٥") << "";
    QTest::newRow("pasted digits of both kinds") << "VITALTEMP" << "VITALTEMP" << true << QString::fromUtf8("３7.5") << "7.5";
    QTest::newRow("pasted point first") << "VITALTEMP" << "VITALTEMP" << true << ".5" << "5";
}

// Filtering is silent: no row may show a message. An empty box must leave a null column, a double
// column is compared by number, and a text column is compared by its text.
void TestSummaryTabs::numberFilters()
{
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(bool, pasted);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    // Exam tab 2 holds the vital signs; activate applies the summary to its controls before any
    // typing.
    open<ExamTab>({}, 2)->activate();
    auto *edit = control<QLineEdit>(box);
    if (pasted)
        paste(edit, input);
    else
        QTest::keyClicks(edit, input);
    QCOMPARE(edit->text(), shown);
    // What the box shows is what the row holds.
    if (shown.isEmpty())
        QVERIFY(column(field).isNull());
    else if (column(field).metaType() == QMetaType::fromType<double>())
        QCOMPARE(column(field).toDouble(), shown.toDouble());
    else
        QCOMPARE(column(field).toString(), shown);
    QVERIFY(m_fixture->messages.shown.isEmpty());
}

// A point alone, or before the digits, is no blood pressure or temperature.
void TestSummaryTabs::pointIsNoValueAlone()
{
    open<ExamTab>({{"VITALTEMP", "1.5"}}, 2)->activate();
    auto *temperature = control<QLineEdit>("VITALTEMP");
    QTest::keyClick(temperature, Qt::Key_Home);
    QTest::keyClick(temperature, Qt::Key_Delete); // ".5" is left
    QCOMPARE(temperature->text(), ".5");
    // ".5" is shown but is no value, so the column stays null while the box holds it.
    QVERIFY(column("VITALTEMP").isNull());
    QTest::keyClick(temperature, Qt::Key_Home);
    QTest::keyClicks(temperature, ".");           // no second point before the digits
    QCOMPARE(temperature->text(), ".5");
    QTest::keyClicks(temperature, "3");
    // With "3" typed at the start the text is "3.5", and only then is a value stored.
    QCOMPARE(column("VITALTEMP").toString(), "3.5");
    QTest::keyClick(temperature, Qt::Key_Backspace); // ".5" again, and the box is left
    leave(temperature);
    // Leaving a box that holds only ".5" empties it.
    QVERIFY(temperature->text().isEmpty());
    QVERIFY(column("VITALTEMP").isNull());

    auto *systolic = control<QLineEdit>("SYSTOLIC");
    QTest::keyClicks(systolic, "5");
    QTest::keyClick(systolic, Qt::Key_Home);
    QTest::keyClicks(systolic, "."); // a point before the first digit is refused
    QCOMPARE(systolic->text(), "5");
    QCOMPARE(column("SYSTOLIC").toString(), "5");
}

// A stored double of 165.5 shows as "165.5"; the saturation box writes AUTOSATURATION as a double,
// and emptying the box makes the column null.
void TestSummaryTabs::floatVitalSigns()
{
    open<ExamTab>({{"HEIGHT", 165.5}}, 2)->activate();
    QCOMPARE(control<QLineEdit>("VITALHEIGHT")->text(), "165.5");

    auto *saturation = control<QLineEdit>("OXYGENSATURATION");
    QTest::keyClicks(saturation, "98.6");
    QCOMPARE(column("AUTOSATURATION").metaType(), QMetaType::fromType<double>());
    QCOMPARE(column("AUTOSATURATION").toDouble(), 98.6);
    saturation->selectAll();
    QTest::keyClick(saturation, Qt::Key_Backspace);
    QVERIFY(column("AUTOSATURATION").isNull());
}

void TestSummaryTabs::correctingAVitalSign_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("float column") << "VITALHEIGHT" << "HEIGHT" << QVariant(165.5);
    QTest::newRow("text column") << "SYSTOLIC" << "SYSTOLIC" << QVariant("120");
}

// Deleting the first character and typing it again must give back the stored text. For 165.5,
// Delete at Home leaves "65.5", and "1" typed at position 0 gives "165.5"; a cursor sent to the
// end after the edit would give "65.51" instead.
void TestSummaryTabs::correctingAVitalSign()
{
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QVariant, stored);
    open<ExamTab>({{field, stored}}, 2)->activate();
    auto *edit = control<QLineEdit>(box);
    // The first digit typed over: the cursor stays where the user put it.
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, stored.toString().left(1));
    QCOMPARE(edit->text(), stored.toString());
    QCOMPARE(column(field).toString(), edit->text());
}

// Every vital-sign box of a new summary is marked; filling and leaving systolic unmarks only that
// box, so diastolic stays marked.
void TestSummaryTabs::vitalSignMarking()
{
    open<ExamTab>({}, 2)->activate();
    const QStringList boxes = {"SYSTOLIC", "DIALOTIC", "VITALHR", "VITALRR", "VITALTEMP", "OXYGENSATURATION", "VITALHEIGHT", "VITALWEIGHT"};
    for (const QString &name : boxes)
        QVERIFY2(isMarked(control(name)), qPrintable(name));
    QTest::keyClicks(control<QLineEdit>("SYSTOLIC"), "120");
    leave(control("SYSTOLIC"));
    QVERIFY(!isMarked(control("SYSTOLIC")));
    QVERIFY(isMarked(control("DIALOTIC")));
}

// system indexes SummaryCatalogue::examSystems(), and tab is the exam tab that shows that system.
void TestSummaryTabs::normalLocksTheSystem_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("system");
    QTest::newRow("HEENT") << 2 << 5;
    QTest::newRow("skin/extremities") << 3 << 7;
}

// Ticking essentially normal disables every finding and stores "N" for each, disables and empties
// the others memo, and makes its column null; unticking enables them all again without ticking
// any.
void TestSummaryTabs::normalLocksTheSystem()
{
    QFETCH(int, tab);
    QFETCH(int, system);
    const ExamSystem &examined = SummaryCatalogue::examSystems()[system];
    open<ExamTab>({}, tab)->activate();
    auto *memo = control<QPlainTextEdit>(examined.memo);
    QTest::keyClicks(memo, "SEE NOTES");
    auto *normal = control<QCheckBox>(examined.normal.column);

    normal->click();
    for (const SummaryCatalogue::CheckItem &finding : examined.findings) {
        QVERIFY2(!control(finding.column)->isEnabled(), qPrintable(finding.column));
        QCOMPARE(column(finding.column).toString(), "N");
    }
    QVERIFY(!memo->isEnabled());
    QVERIFY(memo->toPlainText().isEmpty());
    QVERIFY(column(examined.others).isNull());

    normal->click();
    for (const SummaryCatalogue::CheckItem &finding : examined.findings) {
        auto *box = control<QCheckBox>(finding.column);
        QVERIFY2(box->isEnabled() && !box->isChecked(), qPrintable(finding.column));
    }
    QVERIFY(memo->isEnabled());
}

// Essentially normal stays locked while any finding is ticked. Murmur locks it; with irregular
// ticked, unticking murmur keeps it locked, and only unticking the last finding enables it again,
// still unticked. A ticked finding also stores "N" in CVSEN.
void TestSummaryTabs::findingsLockNormal()
{
    open<ExamTab>({}, 2)->activate();
    auto *normal = control<QCheckBox>("CVSEN");
    auto *murmur = control<QCheckBox>("CVSMURMUR");
    auto *irregular = control<QCheckBox>("CVSIRREG");

    murmur->click();
    QVERIFY(!normal->isEnabled());
    QCOMPARE(column("CVSEN").toString(), "N");
    irregular->click();
    murmur->click();
    QVERIFY(!normal->isEnabled());
    irregular->click();
    QVERIFY(normal->isEnabled());
    QVERIFY(!normal->isChecked());
}

// The text box follows the altered-sensorium tick, and its entry is stored upper-cased. Unticking
// altered leaves awake enabled, while ticking awake disables altered and clears both the text box
// and its column.
void TestSummaryTabs::awakeClearsTheSensoriumText()
{
    auto *tab = open<ExamTab>({}, 2);
    tab->activate();
    auto *text = tab->alteredSensoriumText;
    auto *awake = control<QCheckBox>("GENAWAKE");
    auto *altered = control<QCheckBox>("GENALTEREDSENSORIUM");
    QVERIFY(!text->isEnabled());

    altered->click();
    QVERIFY(text->isEnabled());
    QTest::keyClicks(text, "drowsy");
    QCOMPARE(column("GENALTEREDSENSORIUMTXT").toString(), "DROWSY");
    altered->click();
    QVERIFY(!text->isEnabled());
    QVERIFY(awake->isEnabled());

    awake->click();
    QVERIFY(column("GENALTEREDSENSORIUMTXT").isNull());
    QVERIFY(text->text().isEmpty());
    QVERIFY(!text->isEnabled());
    QVERIFY(!altered->isEnabled());
}

// item is the radio index, and placeholder is what both pressure boxes and their columns hold for
// that status.
void TestSummaryTabs::bpStatusPick_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("N/A") << 1 << "N" << "1";
    QTest::newRow("palpatory") << 2 << "P" << "2";
}

// Starts from "W" with 120/80. A non-BP status replaces both pressures with its placeholder and
// disables the boxes; picking "W/ BP" after it empties the boxes and makes the columns null.
void TestSummaryTabs::bpStatusPick()
{
    QFETCH(int, item);
    QFETCH(QString, status);
    QFETCH(QString, placeholder);
    open<ExamTab>({{"BPSTATUS", "W"}, {"SYSTOLIC", "120"}, {"DIALOTIC", "80"}}, 2)->activate();
    const QList<QLineEdit *> bp = {control<QLineEdit>("SYSTOLIC"), control<QLineEdit>("DIALOTIC")};

    bpItems()[item]->click();
    QCOMPARE(column("BPSTATUS").toString(), status);
    for (QLineEdit *box : bp) {
        QCOMPARE(column(box->objectName()).toString(), placeholder);
        QCOMPARE(box->text(), placeholder);
        QVERIFY(!box->isEnabled());
    }

    bpItems()[0]->click();
    QCOMPARE(column("BPSTATUS").toString(), "W");
    for (QLineEdit *box : bp) {
        QVERIFY(column(box->objectName()).isNull());
        QVERIFY(box->text().isEmpty());
        QVERIFY(box->isEnabled());
    }

    // Picking "W/ BP" again keeps the pressure typed since.
    QTest::keyClicks(bp[0], "110");
    QTest::keyClicks(bp[1], "70");
    QTest::mouseClick(bpItems()[0], Qt::LeftButton);
    QCOMPARE(column("SYSTOLIC").toString(), "110");
    QCOMPARE(column("DIALOTIC").toString(), "70");
    QCOMPARE(bp[0]->text(), "110");
}

// A stored summary without a status shows "W/ BP": picking it stores it and keeps the pressure.
void TestSummaryTabs::bpStatusPickedAsShown()
{
    open<ExamTab>({{"SYSTOLIC", "120"}, {"DIALOTIC", "80"}}, 2)->activate();
    QVERIFY(bpItems()[0]->isChecked());
    bpItems()[0]->click();
    QCOMPARE(column("BPSTATUS").toString(), "W");
    QCOMPARE(column("SYSTOLIC").toString(), "120");
    QCOMPARE(column("DIALOTIC").toString(), "80");
}

void TestSummaryTabs::bpStatusShownAsStored_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("bpEnabled");
    QTest::newRow("none stored") << QVariant() << 0 << true;
    QTest::newRow("with BP") << QVariant("W") << 0 << true;
    QTest::newRow("not applicable") << QVariant("N") << 1 << false;
    QTest::newRow("palpatory") << QVariant("P") << 2 << false;
}

// A stored row without a status shows "W/ BP" but keeps BPSTATUS null until it is picked; "N" and
// "P" disable the pressure boxes without touching the stored systolic.
void TestSummaryTabs::bpStatusShownAsStored()
{
    QFETCH(QVariant, stored);
    QFETCH(int, shown);
    QFETCH(bool, bpEnabled);
    QVariantMap summary = {{"SYSTOLIC", "120"}};
    if (!stored.isNull())
        summary.insert("BPSTATUS", stored);
    open<ExamTab>(summary, 2)->activate();

    QVERIFY(bpItems()[shown]->isChecked());
    QCOMPARE(column("BPSTATUS").isNull(), stored.isNull());
    QCOMPARE(column("BPSTATUS").toString(), stored.toString());
    QCOMPARE(column("SYSTOLIC").toString(), "120");
    QCOMPARE(control("SYSTOLIC")->isEnabled(), bpEnabled);
}

// CVSBRAD is a column the tab shows no box for, yet when ticked in the row it still locks
// essentially normal as a finding would. CVSEN "Y" locks the findings and the others memo, and
// activation makes CVSOTHERS null.
void TestSummaryTabs::activationFollowsTheStoredRow_data()
{
    QTest::addColumn<QVariantMap>("summary");
    QTest::addColumn<bool>("normalEnabled");
    QTest::addColumn<bool>("findingsEnabled");
    QTest::addColumn<QString>("others");
    QTest::newRow("nothing ticked") << QVariantMap{{"CVSOTHERS", "S3 GALLOP"}} << true << true << "S3 GALLOP";
    QTest::newRow("a column without a box locks essentially normal")
        << QVariantMap{{"CVSBRAD", "Y"}, {"CVSOTHERS", "S3 GALLOP"}} << false << true << "S3 GALLOP";
    QTest::newRow("essentially normal locks the findings and clears the memo")
        << QVariantMap{{"CVSEN", "Y"}, {"CVSOTHERS", "S3 GALLOP"}} << true << false << QString();
}

void TestSummaryTabs::activationFollowsTheStoredRow()
{
    QFETCH(QVariantMap, summary);
    QFETCH(bool, normalEnabled);
    QFETCH(bool, findingsEnabled);
    QFETCH(QString, others);
    open<ExamTab>(summary, 2)->activate();

    QCOMPARE(control("CVSEN")->isEnabled(), normalEnabled);
    for (const SummaryCatalogue::CheckItem &finding : SummaryCatalogue::examSystems()[2].findings)
        QVERIFY2(control(finding.column)->isEnabled() == findingsEnabled, qPrintable(finding.column));
    QCOMPARE(control("heartOthersMemo")->isEnabled(), findingsEnabled);
    QCOMPARE(column("CVSOTHERS").toString(), others);
}

// Tab 2 checks its systems first and its vital signs second, each in its own warning with its own
// caption, while tab 3 checks only systems. A system passes with one ticked box or a non-blank
// others text. Oxygen saturation is not required, a CVSBRAD tick has no box and does not count,
// and text made only of spaces counts as empty.
void TestSummaryTabs::examCheck_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QVariantMap>("summary");
    QTest::addColumn<QStringList>("warnings");
    const auto systems = [](const QString &items) {
        return "PHYSICAL EXAMINATION|The ff. systems are required and need to have at least one field to be checked:\r\n\r\n" + items;
    };
    const auto vitals = [](const QString &items) {
        return "PHYSICAL EXAMINATION (A)|Vital Signs have no data for the ff. required fields: \r\n\r\n" + items;
    };
    const QVariantMap vitalSigns = {{"SYSTOLIC", "120"}, {"DIALOTIC", "80"}, {"VITALHR", "72"}, {"VITALRR", "18"},
                                    {"VITALTEMP", "36.5"}, {"HEIGHT", 165.0}, {"WEIGHT", 60.0}};
    const auto examined = [&vitalSigns](const QVariantMap &columns) {
        QVariantMap row = vitalSigns;
        row.insert(columns);
        return row;
    };

    QTest::newRow("tab 2, nothing entered: both warnings, systems first")
        << 2 << QVariantMap()
        << QStringList{systems("*GENERAL SURVEY\r\n*HEENT\r\n*CHEST/LUNGS\r\n*CVS\r\n"),
                       vitals("*BP SYSTOLIC\r\n*BP DIATOLIC\r\n*HEART RATE\r\n*RESPIRATORY RATE\r\n*TEMPERATURE\r\n*HEIGHT\r\n*WEIGHT\r\n")};
    QTest::newRow("tab 2, complete without the saturation")
        << 2 << examined({{"GENAWAKE", "Y"}, {"HEENOTH", "ANEMIC"}, {"CHESTEN", "Y"}, {"CVSMURMUR", "Y"}}) << QStringList();
    QTest::newRow("tab 2, a column without a box does not count")
        << 2 << examined({{"GENAWAKE", "Y"}, {"HEENOTH", "ANEMIC"}, {"CHESTEN", "Y"}, {"CVSBRAD", "Y"}})
        << QStringList{systems("*CVS\r\n")};
    QTest::newRow("tab 2, blank texts count as empty")
        << 2 << examined({{"GENAWAKE", "Y"}, {"HEENOTH", "  "}, {"CHESTEN", "Y"}, {"CVSEN", "Y"}, {"VITALHR", "  "}})
        << QStringList{systems("*HEENT\r\n"), vitals("*HEART RATE\r\n")};
    QTest::newRow("tab 3, others texts alone pass")
        << 3 << QVariantMap{{"ABDOTHERS", "SOFT"}, {"GUEN", "Y"}, {"SKINOTHERS", "WARM"}, {"NEUROGAIT", "Y"}} << QStringList();
    QTest::newRow("tab 3, nothing entered: no vital signs asked")
        << 3 << QVariantMap() << QStringList{systems("*ABDOMEN\r\n*GU (IE)\r\n*SKIN/EXTREMITIES\r\n*NEURO-EXAM\r\n")};
}

void TestSummaryTabs::examCheck()
{
    QFETCH(int, tab);
    QFETCH(QVariantMap, summary);
    QFETCH(QStringList, warnings);
    auto *exam = open<ExamTab>(summary, tab);
    // check() shows every warning in the list and returns false if it showed any.
    QCOMPARE(exam->check(), warnings.isEmpty());
    QCOMPARE(shownWarnings(), warnings);
}

void TestSummaryTabs::postedExamTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("examination A") << 2;
    QTest::newRow("examination B") << 3;
}

void TestSummaryTabs::postedExamTab()
{
    QFETCH(int, tab);
    // The tab's second system, given a stored others text on a posted summary.
    const ExamSystem &examined = *SummaryCatalogue::systemsOfTab(tab)[1];
    auto *exam = open<ExamTab>({{"CF4POSTED", "Y"}, {examined.others, "KEPT"}}, tab);

    // Before the tab's activation a click still reaches the rule, which leaves the summary alone.
    control<QCheckBox>(examined.normal.column)->click();
    // The click changed nothing: the findings stay enabled and null, and the others text keeps
    // "KEPT".
    for (const SummaryCatalogue::CheckItem &finding : examined.findings) {
        QVERIFY2(control(finding.column)->isEnabled(), qPrintable(finding.column));
        QVERIFY(column(finding.column).isNull());
    }
    QCOMPARE(column(examined.others).toString(), "KEPT");

    // On a posted summary, activation disables every control; bpStatusGroup is checked only when
    // the tab has one.
    exam->activate();
    const QList<QCheckBox *> boxes = exam->findChildren<QCheckBox *>();
    QVERIFY(boxes.size() >= 20);
    for (QCheckBox *box : boxes)
        QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
    for (QWidget *box : exam->findChildren<QLineEdit *>())
        QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
    for (QWidget *memo : exam->findChildren<QPlainTextEdit *>())
        QVERIFY2(!memo->isEnabled(), qPrintable(memo->objectName()));
    if (exam->bpStatusGroup)
        QVERIFY(!exam->bpStatusGroup->isEnabled());
}

// Layout -------------------------------------------------------------------------------------

void TestSummaryTabs::tabOrderFollowsTheForm_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("signs and symptoms") << 1 << QString(
        "ALTEREDMENTALSENSORIUM ABDOMINALCRAMP ANOREXIA BLEEDINGGUMS BODYWEAKNESS BLURREDVISION CHESTPAIN CONSTIPATION COUGH "
        "DIARRHEA DIZZINESS DYSPNEA DYSURIA EPISTAXIS FEVER FREQOFURINATION HEADACHE DYSPHAGIA HEMATEMESIS HEMATURIA "
        "HEMOPTYSIS IRRITABILITY JAUNDICE LOWEREXTREMITYEDEMA MYALGIA ORTHOPNEA PAIN PALPITATIONS SEIZURES SKINRASHES "
        "STOOLBLOODY SWEATS URGENCYOFURINATION VOMITING WEIGHTLOSS PAIN_SITE PERTINENT_OTHERS PERTINENT_OTHERS_STATE").split(' ');
    QTest::newRow("physical examination A") << 2 << QString(
        "SYSTOLIC DIALOTIC VITALHR VITALRR VITALTEMP OXYGENSATURATION VITALHEIGHT VITALWEIGHT HEENTEN HEENABNORMALPR "
        "HEENCERVICALLYMP HEENDRYMUCUS HEENTICTERIC HEENTPALE HEENTSUNKENEB HEENSUNKENFON CHESTEN CHESTASYM CHESTDECREASEDBS "
        "CHESTWHEEZING CHESTLUMPS CHESTRALES CHESTINTER CVSEN CVSDISPLACED CVSHEAVES CVSPERI CVSIRREG CVSMUFFLED CVSMURMUR "
        "heentOthersMemo chestOthersMemo heartOthersMemo GENALTEREDSENSORIUM alteredSensoriumText GENAWAKE W/_BP N/A Palpatory").split(' ');
    QTest::newRow("physical examination B") << 3 << QString(
        "ABDEN ABDRIGIDITY ABDTENDER ABDHYPERACTIVE ABDMASS ABDLYMPANITIC ABDUTERINE GUBLOOD GUEN GUDISCHARGE SKINEN "
        "SKINCLUBBING SKINCOLD SKINCYANOSIS SKINEDEMA SKINMUSCLES SKINPALE SKINPOOR SKINPETECHIAE SKINWEAK NEUROEN NEUROGAIT "
        "NEUROPOSITION NEUROSENSATION NEUROREFLEXES NEUROPOORMEMORY NEUROPOORMUSCLE NEUROPOORCOORDINATION GUCERVICAL "
        "abdomenOthersMemo genitourinaryOthersMemo skinOthersMemo neuroOthersMemo").split(' ');
}

// The focus chain, walked as Tab walks it, follows the numbering of the form's controls.
void TestSummaryTabs::tabOrderFollowsTheForm()
{
    QFETCH(int, tab);
    QFETCH(QStringList, order);
    // Both branches are cast to QWidget so the conditional has a single type.
    QWidget *page = tab == 1 ? static_cast<QWidget *>(open<SignsTab>({})) : static_cast<QWidget *>(open<ExamTab>({}, tab));
    QWidget *first = control(order.first());
    QStringList walked;
    QWidget *widget = first;
    // Starts at the first expected control and follows nextInFocusChain round to it again, keeping
    // only widgets inside the page that take focus by Tab. Radio buttons are listed by their text
    // with spaces turned to underscores, so "W/ BP" becomes "W/_BP".
    do {
        if (page->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus)) {
            auto *item = qobject_cast<QRadioButton *>(widget);
            walked << (item ? item->text().replace(' ', '_') : widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    QCOMPARE(walked, order);
}

void TestSummaryTabs::marksBelongToTheSummaryShown_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("boxes");
    // Tab 0 is the reason tab, opened with OB history applicable so its OB boxes are marked.
    QTest::newRow("reason for admission") << 0 << QStringList{"chiefComplaintMemo", "historyMemo", "obGravidityBox", "lastMenstruationDate"};
    QTest::newRow("physical examination A") << 2 << QStringList{"SYSTOLIC", "VITALHR", "VITALWEIGHT"};
}

void TestSummaryTabs::marksBelongToTheSummaryShown()
{
    QFETCH(int, tab);
    QFETCH(QStringList, boxes);
    // A draft with nothing entered, then another patient's posted summary in the same tab.
    QWidget *page = tab == 0 ? static_cast<QWidget *>(open<ReasonTab>({{"OBAPPLICABLE", "N"}}))
                             : static_cast<QWidget *>(open<ExamTab>({}, tab));
    const auto refresh = [page] {
        if (auto *reason = qobject_cast<ReasonTab *>(page))
            reason->refreshControls();
        else
            static_cast<ExamTab *>(page)->activate();
    };
    refresh();
    for (const QString &name : boxes)
        QVERIFY2(isMarked(control(name)), qPrintable(name));

    // A second admission with a posted summary, opened on the same data module the tab was built
    // on.
    const qint64 other = m_fixture->db.insert("HIS_HOSPITALRECORD", {{"LASTNAME", "REYES"}, {"CANCELLED", "N"}});
    m_fixture->db.insert("HIS_PHICCF4", {{"HOSPITALRECORDID", double(other)}, {"CF4POSTED", "Y"}, {"OBAPPLICABLE", "N"}});
    QVERIFY(m_fixture->dm.openAdmission(other));
    m_fixture->dm.openSummary();
    QVERIFY(m_fixture->dm.summaryPosted());
    // After refreshing on the posted summary, no box keeps the mark it had for the draft.
    refresh();
    for (const QString &name : boxes)
        QVERIFY2(!isMarked(control(name)), qPrintable(name));
}

void TestSummaryTabs::tabsFitTheWindow_data()
{
    // Rows 0 to 3 are the reason tab, the signs tab and the two exam tabs, numbered as open passes
    // them.
    QTest::addColumn<int>("tab");
    for (int tab = 0; tab < 4; ++tab)
        QTest::newRow(qPrintable(QString::number(tab))) << tab;
}

void TestSummaryTabs::tabsFitTheWindow()
{
    QFETCH(int, tab);
    QWidget *page = nullptr;
    if (tab == 0)
        page = open<ReasonTab>({});
    else if (tab == 1)
        page = open<SignsTab>({});
    else
        page = open<ExamTab>({}, tab);
    // The tab page of the maximised window on a 1366×768 screen.
    const QSize room(1100, 560);
    // The page's minimumSizeHint must fit the room, which is the same size open gives the host; on
    // failure, the message gives the size needed.
    const QSize needed = page->minimumSizeHint();
    QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
             qPrintable(QStringLiteral("%1×%2").arg(needed.width()).arg(needed.height())));
}

// QTEST_MAIN creates the QApplication that widget tests need and runs the slots; the moc include
// is needed because the Q_OBJECT test class is declared in this file.
QTEST_MAIN(TestSummaryTabs)
#include "tst_summarytabs.moc"
