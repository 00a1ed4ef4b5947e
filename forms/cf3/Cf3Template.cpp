/*
 * Builds the frp_CF3 report template as two pages. Each page is a background drawing plus a list
 * of items at fixed coordinates, whose text comes from field expressions naming a dataset and a
 * column. Small helpers append the repeated shapes to a page's item list: a date split into eight
 * one-character boxes, and a pair of AM/PM time boxes. make() names the datasets the items read,
 * puts page 1 before page 2 and adds the shared sheet header.
 */
#include "Cf3Template.h"

#include "FormPages.h"
#include "TemplateItems.h"

using namespace TemplateItems;

namespace Cf3Template {
namespace {

// Dataset names used more than once below; each of them also appears in the dataset list of
// make().
const QString patient = QStringLiteral("db_Patient"), cf3 = QStringLiteral("db_CF3"), boxes = QStringLiteral("db_CF31"),
              ob = QStringLiteral("ds_OB"), ipd = QStringLiteral("db_IPD");
// centred fills the digit boxes; onLine sets text on the bottom edge of its rectangle, for blanks
// printed as lines.
const TextStyle centred = style(8, false, Qt::AlignHCenter | Qt::AlignVCenter);
const TextStyle onLine = style(8, false, Qt::AlignLeft | Qt::AlignBottom);

// A date one character a box (month, day, year) from `x`, as the drawings place the boxes.
void dateDigits(QList<ReportItem> &items, double x, double y, const QString &dataset, const QString &prefix)
{
    // Offsets of eight 18-wide boxes: the month pair, the day pair and the four year digits, each
    // group starting 8 units after the box before it. With x = 150, the first day digit lands at
    // 194.
    const double lefts[] = {0, 18, 44, 62, 88, 106, 124, 142};
    // Each suffix joins the prefix into a column name, e.g. prefix ADM gives ADMM1 up to ADMY4.
    const char *const parts[] = {"M1", "M2", "D1", "D2", "Y1", "Y2", "Y3", "Y4"};
    for (int i = 0; i < 8; ++i)
        items << text({x + lefts[i], y, 18, 20}, field(dataset, prefix + QLatin1StringView(parts[i])), centred);
}

// A time in the box of its half of the day.
void halfDayTimes(QList<ReportItem> &items, double y, double width, const QString &dataset, const char *am, const char *pm,
                  const TextStyle &look, double amX, double pmX)
{
    // Both boxes are always added, so what shows in each depends only on the values of the am and
    // pm columns.
    items << text({amX, y, width, 20}, field(dataset, QLatin1StringView(am)), look)
          << text({pmX, y, width, 20}, field(dataset, QLatin1StringView(pm)), look);
}

ReportPage firstPage()
{
    ReportPage page;
    page.paperMm = FormPages::legal;
    page.background = QStringLiteral(":/pictures/cf3_page1.svg");
    QList<ReportItem> &items = page.items;
    // ACC1 to ACC9 of db_HCI go in adjacent 20-wide boxes starting at x = 460, with the ninth at
    // 620.
    for (int k = 1; k <= 9; ++k)
        items << text({460 + (k - 1) * 20.0, 126, 20, 22}, field(QStringLiteral("db_HCI"), QStringLiteral("ACC%1").arg(k)), centred);
    items << text({42, 172, 732, 20}, field(ipd, QStringLiteral("PATNAME")), style(10, false, Qt::AlignLeft | Qt::AlignVCenter))
          << text({42, 212, 732, 20}, field(QStringLiteral("db_HospRec"), QStringLiteral("CHIEFCOMPLAINT")), style(8, false, Qt::AlignLeft | Qt::AlignVCenter));
    // Admission and discharge use the same date x and time boxes; only y differs.
    dateDigits(items, 150, 242, patient, QStringLiteral("ADM"));
    halfDayTimes(items, 242, 90, patient, "ADMTIME", "ADMTIMEPM", centred, 470, 600);
    dateDigits(items, 150, 296, patient, QStringLiteral("DIS"));
    halfDayTimes(items, 296, 90, patient, "DISTIME", "DISTIMEPM", centred, 470, 600);

    // These items pass no style, so they take whatever default text() applies.
    items << text({42, 362, 732, 104}, field(ob, QStringLiteral("HISTORYOFPRESENTILLNESS")))
          << text({140, 490, 634, 16}, field(ob, QStringLiteral("GENSURVEY")), onLine);
    // Each entry is x, width and column, all on the line at y = 514.
    const std::tuple<double, double, const char *> vitals[] = {{130, 90, "BP"}, {256, 74, "HR"}, {366, 74, "RR"}, {524, 86, "TEMP"}};
    for (const auto &[x, w, name] : vitals)
        items << text({x, 514, w, 16}, field(ob, QLatin1StringView(name)), onLine);
    // Each entry is x, y, height and column; every region is 362 wide, in a left column at x = 42
    // or a right one at x = 412.
    const std::tuple<double, double, double, const char *> regions[] = {
        {42, 554, 58, "HEENT"},    {42, 628, 58, "CHEST"},         {42, 702, 64, "CVS"},   {412, 554, 40, "ABDOMEN"},
        {412, 610, 40, "GENITOURINARY"}, {412, 666, 40, "SKIN"}, {412, 722, 44, "NEURO"}};
    for (const auto &[x, y, h, name] : regions)
        items << text({x, y, 362, h}, field(ob, QLatin1StringView(name)));
    const QString ds = QStringLiteral("db_DS");
    items << text({42, 788, 732, 128}, field(ds, QStringLiteral("COURSEINTHEWARD")))
          << text({42, 938, 732, 98}, field(ds, QStringLiteral("PERTINENTLABFINDINGS")));
    const std::pair<double, const char *> outcomes[] = {
        {230, "IMPROVED"}, {340, "TRANSFERRED"}, {460, "HAMA"}, {560, "ABSCONDED"}, {680, "EXPIRED"}};
    // Each mark sits one unit left of its listed x, at y = 1052.
    for (const auto &[x, name] : outcomes)
        items << check(x - 1, 1052, field(patient, QLatin1StringView(name)));
    // Pairs each printed column with a readable label for caption().
    caption(items, {{"PATNAME", "Patient's Name"}, {"CHIEFCOMPLAINT", "Chief Complaint"},
                    {"HISTORYOFPRESENTILLNESS", "Brief History of Present Illness"}, {"GENSURVEY", "General Survey"},
                    {"HEENT", "HEENT"}, {"CHEST", "Chest/Lungs"}, {"CVS", "CVS"}, {"ABDOMEN", "Abdomen"},
                    {"GENITOURINARY", "GU (IE)"}, {"SKIN", "Skin/Extremities"}, {"NEURO", "Neuro Examination"},
                    {"COURSEINTHEWARD", "Course in the Ward"}, {"PERTINENTLABFINDINGS", "Pertinent Laboratory Findings"}});
    return page;
}

ReportPage secondPage()
{
    ReportPage page;
    page.paperMm = FormPages::legal;
    page.background = QStringLiteral(":/pictures/cf3_page2.svg");
    page.firstSheetBands = {38, 14, 740, 34}; // the sheet header, above the form's own heading
    QList<ReportItem> &items = page.items;
    // Marks read db_CF31 and sit one unit left of and above the given point.
    const auto mark = [&items](double x, double y, const QString &name) { items << check(x - 1, y - 1, field(boxes, name)); };

    // This page mixes sources: dates and marks come from db_CF31, written values from db_CF3.
    dateDigits(items, 230, 140, boxes, QStringLiteral("IPC"));
    items << text({560, 240, 140, 15}, field(cf3, QStringLiteral("CLIN_C_AOM")), onLine);
    mark(56, 197, QStringLiteral("VITAL_A"));
    dateDigits(items, 470, 194, boxes, QStringLiteral("LMP"));
    mark(56, 230, QStringLiteral("VITAL_B"));
    const char *const history[] = {"CLIN_GRAVIDA", "CLIN_PARITY", "CLIN_FULLTERM", "CLIN_PREMATURE", "CLIN_ABORTION", "CLIN_LIVING"};
    // Six 58-wide boxes, 80 apart, starting at x = 192.
    for (int i = 0; i < 6; ++i)
        items << text({192 + i * 80.0, 263, 58, 15}, field(cf3, QLatin1StringView(history[i])), style(8, false, Qt::AlignHCenter | Qt::AlignBottom));
    // Three marks per column, with columns 240 apart: i = 4 (OB_E) sits at x = 296, y = 328.
    for (int i = 0; i < 9; ++i)
        mark(56 + (i / 3) * 240, 310 + (i % 3) * 18, QStringLiteral("OB_") + QChar(u'A' + i));
    // Three marks per column, with columns 180 apart, so the eleven marks fill four columns and
    // the last holds only MED_J and MED_K; e.g. i = 10 sits at x = 596, y = 408.
    for (int i = 0; i < 11; ++i)
        mark(56 + (i / 3) * 180, 390 + (i % 3) * 18, QStringLiteral("MED_") + QChar(u'A' + i));
    items << text({180, 452, 594, 30}, field(ipd, QStringLiteral("ADMITINGDIAGNOSIS")));
    mark(300, 505, QStringLiteral("ORIENT_YES"));
    mark(360, 505, QStringLiteral("ORIENT_NO"));
    dateDigits(items, 580, 502, boxes, QStringLiteral("EDOD"));

    // The follow-up consultations: a column each, 52 units apart.
    const TextStyle small = style(7, false, Qt::AlignHCenter | Qt::AlignVCenter);
    // The column prefix and y of each measurement row; the visit number completes the name, e.g.
    // BP_7 at y = 686.
    const std::pair<const char *, double> rows[] = {{"AOG_", 600},      {"WEIGHT_", 632}, {"CARDIAC_", 650},
                                                    {"RESPRATE_", 668}, {"BP_", 686},     {"TEMP_", 704}};
    for (int visit = 2; visit <= 12; ++visit) {
        // Visit 2 starts at x = 199 and visit 12 at x = 719.
        const double x = 199 + (visit - 2) * 52.0;
        for (int part = 0; part < 3; ++part)
            items << text({x + part * 52.0 / 3, 578, 52.0 / 3, 22}, field(boxes, QStringLiteral("DOV%1%2").arg(visit).arg(QChar(u"MDY"[part]))), small);
        for (const auto &[column, y] : rows)
            items << text({x, y, 52, 18}, field(cf3, QLatin1StringView(column) + QString::number(visit)), small);
    }

    dateDigits(items, 230, 752, boxes, QStringLiteral("DATEDEL"));
    halfDayTimes(items, 752, 80, boxes, "DATEDELTIMEAM", "DATEDELTIMEPM", small, 480, 600);
    // The x and width of four blanks shared by the maternal row at y = 812 and the birth row at y
    // = 872.
    const std::pair<double, double> blanks[] = {{56, 162}, {236, 152}, {406, 182}, {606, 160}};
    const char *const maternal[] = {"OBINDEX", "AOGBYLMP", "MANNEROFDELIVERY", "PRESENTATION"};
    const char *const birth[] = {"FETALOUTCOME", "SEX", "BIRTHWEIGHT", "APGARSCORE"};
    for (int i = 0; i < 4; ++i) {
        items << text({blanks[i].first, 812, blanks[i].second, 17}, field(cf3, QLatin1StringView(maternal[i])), onLine)
              << text({blanks[i].first, 872, blanks[i].second, 17}, field(cf3, QLatin1StringView(birth[i])), onLine);
    }
    dateDigits(items, 480, 932, boxes, QStringLiteral("SCHED"));
    // The discharge date and time print here again from db_Patient, with the time boxes at 480 and
    // 600 instead of page 1's 470 and 600.
    dateDigits(items, 230, 970, patient, QStringLiteral("DIS"));
    halfDayTimes(items, 970, 80, patient, "DISTIME", "DISTIMEPM", centred, 480, 600);

    // Each entry is the row index, the mark column in db_CF31 and the remarks column in db_CF3.
    // Index 2 is absent, so that line of the drawing gets neither.
    const std::tuple<int, const char *, const char *> postpartum[] = {
        {0, "PERINEAL", "PERINEALWOUNDCARE_REMARKS"},   {1, "SIGNS", "SIGNSOFPOSTPARTUM_REMARKS"},
        {3, "BREASTFEED", "BREASTFEEDING_REMARKS"},     {4, "FAMPLANNING", "FAMPLANNING_REMARKS"},
        {5, "PROVIDED", "PROVFAMPLANNING_REMARKS"},     {6, "REFERRED", "REFERREDTOPHYSICIAN_REMARKS"},
        {7, "SCHEDULE", "SCHEDOFFOLLOWUP_REMARKS"}};
    for (const auto &[row, done, remarks] : postpartum) {
        // Rows are 22 apart from 1028, so row 7 lies at 1182; the mark goes 4 lower, then mark
        // moves it 1 back up.
        const double y = 1028 + row * 22.0;
        mark(460, y + 4, QLatin1StringView(done));
        items << text({494, y + 1, 278, 20}, field(cf3, QLatin1StringView(remarks)), style(7, false, Qt::AlignLeft | Qt::AlignVCenter));
    }
    items << text({60, 1272, 360, 18}, field(ipd, QStringLiteral("ATNDGPHYSNAME")), style(9, true, Qt::AlignHCenter | Qt::AlignBottom));
    // The discharge date digits appear a third time on this page, to the right of the physician's
    // name.
    dateDigits(items, 520, 1270, patient, QStringLiteral("DIS"));
    return page;
}

} // namespace

ReportTemplate make()
{
    ReportTemplate report;
    report.name = QStringLiteral("frp_CF3");
    // Lists every dataset the items above read, for both pages together.
    report.datasets = {"db_CF3", "db_CF31", "db_DS", "db_HCI", "db_HospRec", "db_IPD", "db_Patient", "ds_OB"};
    report.pages = {firstPage(), secondPage()};
    // The header width of 740 matches the width of page 2's firstSheetBands rectangle.
    report.sheetHeader = FormPages::sheetHeader(740);
    return report;
}

} // namespace Cf3Template
