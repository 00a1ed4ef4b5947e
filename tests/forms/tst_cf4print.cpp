/*
 * Tests the CF4 printout end to end. Each test writes an admission, its stored summary, doctors'
 * orders and drug lines into a fresh test database. It has the data module open them in the View
 * Patient order, then asks ReportHolder to prepare form 1 into a PagePlan. Checks read either the
 * plan's sheets and items directly, or a PDF written from the plan and read back as word boxes or
 * pixels. `admit` must run before `order`, `drug` and `print`, since all three use the admission
 * id it stores.
 */
#include "Cf4Template.h"
#include "LongTexts.h"
#include "PdfPages.h"
#include "ReportOutput.h"
#include "ScriptedMessages.h"
#include "Tdm_1.h"
#include "TestDb.h"
#include "ReportHolder.h"
#include "schema/Schema.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Page 1's printable origin lies 10 mm in from the left and top edges, so every page-1 box is
// moved by this amount on both axes.
const double margin = Units::fromMm(10.0); // of page 1

// A box of page 1 (units from the printable origin) on the page.
QRectF onPage(double left, double top, double width, double height)
{
    // Only the corner moves: onPage(15, 157, 412, 19) becomes a box at (15 + margin, 157 +
    // margin), still 412 by 19 units.
    return {left + margin, top + margin, width, height};
}

// Every text item of a plan, with its sheet, in plan order.
struct Printed {
    int sheet;
    PlannedItem item;
};
// Only text items with at least one line are collected, so an empty text is never found by
// `whereIs` and never counted as a printed order.
QList<Printed> texts(const PagePlan &plan)
{
    QList<Printed> all;
    for (int sheet = 0; sheet < plan.sheets.size(); ++sheet) {
        for (const PlannedItem &item : plan.sheets[sheet].items) {
            if (item.kind == ReportItem::Kind::Text && !item.lines.isEmpty())
                all.append({sheet, item});
        }
    }
    // The list keeps sheet order, then each sheet's item order, which is what "first" means in
    // `whereIs`.
    return all;
}

// Where a text first prints: its sheet and top; (-1, 0) when it does not.
std::pair<int, double> whereIs(const PagePlan &plan, const QString &text)
{
    // The returned pair compares by sheet first and top second. So `a > b` means "later on the
    // printout", and a missing text, at (-1, 0), comes before anything printed.
    for (const Printed &printed : texts(plan)) {
        if (printed.item.text() == text)
            return {printed.sheet, printed.item.rect.top()};
    }
    return {-1, 0};
}

int checkedMarks(const PagePlan &plan)
{
    int marks = 0;
    for (const PlannedSheet &sheet : plan.sheets) {
        // A check item adds 1 only when both its kind is Check and it is checked, because the bool
        // converts to 0 or 1.
        for (const PlannedItem &item : sheet.items)
            marks += item.kind == ReportItem::Kind::Check && item.checked;
    }
    return marks;
}

} // namespace

class TestCf4Print : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pageOneItemsLieInTheirBoxes();
    void markDrawnOnlyForY_data();
    void markDrawnOnlyForY();
    void onlyTheListedFlagsMark();
    void layoutFollowsTheLongestDiagnosis_data();
    void layoutFollowsTheLongestDiagnosis();
    void onlyValidatedLiveOrdersPrint();
    void sixtyOrdersContinueAndTheRestFollows();
    void furtherSheetsNameThePatientAndCountThemselves();
    void drugsHeadingKeepsWithWhatFollows_data();
    void drugsHeadingKeepsWithWhatFollows();
    void noticeAndDrugLines_data();
    void noticeAndDrugLines();
    void longTextsPrintEveryWord_data();
    void longTextsPrintEveryWord();
    void examinationOthersPrintWhole_data();
    void examinationOthersPrintWhole();

private:
    // The maps given here are merged over the defaults, so a test overrides only the columns it
    // names.
    qint64 admit(const QVariantMap &admission = {}, const QVariantMap &summary = {});
    void order(const QString &text, int day, const char *validated = "Y", const char *cancelled = "N");
    void drug(const QString &generic);
    // The admission positioned as View Patient does, and frp_CF4 prepared for it.
    PagePlan print();
    QString pdf(const PagePlan &plan);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<Tdm_1> m_dm;
    std::unique_ptr<ReportHolder> m_report;
    QTemporaryDir m_dir;
    // Set by `admit` and read by `order`, `drug` and `print`; it stays 0 until an admission is
    // written.
    qint64 m_admission = 0;
};

void TestCf4Print::init()
{
    m_db = std::make_unique<TestDb>();
    m_db->skipDurability();
    m_db->insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "MERCYHOSPITAL"}, {"PHICACCREDITATIONNO", "H11004821"},
                                     {"CITY", "TAGUM"}, {"ZIPCODE", "8100"}});
    m_messages = std::make_unique<ScriptedMessages>();
    m_dm = std::make_unique<Tdm_1>();
    m_dm->db_1.open(m_db->settings());
    // The report holder keeps the data module by reference, which is why `cleanup` resets it
    // before the data module.
    m_report = std::make_unique<ReportHolder>(*m_dm);
}

void TestCf4Print::cleanup()
{
    m_report.reset();
    m_dm.reset();
    m_messages.reset();
    m_db.reset();
}

qint64 TestCf4Print::admit(const QVariantMap &admission, const QVariantMap &summary)
{
    QVariantMap row = {{"LASTNAME", "ZAMORA"}, {"FIRSTNAME", "LUIS"}, {"MIDDLENAME", "REYES"}, {"SEX", "MALE"}, {"AGE", 45},
                       {"CANCELLED", "N"}, {"CHIEFCOMPLAINT", "FEVER"}, {"ADMITINGDIAGNOSIS", "DENGUE FEVER"},
                       {"PRINCIPALDIAGNOSIS", "DENGUE FEVER WITHOUT WARNING SIGNS"},
                       {"DATETIMEADMITTED", QDateTime(QDate(2021, 3, 7), QTime(14, 5))},
                       {"DATETIMEDISCHARGED", QDateTime(QDate(2021, 3, 9), QTime(10, 0))}};
    // QVariantMap::insert(map) replaces same-named keys, so a test's value wins over the default
    // row.
    row.insert(admission);
    m_admission = m_db->insert("HIS_HOSPITALRECORD", row);
    // HEENOTH's default "SINUSITIS" is the text that `pageOneItemsLieInTheirBoxes` and the layout
    // test look for.
    QVariantMap stored = {{"HOSPITALRECORDID", double(m_admission)}, {"HEENOTH", "SINUSITIS"}, {"OBAPPLICABLE", "N"}};
    stored.insert(summary);
    m_db->insert("HIS_PHICCF4", stored);
    return m_admission;
}

void TestCf4Print::order(const QString &text, int day, const char *validated, const char *cancelled)
{
    // `day` counts from 7 March 2021 at 08:00. Day 1 is 8 March, the date
    // `onlyValidatedLiveOrdersPrint` expects to see printed.
    m_db->insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(m_admission)}, {"CANCELLED", cancelled}, {"VALIDATE", validated},
                                      {"ORDERTYPE", "D"}, {"DOCTORSORDER", text},
                                      {"DATEORDERED", QDateTime(QDate(2021, 3, 7).addDays(day), QTime(8, 0))}});
}

void TestCf4Print::drug(const QString &generic)
{
    m_db->insert("HIS_PHICDRUGS", {{"HOSPID", double(m_admission)}, {"QTY", 10}, {"COST", 5.5}, {"DRUGCODE", "PARAC0001"},
                                   {"GENERIC", generic}, {"DOSSAGE", "500 MG"}, {"FREQNAME", "Q4H"}, {"ROUTENAME", "ORAL"},
                                   {"CANCELLED", "N"}});
}

PagePlan TestCf4Print::print()
{
    Tdm_1 &dm = *m_dm;
    // QVERIFY returns from the enclosing function, which cannot compile in a function returning
    // PagePlan. Each check is therefore wrapped in a void lambda: a failure is recorded, and the
    // rest of this function still runs.
    [&] { QVERIFY(dm.findInpatient(m_admission)); }();
    dm.openAdmission(m_admission);
    dm.openSummary();
    dm.openFormRecords(m_admission, true);
    dm.loadDrugRecord(m_admission);
    m_report->startNotice();
    PagePlan plan;
    [&] { QVERIFY(m_report->prepareForm(1, m_admission, plan)); }();
    return plan;
}

QString TestCf4Print::pdf(const PagePlan &plan)
{
    // Files are named by the current time in milliseconds inside the temporary folder, which
    // QTemporaryDir removes when the test object is destroyed.
    const QString file = m_dir.filePath(QStringLiteral("cf4-%1.pdf").arg(QDateTime::currentMSecsSinceEpoch()));
    ReportOutput::writePdf(plan, file);
    return file;
}

void TestCf4Print::pageOneItemsLieInTheirBoxes()
{
    admit();
    const auto pages = PdfPages::words(pdf(print()));
    QCOMPARE(pages.size(), 2);

    // Left-aligned texts start at their box's corner.
    for (const auto &[word, box] : {std::pair{"MERCYHOSPITAL", onPage(15, 157, 412, 19)}, std::pair{"SINUSITIS", onPage(159, 1126, 166, 15)}}) {
        const QRectF found = PdfPages::find(pages, 0, word);
        QVERIFY2(!found.isNull(), word);
        // Each corner must lie within 2 units of its box's corner. The word must also fit inside
        // the box grown by 2 units on every side.
        QVERIFY2(qAbs(found.left() - box.left()) <= 2 && qAbs(found.top() - box.top()) <= 2, word);
        QVERIFY2(box.adjusted(-2, -2, 2, 2).contains(found), word);
    }
    // The last name is centred in its box.
    const QRectF lastName = PdfPages::find(pages, 0, "ZAMORA");
    const QRectF lastNameBox = onPage(13, 250, 147, 19);
    QVERIFY(qAbs(lastName.center().x() - lastNameBox.center().x()) <= 2);
    QVERIFY(qAbs(lastName.top() - lastNameBox.top()) <= 2);
    // The first digit of the admission month (03) sits in the middle of its box.
    const QRectF monthBox = onPage(121, 390, 15, 15);
    const auto &words = pages[0];
    // The admission date is printed as separate digits, so only a lone "0" centred within 2 units
    // of the month's first box passes.
    QVERIFY(std::any_of(words.cbegin(), words.cend(), [&](const PdfPages::Word &word) {
        return word.text == u"0" && qAbs(word.box.center().x() - monthBox.center().x()) <= 2 &&
               qAbs(word.box.center().y() - monthBox.center().y()) <= 2;
    }));
}

void TestCf4Print::markDrawnOnlyForY_data()
{
    QTest::addColumn<QVariant>("flag");
    QTest::addColumn<bool>("marked");
    // Only an exact uppercase "Y" marks the box; lowercase "y", "N" and null all leave it empty.
    QTest::newRow("Y") << QVariant("Y") << true;
    QTest::newRow("N") << QVariant("N") << false;
    QTest::newRow("y") << QVariant("y") << false;
    QTest::newRow("null") << QVariant() << false;
}

void TestCf4Print::markDrawnOnlyForY()
{
    QFETCH(QVariant, flag);
    QFETCH(bool, marked);
    admit({}, {{"ALTEREDMENTALSENSORIUM", flag}, {"FEVER", "Y"}});
    const QImage page = PdfPages::raster(pdf(print()), 0);
    // Inside the printed square (the drawing's own lines stay outside this area).
    const auto inside = [](double left, double top) { return onPage(left + 4, top + 4, 7, 7); };
    // The 7 by 7 area sits 4 units inside the printed square, so the square's own outline never
    // counts as dark pixels.
    const int dark = PdfPages::darkPixels(page, inside(19, 747));
    QVERIFY2(marked ? dark > 5 : dark == 0, qPrintable(QString::number(dark)));
    // Fever is always "Y" and lies six 21-unit rows lower in the second column. This proves the
    // page was drawn even in the rows expecting no mark.
    QVERIFY(PdfPages::darkPixels(page, inside(178, 747 + 6 * 21)) > 5); // fever, in the second column
}

void TestCf4Print::onlyTheListedFlagsMark()
{
    // Every one-character flag of the summary, but the one that prints "N/A" of the OB history.
    QVariantMap all, none;
    for (const FieldDef &column : Schema::fieldsOf(u"HIS_PHICCF4")) {
        if (column.size == 1 && column.name != u"OBAPPLICABLE") {
            all.insert(column.name, "Y");
            none.insert(column.name, "N");
        }
    }
    // Marks drawn whatever the flags are counted with every flag "N" and subtracted. cleanup() and
    // init() in between give the all-"Y" run a fresh database and data module.
    admit({}, none);
    const int unmarked = checkedMarks(print());
    cleanup();
    init();
    admit({}, all);
    QCOMPARE(checkedMarks(print()) - unmarked, 89);
}

void TestCf4Print::layoutFollowsTheLongestDiagnosis_data()
{
    QTest::addColumn<QString>("admitting");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QList<int>>("pages");
    const QList<int> normal = {Cf4Template::Normal, Cf4Template::NormalContinued};
    const QList<int> longer = {Cf4Template::LongDiagnosis, Cf4Template::LongDiagnosisContinued};
    // 107 'A's and a 'Z' make 108 characters, the longest diagnosis the normal layout takes; one
    // more character switches both sheets to the long layout.
    const QString limit = QString(107, u'A') + u'Z';
    QTest::newRow("108 characters") << limit << "SHORT" << normal;
    QTest::newRow("109 characters") << limit + u'Z' << "SHORT" << longer;
    // Three leading and two trailing blanks bring the text to 113 characters, yet the normal
    // layout is still expected, so surrounding blanks are not counted.
    QTest::newRow("108 and blanks around") << "   " + limit + "  " << "SHORT" << normal;
    QTest::newRow("principal of 109") << "SHORT" << limit + u'Z' << longer;
}

void TestCf4Print::layoutFollowsTheLongestDiagnosis()
{
    QFETCH(QString, admitting);
    QFETCH(QString, principal);
    QFETCH(QList<int>, pages);
    admit({{"ADMITINGDIAGNOSIS", admitting}, {"PRINCIPALDIAGNOSIS", principal}});
    const PagePlan plan = print();
    QList<int> printed;
    for (const PlannedSheet &sheet : plan.sheets)
        printed << sheet.page;
    QCOMPARE(printed, pages);
    // In the long layout HEENT's others line opens page 4, under the sheet header.
    const bool isLong = pages.first() == Cf4Template::LongDiagnosis;
    const auto [heentSheet, heentTop] = whereIs(plan, "SINUSITIS");
    QCOMPARE(heentSheet, isLong ? 1 : 0);
    if (isLong)
        QCOMPARE(heentTop, plan.sheets[1].printableArea().top() + m_report->frp_CF4.sheetHeader.height + 1);
    // The diagnosis prints whole in its box, whichever layout.
    const auto found = std::find_if(plan.sheets[0].items.cbegin(), plan.sheets[0].items.cend(), [&](const PlannedItem &item) {
        // Newlines and spaces are stripped from both sides, so a diagnosis wrapped over several
        // lines still matches the trimmed text as stored.
        return item.text().remove('\n').remove(' ') == admitting.trimmed().remove(' ');
    });
    QVERIFY(found != plan.sheets[0].items.cend());
}

void TestCf4Print::onlyValidatedLiveOrdersPrint()
{
    admit();
    order("VALIDATED ORDER", 1);
    order("PHONE ORDER NOT VALIDATED", 0, "N");
    order("CANCELLED ORDER", 0, "Y", "Y");
    order("EARLIER ORDER", 0);
    const PagePlan plan = print();
    QCOMPARE(whereIs(plan, "PHONE ORDER NOT VALIDATED").first, -1);
    QCOMPARE(whereIs(plan, "CANCELLED ORDER").first, -1);
    const auto earlier = whereIs(plan, "EARLIER ORDER"), validated = whereIs(plan, "VALIDATED ORDER");
    QCOMPARE(earlier.first, 1);
    // The two live orders print by date: day 0 before day 1, although day 1's was written first.
    QVERIFY(earlier.second < validated.second); // by order date
    QCOMPARE(whereIs(plan, "03/08/2021").first, 1);
    // Only the validated, uncancelled two of the four orders reach the orders dataset.
    QCOMPARE(m_dm->tb_DocOrders.recordCount(), 2);
}

void TestCf4Print::sixtyOrdersContinueAndTheRestFollows()
{
    admit();
    for (int number = 1; number <= 60; ++number)
        order(QStringLiteral("ORDER %1 ").arg(number) + QStringLiteral("TEXT ").repeated(number % 7 * 20), number % 5);
    drug("PARACETAMOL");
    const PagePlan plan = print();

    QVERIFY(plan.sheets.size() >= 4);
    std::pair<int, double> last = {0, 0};
    for (const Printed &printed : texts(plan)) {
        if (printed.item.text().startsWith("ORDER "))
            last = std::max(last, {printed.sheet, printed.item.rect.top()});
    }
    const QString courseHeading = "IV. COURSE IN THE WARD (Attach photocopy of laboratory/imaging results)";
    // Every further sheet of the orders begins with their heading and column heads again.
    for (int sheet = 2; sheet <= last.first; ++sheet) {
        const auto found = std::find_if(plan.sheets[sheet].items.cbegin(), plan.sheets[sheet].items.cend(),
                                        [&](const PlannedItem &item) { return item.text() == courseHeading; });
        QVERIFY(found != plan.sheets[sheet].items.cend());
        QCOMPARE(plan.sheets[sheet].page, Cf4Template::NormalContinued);
        // Every continuation sheet from sheet index 2 onward must reuse sheet 1's frame as well as
        // its page layout.
        QCOMPARE(plan.sheets[sheet].frame, plan.sheets[1].frame);
    }
    // The drugs, the outcome and the certification come after the last order, in this order.
    std::pair<int, double> previous = last;
    for (const char *text : {"V. DRUGS/MEDICINES", "PARACETAMOL", "VI. OUTCOME OF PATIENTS",
                                "VII. CERTIFICATION OF HEALTH CARE PROFESSIONAL", "Date Signed"}) {
        const auto where = whereIs(plan, text);
        // Each heading or text must come strictly after the one before, starting from the last
        // order. A missing text, at (-1, 0), fails at once.
        QVERIFY2(where > previous, text);
        previous = where;
    }
    int orders = 0;
    for (const Printed &printed : texts(plan))
        orders += printed.item.text().startsWith("ORDER ");
    // Exactly 60 text items start with "ORDER ", so no order is dropped or printed as two items.
    QCOMPARE(orders, 60);
}

void TestCf4Print::furtherSheetsNameThePatientAndCountThemselves()
{
    admit({{"CASENO", "C-21-0307"}});
    for (int number = 1; number <= 40; ++number)
        order(QStringLiteral("ORDER %1 IVF PNSS 1L X 8 HOURS").arg(number), number % 3);
    drug("PARACETAMOL");
    const auto pages = PdfPages::words(pdf(print()));

    QCOMPARE(pages.size(), 3);
    QVERIFY(!PdfPages::allText({pages[0]}).contains("Sheet "));
    for (int sheet = 1; sheet < 3; ++sheet) {
        const QString all = PdfPages::allText({pages[sheet]});
        for (const QString &expected : {QStringLiteral("Patient Name: ZAMORA, LUIS REYES"), QStringLiteral("Hospital Case No.: C-21-0307"),
                                        QStringLiteral("Sheet %1 of 3").arg(sheet + 1)})
            QVERIFY2(all.contains(expected), qPrintable(all));
        // "Sheet " appears once per further sheet: the sheet count is printed only in the header.
        QCOMPARE(all.count(QStringLiteral("Sheet ")), 1);
        // On one line at the top of the sheet, above all else.
        const double top = PdfPages::find(pages, sheet, "Patient").top();
        // The header's top must lie within 4 units of 5 mm, with "Sheet" on the same line to
        // within 1 unit and no word above it.
        QVERIFY(top < Units::fromMm(5.0) + 4);
        QVERIFY(qAbs(PdfPages::find(pages, sheet, "Sheet").top() - top) < 1);
        for (const PdfPages::Word &word : pages[sheet])
            QVERIFY(word.box.top() >= top - 1);
    }
}

void TestCf4Print::drugsHeadingKeepsWithWhatFollows_data()
{
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("follower");
    QTest::newRow("first line") << true << "PARACETAMOL";
    QTest::newRow("no lines: the outcome") << false << "VI. OUTCOME OF PATIENTS";
}

void TestCf4Print::drugsHeadingKeepsWithWhatFollows()
{
    QFETCH(bool, withLine);
    QFETCH(QString, follower);
    admit();
    order(QStringLiteral("ADMIT"), 0);
    if (withLine)
        drug("PARACETAMOL");
    // The order grows a line at a time, moving the drugs heading down across the foot of sheet 2.
    QStringList lines;
    QSet<int> sheetsOfHeading;
    for (int step = 0; step < 60; ++step) {
        lines << QStringLiteral("LINE %1").arg(step);
        // Every HIS_DOCTORSORDER row is updated, which here is only the "ADMIT" order. After step
        // 59 it holds 60 lines joined by CRLF.
        m_db->exec("UPDATE HIS_DOCTORSORDER SET DOCTORSORDER = ?", {lines.join("\r\n")});
        const PagePlan plan = print();
        const auto heading = whereIs(plan, "V. DRUGS/MEDICINES");
        const auto next = whereIs(plan, follower);
        QVERIFY2(heading.first == next.first, qPrintable(QString::number(step)));
        QVERIFY(next.second > heading.second);
        sheetsOfHeading << heading.first;
    }
    // The heading must be seen on both sheet index 1 and sheet index 2, so the growing order did
    // push it across a sheet's foot. At every step the heading stayed with its follower.
    QCOMPARE(sheetsOfHeading, (QSet<int>{1, 2})); // the heading did come to the foot of a sheet
}

void TestCf4Print::noticeAndDrugLines_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("drugs");
    QTest::addColumn<bool>("notice");
    QTest::newRow("no lines") << QString() << 0 << false;
    QTest::newRow("well baby with lines") << "WB" << 2 << true;
    QTest::newRow("OPD without lines") << "OPD" << 0 << true;
    QTest::newRow("newborn package") << "NB" << 1 << true;
    QTest::newRow("lines") << QString() << 2 << false;
}

void TestCf4Print::noticeAndDrugLines()
{
    QFETCH(QString, category);
    QFETCH(int, drugs);
    QFETCH(bool, notice);
    // The category is a summary flag column set to "Y". The notice is expected for each of WB, OPD
    // and NB, with or without drug lines, and never without a category.
    admit({}, category.isEmpty() ? QVariantMap{} : QVariantMap{{category, "Y"}});
    for (int line = 0; line < drugs; ++line)
        drug(QStringLiteral("GENERIC%1").arg(line));
    const PagePlan plan = print();

    const QString text = "DRUGS AND MEDICINE NOT NEEDED DURING THIS PARTICULAR EPISODE OF CARE";
    const auto heads = whereIs(plan, "GENERIC NAME");
    QCOMPARE(heads.first, 1);
    QVERIFY(whereIs(plan, "QUANTITY/DOSAGE/ROUTE").first == 1 && whereIs(plan, "TOTAL COST").first == 1);
    QCOMPARE(whereIs(plan, text).first, notice ? 1 : -1);
    for (int line = 0; line < drugs; ++line) {
        const auto row = whereIs(plan, QStringLiteral("GENERIC%1").arg(line));
        QVERIFY(row > heads); // under the heads (and the notice)
        if (notice)
            QVERIFY(row > whereIs(plan, text));
    }
    QCOMPARE(m_dm->tb_Meds.recordCount(), drugs);
    QVERIFY(whereIs(plan, "VI. OUTCOME OF PATIENTS") > heads);
}

void TestCf4Print::longTextsPrintEveryWord_data()
{
    QTest::addColumn<bool>("ofSummary"); // a column of the summary, or of the admission
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("width"); // filled to the stored column's width
    QTest::newRow("last name") << false << "LASTNAME" << 30;
    QTest::newRow("first name") << false << "FIRSTNAME" << 30;
    QTest::newRow("middle name") << false << "MIDDLENAME" << 30;
    QTest::newRow("chief complaint") << false << "CHIEFCOMPLAINT" << 255;
    QTest::newRow("transfer reason") << false << "TRANSREASON" << 255;
    QTest::newRow("referring HCI") << false << "NAMEREFHCI" << 100;
    QTest::newRow("history of present illness") << true << "HISTORYOFPRESENTILLNESS" << 1998;
    QTest::newRow("past medical history") << true << "PERTINENTMEDHISTORY" << 2000;
    QTest::newRow("pain site") << true << "PAIN_SITE" << 100;
    QTest::newRow("other signs") << true << "PERTINENT_OTHERS_STATE" << 100;
    QTest::newRow("altered sensorium") << true << "GENALTEREDSENSORIUMTXT" << 200;
    QTest::newRow("heart rate") << true << "VITALHR" << 100;
    QTest::newRow("HEENT others") << true << "HEENOTH" << 600;
}

void TestCf4Print::longTextsPrintEveryWord()
{
    QFETCH(bool, ofSummary);
    QFETCH(QString, column);
    QFETCH(int, width);
    // The words are joined with single spaces to fill the stored column's width, and go into the
    // admission or the summary row as `ofSummary` chooses.
    const QStringList words = LongTexts::distinctWords(width);
    const QVariantMap filled = {{column, words.join(u' ')}};
    admit(ofSummary ? QVariantMap{} : filled, ofSummary ? filled : QVariantMap{});
    const PagePlan plan = print();
    const auto pages = PdfPages::words(pdf(plan));
    QCOMPARE(pages.size(), plan.sheets.size());
    // Every word, in order (the continued mark and the continuation's heading between them), and
    // nothing outside its sheet.
    QCOMPARE(LongTexts::firstMissing(pages, words), QString());
    QCOMPARE(LongTexts::outsideItsSheet(pages, plan), QString());
    const QString all = PdfPages::allText(pages);
    // A box that went on says on which sheet, and that sheet is headed by the box's caption.
    for (const QString &continued : plan.continued) {
        // Each entry of `plan.continued` ends with the sheet number as its last space-separated
        // word; the caption is what precedes its last ": continued".
        const int sheet = continued.section(u' ', -1).toInt();
        QVERIFY2(all.contains(QRegularExpression(QStringLiteral("\\((continued on sheet|see sheet|sh\\.) %1\\)").arg(sheet))), qPrintable(continued));
        const QString caption = continued.left(continued.lastIndexOf(QStringLiteral(": continued")));
        // Sheet numbers count from 1, so the continuation sheet is `pages[sheet - 1]`.
        QVERIFY2(PdfPages::allText({pages[sheet - 1]}).contains(caption + QStringLiteral(" (continued from sheet 1)")), qPrintable(continued));
    }
}

void TestCf4Print::examinationOthersPrintWhole_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("longDiagnosis"); // HEENT's band is on the long-diagnosis layout's page 4
    for (const char *column : {"CHESOTHERS", "CVSOTHERS", "ABDOTHERS", "GUOTHERS", "SKINOTHERS", "NEUROOTHERS"})
        QTest::newRow(column) << QString::fromLatin1(column) << false;
    QTest::newRow("HEENOTH") << QStringLiteral("HEENOTH") << true;
}

void TestCf4Print::examinationOthersPrintWhole()
{
    QFETCH(QString, column);
    QFETCH(bool, longDiagnosis);
    // 180 characters whose last word tells whether the text printed to its end.
    QString others = QStringLiteral("FINDINGS");
    // "FINDINGS" plus 24 " TENDER" gives 176 characters, the first length reaching 170. "
    // LASTWORD" brings it to 185, so a cut end would lose that word.
    while (others.size() < 170)
        others += QStringLiteral(" TENDER");
    others += QStringLiteral(" LASTWORD");
    QVERIFY(others.size() > 100);
    // 120 'D's exceed the 108-character limit, so HEENT's band moves to the long layout's fourth
    // page.
    const QVariantMap admission = longDiagnosis ? QVariantMap{{"ADMITINGDIAGNOSIS", QString(120, u'D')}} : QVariantMap{};
    admit(admission, {{column, others}});
    const PagePlan plan = print();
    QStringList printed;
    for (const Printed &text : texts(plan)) {
        if (text.sheet > 0 && text.item.text().contains(u"FINDINGS"))
            printed << text.item.lines.join(u' ');
    }
    QCOMPARE(printed.size(), 1);
    // Exactly one later-sheet item holds the text. Its lines joined with spaces and simplified
    // must equal the stored text, so wrapping lost nothing.
    QCOMPARE(printed[0].simplified(), others);
}

QTEST_MAIN(TestCf4Print)
#include "tst_cf4print.moc"
