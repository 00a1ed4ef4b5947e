/*
 * Builds report templates in code and checks what the engine makes of them. layoutReport turns
 * each template, together with the bound tables, into a PagePlan of sheets and placed items; the
 * tests then inspect that plan directly, or write it to PDF and read the words and pixels back
 * through PdfPages. The fixture members are shared by every test: initTestCase defines and binds
 * the two tables once, and each test that needs rows first empties and refills the rows table
 * itself. Data-driven tests pair a _data method, which adds columns and rows, with a body that
 * fetches them. Sizes are in layout units, with millimetres converted by Units::fromMm.
 */
#include "Layouter.h"
#include "MemTable.h"
#include "PdfPages.h"
#include "Pictures.h"
#include "PrinterOffset.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "TemplateItems.h"
#include "TextFit.h"

#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace TemplateItems;

namespace {

// A page of US letter with 10 mm margins.
ReportPage letterPage()
{
    // Every test starts from this page and changes only what it checks.
    ReportPage page;
    page.paperMm = {215.9, 279.4};
    page.marginsMm = {10, 10, 10, 10};
    return page;
}

// The dataset stays empty except for Master bands, which name the dataset whose rows they print,
// one band per row.
Band band(Band::Role role, double height, const QList<ReportItem> &items, const QString &dataset = {})
{
    Band made;
    made.role = role;
    made.height = height;
    made.items = items;
    made.dataset = dataset;
    return made;
}

// The items of a plan whose text is `text`, with the sheet each is on.
QList<std::pair<int, PlannedItem>> itemsWithText(const PagePlan &plan, const QString &text)
{
    // The text must match as a whole. The size of the result tells whether a piece printed
    // nowhere, once or more than once, and the sheet index tells where.
    QList<std::pair<int, PlannedItem>> found;
    for (int sheet = 0; sheet < plan.sheets.size(); ++sheet) {
        for (const PlannedItem &item : plan.sheets[sheet].items) {
            if (item.text() == text)
                found.append({sheet, item});
        }
    }
    return found;
}

} // namespace

// QTest runs initTestCase once, then each private slot in the order declared, against the same
// three members.
class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void expressionsPrintTheirValues_data();
    void expressionsPrintTheirValues();
    void checkMarksOnlyForP_data();
    void checkMarksOnlyForP();
    void fixedBoxShrinksThenContinues_data();
    void fixedBoxShrinksThenContinues();
    void framedTextKeepsAMillimetreFromItsFrame_data();
    void framedTextKeepsAMillimetreFromItsFrame();
    void pageFrameStandsAMillimetreOutsideThePrintableArea();
    void cellsOfARowGrowTogether();
    void rowsContinueOnFurtherSheetsUnderTheirHeads();
    void rowsFillAFormBoxThenContinuationSheets();
    void bandTallerThanASheetIsSplitBetweenLines();
    void sheetHeaderOnEveryFurtherSheetCountedOverThePrintout();
    void headingsKeepWithWhatFollows_data();
    void headingsKeepWithWhatFollows();
    void hiddenPagesAreLeftOut();
    void pdfKeepsTextAsTextAtItsPlace();
    void pictureWordsPrintAsText();
    void printerOffsetIsBoundedAndOnlyForPaper();
    void printJobTakesTheChosenSheetsAndCopies_data();
    void printJobTakesTheChosenSheetsAndCopies();
    void pdfIsPdfA1b();

private:
    // The rows "ROW0", "ROW1", … in NAME.
    void fillNumberedRows(int count)
    {
        // The tests rely on close and open leaving the table empty, so that each ROW name is found
        // exactly once.
        m_rows.close();
        m_rows.open();
        for (int row = 0; row < count; ++row) {
            m_rows.append();
            // Only NAME is set; the layout tests print nothing else of these rows.
            m_rows[u"NAME"] = QStringLiteral("ROW%1").arg(row);
            m_rows.post();
        }
    }

    // The dataset "rows", filled anew by each test that prints rows.
    MemTable m_rows;
    // The dataset "closed", defined but never opened, so expressions that name it expand to
    // nothing.
    MemTable m_closed;
    // Binds both tables under the names that the templates and expressions use.
    ReportData m_data;
};

void TestReportEngine::initTestCase()
{
    // NAME holds up to 200 characters and MARK one, the mark that the check items read.
    m_rows.define("tb_Rows", {str("NAME", 200), int32("COUNT"), flt("WEIGHT"), dateTime("SEEN"), str("MARK", 1)});
    // Only the rows table is opened; the other stays closed for the "dataset not open" case.
    m_rows.open();
    m_closed.define("tb_Closed", {str("NAME", 20)});
    m_data.bind("rows", m_rows);
    m_data.bind("closed", m_closed);
    // A fixed report date, so that [DATE] expands to a known value.
    m_data.date = QDate(2021, 3, 7);
}

void TestReportEngine::expressionsPrintTheirValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("printed");
    // Both datasets are listed unless a row restricts the template to fewer.
    const QStringList both = {"rows", "closed"};
    QTest::newRow("fixed text") << "NAME:" << both << "NAME:";
    // A field is written as [dataset."FIELD"]; the text around it is kept as it is.
    QTest::newRow("field of the current row") << "Name: [rows.\"NAME\"]!" << both << "Name: SANTOS!";
    // WEIGHT is stored as 160.0 and prints with no decimals.
    QTest::newRow("whole number") << "[rows.\"WEIGHT\"]" << both << "160";
    QTest::newRow("number") << "[rows.\"COUNT\"]" << both << "12";
    // Month, day and year, then the time in twelve-hour form.
    QTest::newRow("date with time") << "[rows.\"SEEN\"]" << both << "03/07/2021 02:05 PM";
    QTest::newRow("date of the report") << "on [DATE]" << both << "on 03/07/2021";
    // The rows table is open and filled, but a template that lists only "closed" sees nothing of
    // it.
    QTest::newRow("dataset not in the template's list") << "[rows.\"NAME\"]" << QStringList{"closed"} << "";
    // The expression itself prints empty, while the x on either side stays.
    QTest::newRow("dataset not open") << "x[closed.\"NAME\"]x" << both << "xx";
    QTest::newRow("unknown field") << "[rows.\"NOSUCH\"]" << both << "";
    QTest::newRow("unknown dataset") << "[nosuch.\"NAME\"]" << both << "";
    // Brackets that do not hold a dataset and a quoted field are printed as written.
    QTest::newRow("no expression") << "[not one]" << both << "[not one]";
}

void TestReportEngine::expressionsPrintTheirValues()
{
    QFETCH(QString, text);
    QFETCH(QStringList, listed);
    QFETCH(QString, printed);
    // One row, reset for each data row, so that the current row is always the one just posted.
    m_rows.close();
    m_rows.open();
    m_rows.append();
    m_rows[u"NAME"] = "SANTOS";
    m_rows[u"COUNT"] = 12;
    m_rows[u"WEIGHT"] = 160.0;
    m_rows[u"SEEN"] = QDateTime(QDate(2021, 3, 7), QTime(14, 5));
    m_rows.post();
    // restrictedTo limits the data to the datasets the template lists, and expand replaces each
    // expression with its value.
    QCOMPARE(m_data.restrictedTo(listed).expand(text), printed);
}

void TestReportEngine::checkMarksOnlyForP_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("checked");
    // Only an upper-case P checks the mark; the empty, other and lower-case values all leave it
    // clear.
    QTest::newRow("P") << "P" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("Y") << "Y" << false;
    QTest::newRow("p") << "p" << false;
}

void TestReportEngine::checkMarksOnlyForP()
{
    QFETCH(QString, mark);
    QFETCH(bool, checked);
    m_rows.close();
    m_rows.open();
    m_rows.append();
    m_rows[u"MARK"] = mark;
    m_rows.post();
    ReportTemplate report;
    report.datasets = {"rows"};
    report.pages = {letterPage()};
    // A check item at (10, 20), bound to MARK of the current row, is the page's only item, so it
    // is item 0 of the one sheet.
    report.pages[0].items = {check(10, 20, field("rows", "MARK"))};
    const PagePlan plan = layoutReport(report, m_data);
    QCOMPARE(plan.sheets.size(), 1);
    QCOMPARE(plan.sheets[0].items[0].checked, checked);
}

void TestReportEngine::fixedBoxShrinksThenContinues_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<double>("height"); // of the box, in lines of its size
    QTest::addColumn<bool>("continues");
    // Four words fit at the original size; the body asserts that the size shrinks exactly when
    // there are more than four.
    QTest::newRow("fits as it is") << 4 << 2.0 << false;
    QTest::newRow("fits in a smaller size") << 11 << 2.0 << false;
    // Too many words even at the smallest size, so the rest goes to a continuation sheet.
    QTest::newRow("continues") << 200 << 2.0 << true;
    // A one-line box still continues when 60 words cannot fit in it at any size.
    QTest::newRow("one-line box continues") << 60 << 1.0 << true;
}

void TestReportEngine::fixedBoxShrinksThenContinues()
{
    QFETCH(int, words);
    QFETCH(double, height);
    QFETCH(bool, continues);
    QStringList written;
    for (int word = 0; word < words; ++word)
        written << QStringLiteral("W%1").arg(word);
    const TextStyle look = style(8);
    // A line's height is measured from one line of the same style at the box's width. The box is
    // that many lines high plus TextFit::gap above and below; for a height of 2 it is 2 *
    // lineHeight + 2 * gap.
    const double lineHeight = TextFit::breakLines("X", look, 100).lineHeight;
    ReportItem box = text({0, 0, 100, height * lineHeight + 2 * TextFit::gap}, written.join(' '), look);
    // The caption names the box in the plan's continued list and heads its continuation sheet.
    box.caption = "HISTORY";
    ReportTemplate report;
    report.pages = {letterPage(), letterPage()};
    // AFTER stands lower on the same page, and NEXT PAGE on the second page, to show where the
    // continuation sheet is put.
    report.pages[0].items = {box, text({0, 200, 100, 16}, "AFTER")};
    report.pages[1].items = {text({0, 0, 100, 16}, "NEXT PAGE")};
    const PagePlan plan = layoutReport(report, m_data);

    const PlannedItem &shown = plan.sheets[0].items[0];
    // However it is fitted, the box shows no more lines than its height allows and never goes
    // below TextFit::floorPoints.
    QVERIFY(shown.lines.size() <= height);
    QVERIFY(shown.style.points >= TextFit::floorPoints);
    QCOMPARE(shown.style.points < look.points, words > 4);
    // The printed words are split on any whitespace, so they can be compared with the written ones
    // wherever the lines broke.
    QStringList printed = shown.text().split(QRegularExpression("\\s+"));
    // A continuation adds one sheet between the two pages, giving 3 sheets instead of 2.
    QCOMPARE(plan.sheets.size(), continues ? 3 : 2);
    QCOMPARE(plan.continued, continues ? QStringList{"HISTORY: continued on sheet 2"} : QStringList{});
    if (continues) {
        // The shown part ends with the four words "(continued on sheet 2)", which are dropped
        // before the words are compared.
        QCOMPARE(printed.mid(printed.size() - 4), QStringList({"(continued", "on", "sheet", "2)"}));
        printed = printed.mid(0, printed.size() - 4);
        // The continuation sheet, before the next page's: under the box's caption, the rest.
        const PlannedSheet &next = plan.sheets[1];
        QVERIFY(next.background.isEmpty());
        QCOMPARE(next.items.size(), 2);
        QCOMPARE(next.items[0].text(), "HISTORY (continued from sheet 1)");
        // The rest of the text goes back to the box's original size on the continuation sheet.
        QCOMPARE(next.items[1].style.points, look.points);
        printed << next.items[1].text().split(QRegularExpression("\\s+"));
        // The second page of the template follows the continuation sheet, as sheet index 2.
        QCOMPARE(plan.sheets[2].items[0].text(), "NEXT PAGE");
    }
    QCOMPARE(printed, written); // every word once, in order
}

void TestReportEngine::framedTextKeepsAMillimetreFromItsFrame_data()
{
    QTest::addColumn<int>("alignment");
    // Each alignment pushes the text against a different side, so that each of the four margins
    // gets tested.
    QTest::newRow("top left") << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("bottom right") << int(Qt::AlignRight | Qt::AlignBottom);
    QTest::newRow("centred") << int(Qt::AlignHCenter | Qt::AlignVCenter);
}

void TestReportEngine::framedTextKeepsAMillimetreFromItsFrame()
{
    QFETCH(int, alignment);
    // One millimetre in layout units: the gap that each line must keep from every side of its
    // frame.
    const double millimetre = Units::fromMm(1.0);
    TextStyle look = style(9, false, Qt::Alignment(alignment));
    // A fixed box of seven words with its own frame; the growing box below starts 10 high and
    // holds 30 words.
    ReportItem fixed = text({0, 0, 120, 40}, "WIDE WIDE WIDE WIDE WIDE WIDE WIDE", look);
    fixed.frame = Qt::black;
    ReportItem grown = growing({0, 0, 120, 10}, QStringLiteral("WIDE ").repeated(30).trimmed(), look);
    grown.frame = Qt::black;
    // A box in a frame that the page's picture draws, 10 mm from the paper's corner as the page's
    // printable area is: its text keeps the same millimetre from the picture's frame.
    const double margin = Units::fromMm(10.0);
    // The picture is in paper coordinates, so its rectangle stands at the item's position shifted
    // by the 10 mm margin, (200, 100) + margin, and coincides with inPicture's rect.
    Pictures::add(QStringLiteral("framed-box"),
                  QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 816 1056">)"
                                 R"(<rect x="%1" y="%2" width="120" height="40" fill="none" stroke="#000000"/></svg>)")
                      .arg(margin + 200)
                      .arg(margin + 100)
                      .toUtf8());
    // This item has no frame of its own; the only frame around it is the picture's.
    const ReportItem inPicture = text({200, 100, 120, 40}, fixed.text, look);
    ReportTemplate report;
    report.pages = {letterPage()};
    report.pages[0].background = QStringLiteral("framed-box");
    report.pages[0].items = {fixed, inPicture};
    report.pages[0].bands = {band(Band::Role::Title, 10, {grown})};
    const PagePlan plan = layoutReport(report, m_data);
    const QList<PlannedItem> &items = plan.sheets[0].items;
    // The fixed box, the box inside the picture, and the growing box of the title band.
    QCOMPARE(items.size(), 3);
    for (const PlannedItem &item : items) {
        QVERIFY(!item.lines.isEmpty());
        // Measured at the item's own style, since a box may have shrunk its text to fit.
        const TextFit::Lines measure = TextFit::breakLines("X", item.style, 100); // as printed, shrunk or not
        // The line gap is left out, so that the last line's inked part, and not its spacing, must
        // stay a millimetre inside.
        const double inked = measure.lineHeight - look.lineGap; // a line's ascent and descent
        for (int line = 0; line < item.lines.size(); ++line) {
            const QPointF origin = item.origins[line];
            const double width = TextFit::advance(item.lines[line], item.style);
            // Each origin is the line's baseline start. The left and right ends are checked
            // against the rect, with 0.01 allowed for rounding.
            QVERIFY2(origin.x() >= item.rect.left() + millimetre - 0.01, qPrintable(item.lines[line]));
            QVERIFY2(origin.x() + width <= item.rect.right() - millimetre + 0.01, qPrintable(item.lines[line]));
            // The top of the ink is the baseline less the ascent; the bottom adds the inked height
            // to that.
            QVERIFY(origin.y() - measure.ascent >= item.rect.top() + millimetre - 0.01);
            QVERIFY(origin.y() - measure.ascent + inked <= item.rect.bottom() - millimetre + 0.01);
        }
    }
    // Thirty words wrap to more than three lines, so the band's 10 units must have grown.
    QVERIFY(items[2].lines.size() > 3); // the growing box grew to its lines and both margins
}

void TestReportEngine::pageFrameStandsAMillimetreOutsideThePrintableArea()
{
    ReportTemplate report;
    report.pages = {letterPage()};
    report.pages[0].frame = Qt::black;
    // A 20-unit title band whose text starts at the printable area's left edge.
    report.pages[0].bands = {band(Band::Role::Title, 20, {text({0, 0, 200, 20}, "EDGE")})};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("framed.pdf");
    // The plan goes to a real PDF, which is rasterised to find where the frame was drawn.
    ReportOutput::writePdf(layoutReport(report, m_data), pdf);
    const QImage page = PdfPages::raster(pdf, 0);
    // The printable area starts at 10 mm, and the frame is drawn at 9 mm.
    const double margin = Units::fromMm(10.0), frame = margin - Units::fromMm(1.0);
    // A strip 2 wide centred on the frame's x, taken 100 high from y 300 so that it stays clear of
    // the page's corners.
    QVERIFY(PdfPages::darkPixels(page, QRectF(frame - 1, 300, 2, 100)) > 50); // the frame's left side
    // Nothing is drawn between the frame and the printable area.
    QCOMPARE(PdfPages::darkPixels(page, QRectF(frame + 2, 300, margin - frame - 2, 100)), 0); // clear up to the area
    const QRectF word = PdfPages::find(PdfPages::words(pdf), 0, "EDGE");
    // The text stands at least a millimetre to the right of the frame.
    QVERIFY(word.left() - frame >= Units::fromMm(1.0));
}

void TestReportEngine::cellsOfARowGrowTogether()
{
    m_rows.close();
    m_rows.open();
    // One name of a single line and one of 40 words, which wraps; COUNT holds each name's length.
    for (const QString &name : {QStringLiteral("SHORT"), QStringLiteral("LONG ").repeated(40).trimmed()}) {
        m_rows.append();
        m_rows[u"NAME"] = name;
        m_rows[u"COUNT"] = int(name.size());
        m_rows.post();
    }
    ReportTemplate report;
    report.datasets = {"rows"};
    report.pages = {letterPage()};
    // A 14-high Master band with two growing cells side by side, followed by a title band that
    // shows where the rows end.
    report.pages[0].bands = {band(Band::Role::Master, 14,
                                  {growing({0, 0, 60, 14}, field("rows", "COUNT"), style(8), true),
                                   growing({60, 0, 120, 14}, field("rows", "NAME"), style(8), true)},
                                  "rows"),
                             band(Band::Role::Title, 20, {text({0, 0, 100, 20}, "AFTER")})};
    const PagePlan plan = layoutReport(report, m_data);
    const QList<PlannedItem> &items = plan.sheets[0].items;
    // Two cells for each of the two rows, then AFTER, in that order.
    QCOMPARE(items.size(), 5);
    QCOMPARE(items[0].rect.height(), 14.0); // a row of one line keeps the band's height
    QCOMPARE(items[1].rect.height(), 14.0);
    QVERIFY(items[3].lines.size() > 3);     // the long text grows its cell …
    // The count cell of the long row takes the height of the name beside it, though its own text
    // is one line.
    QCOMPARE(items[2].rect.height(), items[3].rect.height()); // … and its neighbour with it
    // The second row starts where the first row's band ends.
    QCOMPARE(items[2].rect.top(), items[0].rect.bottom());
    QCOMPARE(items[4].rect.top(), items[3].rect.bottom()); // the next band follows the taller row
}

void TestReportEngine::rowsContinueOnFurtherSheetsUnderTheirHeads()
{
    // 150 rows of 16 units are more than one sheet holds, so the rows must run over at least three
    // sheets.
    constexpr int rows = 150;
    fillNumberedRows(rows);
    ReportTemplate report;
    report.datasets = {"rows"};
    report.pages = {letterPage()};
    report.pages[0].frame = Qt::black;
    // The title prints once and the summary after the last row, while the footer goes on every
    // sheet. The heads are printed above the rows and again on each further sheet.
    report.pages[0].bands = {band(Band::Role::Title, 30, {text({0, 0, 200, 20}, "TITLE")}),
                             band(Band::Role::Header, 16, {text({0, 0, 200, 16}, "HEADS")}),
                             band(Band::Role::Master, 16, {text({0, 0, 200, 16}, field("rows", "NAME"))}, "rows"),
                             band(Band::Role::Title, 30, {text({0, 0, 200, 20}, "SUMMARY")}),
                             band(Band::Role::PageFooter, 16, {text({0, 0, 200, 16}, "FOOTER")})};
    const PagePlan plan = layoutReport(report, m_data);

    QVERIFY(plan.sheets.size() >= 3);
    QCOMPARE(itemsWithText(plan, "TITLE").size(), 1);
    QCOMPARE(itemsWithText(plan, "FOOTER").size(), plan.sheets.size());
    QCOMPARE(itemsWithText(plan, "HEADS").size(), plan.sheets.size()); // once, then on each further sheet
    int previousSheet = 0;
    double previousTop = 0;
    for (int row = 0; row < rows; ++row) {
        const auto found = itemsWithText(plan, QStringLiteral("ROW%1").arg(row));
        QCOMPARE(found.size(), 1);
        const auto &[sheet, item] = found[0];
        // Rows stay in order: each on a later sheet, or lower on the same sheet, than the one
        // before.
        QVERIFY(sheet > previousSheet || item.rect.top() > previousTop); // in order
        const QRectF area = plan.sheets[sheet].printableArea();
        // The footer is 16 high at the bottom of the printable area, so no row may reach into it.
        QVERIFY(item.rect.bottom() <= area.bottom() - 16 + 0.01); // above the footer
        // The first row to land on a new sheet: its sheet must begin with the heads at the top of
        // the area, and the row directly under them.
        if (sheet != previousSheet) {
            // A further sheet begins with the heads, then the rows go on.
            const auto heads = itemsWithText(plan, "HEADS");
            QVERIFY(std::any_of(heads.cbegin(), heads.cend(), [&](const auto &head) {
                return head.first == sheet && qFuzzyCompare(head.second.rect.top(), area.top());
            }));
            QCOMPARE(item.rect.top(), area.top() + 16);
        }
        previousSheet = sheet;
        previousTop = item.rect.top();
    }
    const auto summary = itemsWithText(plan, "SUMMARY");
    QCOMPARE(summary.size(), 1);
    // The summary follows the last row on that row's sheet, at least one row height below that
    // row's top.
    QCOMPARE(summary[0].first, previousSheet); // after the last row
    QVERIFY(summary[0].second.rect.top() >= previousTop + 16);
}

void TestReportEngine::rowsFillAFormBoxThenContinuationSheets()
{
    // 80 rows overflow the form's box and run onto continuation sheets.
    constexpr int rows = 80;
    fillNumberedRows(rows);
    ReportTemplate report;
    report.datasets = {"rows"};
    report.pages = {letterPage()};
    ReportPage &page = report.pages[0];
    page.background = QStringLiteral("form.png");
    // [SHEET] and [SHEETS] expand to the sheet's number and the total count of sheets.
    page.items << text({0, 0, 200, 16}, "FORM SHEET [SHEET] OF [SHEETS]");
    const QRectF box(40, 300, 400, 160);
    // On the first sheet the bands are laid out only inside this box, relative to the printable
    // area; further sheets use the whole area.
    page.firstSheetBands = box;
    // The continuation header prints only on further sheets, at their top, and the heads under it.
    page.bands = {band(Band::Role::ContinuationHeader, 30, {text({0, 0, 200, 16}, "CONTINUED [SHEET] OF [SHEETS]")}),
                  band(Band::Role::Header, 16, {text({0, 0, 200, 16}, "HEADS")}),
                  band(Band::Role::Master, 16, {text({0, 0, 200, 16}, field("rows", "NAME"))}, "rows")};
    const PagePlan plan = layoutReport(report, m_data);

    const int sheets = int(plan.sheets.size());
    QVERIFY(sheets >= 3);
    QCOMPARE(itemsWithText(plan, QStringLiteral("FORM SHEET 1 OF %1").arg(sheets)).size(), 1);
    QCOMPARE(plan.sheets[0].background, "form.png");
    // The box in sheet coordinates, to compare with the placed rows.
    const QRectF boxOnSheet = box.translated(plan.sheets[0].printableArea().topLeft());
    for (int sheet = 1; sheet < sheets; ++sheet) {
        QVERIFY(plan.sheets[sheet].background.isEmpty()); // the form's picture belongs to its first sheet
        const auto headed = itemsWithText(plan, QStringLiteral("CONTINUED %1 OF %2").arg(sheet + 1).arg(sheets));
        QCOMPARE(headed.size(), 1);
        QCOMPARE(headed[0].first, sheet);
        // Each continuation heading stands at the top of its own sheet, counted among all the
        // sheets.
        QCOMPARE(headed[0].second.rect.top(), plan.sheets[sheet].printableArea().top());
    }
    for (int row = 0; row < rows; ++row) {
        const auto found = itemsWithText(plan, QStringLiteral("ROW%1").arg(row));
        QCOMPARE(found.size(), 1);
        const auto &[sheet, item] = found[0];
        // Sheet 0 holds only the rows that fit inside the box, and each of them lies wholly inside
        // it.
        if (sheet == 0) // inside the form's box
            QVERIFY(boxOnSheet.contains(item.rect));
        else // under the continuation heading and the heads
            QVERIFY(item.rect.top() >= plan.sheets[sheet].printableArea().top() + 30 + 16 - 0.01);
    }
    const auto heads = itemsWithText(plan, "HEADS");
    QCOMPARE(heads.size(), sheets);
    // The heads open the form's box on the first sheet.
    QCOMPARE(heads[0].second.rect.topLeft(), boxOnSheet.topLeft());
}

void TestReportEngine::bandTallerThanASheetIsSplitBetweenLines()
{
    // 200 single-word lines in one growing item, far taller than a sheet, inside one title band.
    QStringList paragraphs;
    for (int line = 0; line < 200; ++line)
        paragraphs << QStringLiteral("LINE%1").arg(line);
    m_rows.close();
    m_rows.open();
    m_rows.append();
    m_rows[u"NAME"] = QString(); // the text does not come from the 200-character field
    m_rows.post();
    ReportTemplate report;
    report.pages = {letterPage()};
    // The heading sits in the same band, above the growing item, and is printed only once.
    report.pages[0].bands = {band(Band::Role::Title, 20, {text({0, 0, 300, 20}, "HEADING"), growing({0, 20, 300, 15}, paragraphs.join('\n'))})};
    const PagePlan plan = layoutReport(report, m_data);

    QVERIFY(plan.sheets.size() >= 2);
    QStringList printed;
    for (const PlannedSheet &sheet : plan.sheets) {
        for (const PlannedItem &item : sheet.items) {
            // Every item but the heading is a piece of the split text, so the lines of all of them
            // together must give the whole text.
            if (item.text() != u"HEADING")
                printed << item.lines;
            // No piece runs past the bottom of its sheet's printable area.
            QVERIFY(item.rect.bottom() <= sheet.printableArea().bottom() + 0.01);
        }
    }
    QCOMPARE(printed, paragraphs); // every line once, in order
    QCOMPARE(itemsWithText(plan, "HEADING").size(), 1);
}

void TestReportEngine::sheetHeaderOnEveryFurtherSheetCountedOverThePrintout()
{
    constexpr int rows = 100;
    fillNumberedRows(rows);
    ReportTemplate report;
    report.datasets = {"rows"};
    // The report's sheet header, 24 high, prints on every sheet but the first. It counts sheets
    // over the whole printout, whichever page of the template a sheet comes from.
    report.sheetHeader = band(Band::Role::ContinuationHeader, 24, {text({0, 0, 300, 16}, "PATIENT [SHEET]/[SHEETS]")});
    report.pages = {letterPage(), letterPage(), letterPage()};
    report.pages[0].items << text({0, 0, 200, 16}, "FORM");
    // A hidden page makes no sheet, so it neither prints nor counts towards [SHEETS].
    report.pages[1].visible = false; // not printed, so not counted
    report.pages[1].items << text({0, 0, 200, 16}, "HIDDEN");
    // The list page has its own continuation header, which prints under the report's header, on
    // the list's further sheets only.
    report.pages[2].bands = {band(Band::Role::ContinuationHeader, 20, {text({0, 0, 200, 16}, "LIST CONTINUED")}),
                             band(Band::Role::Master, 16, {text({0, 0, 200, 16}, field("rows", "NAME"))}, "rows")};
    const PagePlan plan = layoutReport(report, m_data);

    const int sheets = int(plan.sheets.size());
    QVERIFY(sheets >= 3);
    QVERIFY(itemsWithText(plan, "HIDDEN").isEmpty());
    // Sheet 0 is the form page, which has no sheet header.
    QVERIFY(itemsWithText(plan, QStringLiteral("PATIENT 1/%1").arg(sheets)).isEmpty()); // the first sheet has none
    for (int sheet = 1; sheet < sheets; ++sheet) {
        const QRectF area = plan.sheets[sheet].printableArea();
        const auto header = itemsWithText(plan, QStringLiteral("PATIENT %1/%2").arg(sheet + 1).arg(sheets));
        QCOMPARE(header.size(), 1);
        QCOMPARE(header[0].first, sheet);
        QCOMPARE(header[0].second.rect.top(), area.top());
        // Everything else of the sheet stands under it; the page's own continuation header next.
        for (const PlannedItem &item : plan.sheets[sheet].items) {
            if (item.text() != header[0].second.text())
                QVERIFY(item.rect.top() >= area.top() + 24 - 0.01);
        }
        const auto continued = itemsWithText(plan, "LIST CONTINUED");
        // Sheet 1 is the list's first sheet, so LIST CONTINUED appears only from sheet 2 on.
        QCOMPARE(std::count_if(continued.cbegin(), continued.cend(), [&](const auto &found) { return found.first == sheet; }),
                 sheet > 1 ? 1 : 0);
    }
    // Every row is printed once, whatever headers are added around the rows.
    for (int row = 0; row < rows; ++row)
        QCOMPARE(itemsWithText(plan, QStringLiteral("ROW%1").arg(row)).size(), 1);
}

void TestReportEngine::headingsKeepWithWhatFollows_data()
{
    QTest::addColumn<int>("rows");
    // True gives a Header band over the rows; false gives a Title band that keeps with the next
    // band.
    QTest::addColumn<bool>("headerRole"); // column heads of the rows, or a title that keeps with the next band
    QTest::addColumn<double>("room");     // left on the first sheet for the heading
    QTest::addColumn<QString>("follower");
    QTest::addColumn<bool>("moves");
    // The heading takes 16 of the 20 units left, leaving 4, too little for a 16-high row, so the
    // heading moves with the row to sheet 1.
    QTest::newRow("heads with their first row") << 3 << true << 20.0 << "ROW0" << true;
    // With no rows, the heads of the empty list keep with the next band instead.
    QTest::newRow("heads of an empty list with the next band") << 0 << true << 20.0 << "AFTER" << true;
    QTest::newRow("heading with the next band") << 0 << false << 20.0 << "AFTER" << true;
    // 16 for the heads and 16 for the one row need 32 of the 40 units, so both stay on sheet 0.
    QTest::newRow("heads and their one row fit") << 1 << true << 40.0 << "ROW0" << false;
}

void TestReportEngine::headingsKeepWithWhatFollows()
{
    QFETCH(int, rows);
    QFETCH(bool, headerRole);
    QFETCH(double, room);
    QFETCH(QString, follower);
    QFETCH(bool, moves);
    fillNumberedRows(rows);
    ReportTemplate report;
    report.datasets = {"rows"};
    report.pages = {letterPage()};
    ReportPage &page = report.pages[0];
    // The paper's height less the top and bottom margins of 10 mm each.
    const double sheetHeight = Units::fromMm(page.paperMm.height() - 20);
    Band heading = band(headerRole ? Band::Role::Header : Band::Role::Title, 16, {text({0, 0, 200, 16}, "HEADING")});
    heading.keepWithNext = true;
    // The filler band uses all of the sheet's height but `room`, which leaves that much for the
    // heading and what follows it.
    page.bands = {band(Band::Role::Title, sheetHeight - room, {text({0, 0, 200, 16}, "FILLER")}), heading,
                  band(Band::Role::Master, 16, {text({0, 0, 200, 16}, field("rows", "NAME"))}, "rows"),
                  band(Band::Role::Title, 16, {text({0, 0, 200, 16}, "AFTER")})};
    const PagePlan plan = layoutReport(report, m_data);

    const auto headings = itemsWithText(plan, "HEADING");
    QCOMPARE(headings.size(), 1); // never left behind, never twice
    const auto next = itemsWithText(plan, follower);
    QCOMPARE(next.size(), 1);
    // The heading and its follower land together on the same sheet.
    QCOMPARE(headings[0].first, moves ? 1 : 0);
    QCOMPARE(next[0].first, headings[0].first);
    // The follower starts right where the heading ends, with nothing in between.
    QCOMPARE(next[0].second.rect.top(), headings[0].second.rect.bottom());
}

void TestReportEngine::hiddenPagesAreLeftOut()
{
    ReportTemplate report;
    report.pages = {letterPage(), letterPage(), letterPage()};
    for (int page = 0; page < 3; ++page)
        report.pages[page].items = {text({0, 0, 100, 20}, QStringLiteral("PAGE%1").arg(page))};
    // The middle page is hidden, so only two sheets are made.
    report.pages[1].visible = false;
    const PagePlan plan = layoutReport(report, m_data);
    QCOMPARE(plan.sheets.size(), 2);
    // Each sheet keeps the index of the template page that made it, counting hidden pages, so the
    // second sheet is page 2.
    QCOMPARE(plan.sheets[0].page, 0);
    QCOMPARE(plan.sheets[1].page, 2);
    QCOMPARE(plan.sheets[1].items[0].text(), "PAGE2");
}

void TestReportEngine::pdfKeepsTextAsTextAtItsPlace()
{
    ReportTemplate report;
    report.pages = {letterPage()};
    // Right-aligned text ends at the box's right edge, 100 + 300 = 400, and the shaded box starts
    // at (100, 400).
    report.pages[0].items = {text({100, 200, 300, 20}, "LEFTWORD"), text({100, 300, 300, 20}, "RIGHTWORD", style(10, true, Qt::AlignRight | Qt::AlignTop)),
                             box({100, 400, 300, 40}, Qt::black, Qt::lightGray)};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    ReportOutput::writePdf(layoutReport(report, m_data), pdf);

    const auto pages = PdfPages::words(pdf);
    QCOMPARE(pages.size(), 1);
    const double margin = Units::fromMm(10.0);
    const QRectF left = PdfPages::find(pages, 0, "LEFTWORD");
    QVERIFY(!left.isNull());
    // PDF positions include the 10 mm margin, and a tolerance of 2 is allowed for the font's side
    // bearings.
    QVERIFY(qAbs(left.left() - (margin + 100)) <= 2);
    QVERIFY(qAbs(left.top() - (margin + 200)) <= 2);
    const QRectF right = PdfPages::find(pages, 0, "RIGHTWORD");
    QVERIFY(qAbs(right.right() - (margin + 400)) <= 2);
    // The shaded box is drawn where it stands.
    const QImage page = PdfPages::raster(pdf, 0);
    // The page is rasterised at a known size, which makes the pixel regions below fixed.
    QCOMPARE(page.size(), QSize(816, 1056));
    // A strip 302 wide and 3 high along the box's top edge, where the black frame is drawn.
    QVERIFY(PdfPages::darkPixels(page, QRectF(margin + 99, margin + 399, 302, 3)) > 250);
}

void TestReportEngine::pictureWordsPrintAsText()
{
    // Inside the group translated by (100, 50), FORMWORD starts at x 10, giving 110 on the page,
    // and its baseline is at y 30, giving 80. ENDWORD ends at x 190, giving 290. The frame's left
    // side is at x 100.
    Pictures::add("test-picture", R"svg(<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="215.9mm" height="279.4mm" viewBox="0 0 816 1056">
        <g transform="translate(100,50)" font-family="Tahoma" stroke="#000000">
          <rect x="0" y="0" width="200" height="100" fill="none"/>
          <g stroke="none"><text x="10" y="30" font-size="12">FORMWORD</text>
          <text x="190" y="60" font-size="12" text-anchor="end">ENDWORD</text></g>
        </g></svg>)svg");
    ReportTemplate report;
    report.pages = {letterPage()};
    // A background is drawn in paper coordinates, with no margin added, and its words must come
    // out as extractable text.
    report.pages[0].background = "test-picture";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("picture.pdf");
    ReportOutput::writePdf(layoutReport(report, m_data), pdf);

    const auto pages = PdfPages::words(pdf);
    const QRectF word = PdfPages::find(pages, 0, "FORMWORD");
    QVERIFY2(!word.isNull(), qPrintable(PdfPages::allText(pages)));
    QVERIFY(qAbs(word.left() - 110) <= 2);
    // The bottom of the word is compared with its baseline, so a looser 5 is allowed for the
    // descent.
    QVERIFY(qAbs(word.bottom() - 80) <= 5);
    QVERIFY(qAbs(PdfPages::find(pages, 0, "ENDWORD").right() - 290) <= 2);
    QVERIFY(PdfPages::darkPixels(PdfPages::raster(pdf, 0), QRectF(99, 49, 3, 100)) > 50); // the frame
}

void TestReportEngine::printerOffsetIsBoundedAndOnlyForPaper()
{
    QTemporaryDir dir;
    // Settings go to the temporary directory, so saving an offset leaves the user's own settings
    // alone.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    PrinterOffset::save({25, -3.5});
    // The x offset of 25 is brought down to 20, while -3.5 is within the bound and kept.
    QCOMPARE(PrinterOffset::load(), QPointF(20, -3.5));

    QPrinter file;
    file.setOutputFileName(dir.filePath("printed.pdf"));
    // A printer that writes to a file gets no offset at all.
    QCOMPARE(ReportOutput::paperOffset(file), QPointF()); // a file is no paper

    // The shift moves everything printed by as much.
    ReportTemplate report;
    report.pages = {letterPage()};
    report.pages[0].items = {text({100, 200, 300, 20}, "SHIFTED")};
    {
        QPdfWriter writer(dir.filePath("shifted.pdf"));
        // The offset of 5 mm right and 2 mm up is passed in directly; the writer goes out of scope
        // here so that the file is complete before it is read.
        ReportOutput::paintSheets(layoutReport(report, m_data), writer, {Units::fromMm(5), Units::fromMm(-2)});
    }
    const QRectF word = PdfPages::find(PdfPages::words(dir.filePath("shifted.pdf")), 0, "SHIFTED");
    // Expected: the margin plus the offset plus the item's own place, 10 + 5 mm and 100 across, 10
    // - 2 mm and 200 down.
    QVERIFY(qAbs(word.left() - (Units::fromMm(10 + 5) + 100)) <= 2);
    QVERIFY(qAbs(word.top() - (Units::fromMm(10 - 2) + 200)) <= 2);
}

void TestReportEngine::printJobTakesTheChosenSheetsAndCopies_data()
{
    QTest::addColumn<int>("range"); // QPrinter::PrintRange
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QStringList>("printed");
    // The QPrinter enums are carried as ints in the data columns and cast back in the body.
    const int all = QPrinter::AllPages, range = QPrinter::PageRange, current = QPrinter::CurrentPage;
    // For all sheets the from and to values are not used.
    QTest::newRow("every sheet") << all << 0 << 0 << 1 << true << QStringList{"SHEETA", "SHEETB", "SHEETC"};
    QTest::newRow("sheet 1 only") << range << 1 << 1 << 1 << true << QStringList{"SHEETA"};
    QTest::newRow("sheets 2 to 3") << range << 2 << 3 << 1 << true << QStringList{"SHEETB", "SHEETC"};
    // A range that runs past the last sheet stops at sheet 3.
    QTest::newRow("range beyond the last sheet") << range << 2 << 9 << 1 << true << QStringList{"SHEETB", "SHEETC"};
    // The sheet shown is index 1, which is passed to print, so SHEETB is printed.
    QTest::newRow("the sheet shown") << current << 0 << 0 << 1 << true << QStringList{"SHEETB"};
    // Collated copies repeat the whole range; uncollated copies repeat each sheet in turn.
    QTest::newRow("two copies collated") << range << 1 << 2 << 2 << true << QStringList{"SHEETA", "SHEETB", "SHEETA", "SHEETB"};
    QTest::newRow("two copies sheet by sheet") << range << 1 << 2 << 2 << false << QStringList{"SHEETA", "SHEETA", "SHEETB", "SHEETB"};
}

void TestReportEngine::printJobTakesTheChosenSheetsAndCopies()
{
    QFETCH(int, range);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QStringList, printed);
    ReportTemplate report;
    for (const char *label : {"SHEETA", "SHEETB", "SHEETC"}) {
        ReportPage page = letterPage();
        page.items = {text({0, 0, 300, 20}, QString::fromLatin1(label))};
        report.pages << page;
    }
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(dir.filePath("job.pdf")); // a PDF job: the copies are ours to make
    printer.setPrintRange(QPrinter::PrintRange(range));
    printer.setFromTo(from, to);
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    // The last argument is the index of the sheet shown, used only for the current-sheet range.
    ReportOutput::print(layoutReport(report, m_data), printer, 1);

    QStringList pages;
    // The text of each PDF page, in page order, for comparison with the expected sheet labels.
    for (const auto &page : PdfPages::words(dir.filePath("job.pdf")))
        pages << PdfPages::allText({page});
    QCOMPARE(pages, printed);
}

void TestReportEngine::pdfIsPdfA1b()
{
    QTemporaryDir dir;
    ReportTemplate report;
    report.pages = {letterPage()};
    report.pages[0].items = {text({0, 0, 300, 20}, "ARCHIVED")};
    const QString pdf = dir.filePath("archived.pdf");
    ReportOutput::writePdf(layoutReport(report, m_data), pdf);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes of the file, to be searched for the XMP metadata.
    const QByteArray content = file.readAll();
    // The PDF/A identification of the file's metadata: part 1, conformance B.
    static const QRegularExpression part(QStringLiteral("pdfaid:part(>|=\")\\s*1"));
    static const QRegularExpression conformance(QStringLiteral("pdfaid:conformance(>|=\")\\s*B"));
    // Latin-1 maps each byte to one character, so the regular expressions can search binary
    // content.
    QVERIFY(part.match(QString::fromLatin1(content)).hasMatch());
    QVERIFY(conformance.match(QString::fromLatin1(content)).hasMatch());
    // The archived file still keeps its text as extractable words.
    QVERIFY(!PdfPages::find(PdfPages::words(pdf), 0, "ARCHIVED").isNull());
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
