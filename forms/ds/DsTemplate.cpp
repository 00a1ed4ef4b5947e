/*
 * Builds the discharge summary report and fits its course in the ward before printing. make lays
 * page 1 over the form's picture, with the particulars, the clinical texts and an empty box named
 * Memo16, and adds a hidden page 2 that prints the whole course on ruled lines. prepare must run
 * on the built template before it is laid out: it breaks the course in courseStyle and either puts
 * it in Memo16 or points Memo16 to page 2 and shows that page. prepare reaches both pages by
 * index, so it depends on make's page order.
 */
#include "DsTemplate.h"

#include "AbstractDataset.h"
#include "FormPages.h"
#include "Letterhead.h"
#include "Pictures.h"
#include "TemplateItems.h"
#include "TextFit.h"

#include <QFile>

using namespace TemplateItems;

namespace DsTemplate {

const QString picture = QStringLiteral(":/pictures/ds_form.svg");

namespace {

// Shared by the course box and prepare's measuring, so the count of lines prepare finds is the one
// the box prints.
const TextStyle courseStyle = style(8);
// The layouter puts the sheet's number and the count of sheets in for the two markers.
const QString pageNumbers = QStringLiteral("Page [SHEET] of [SHEETS]");

ReportPage firstPage()
{
    const QString patient = QStringLiteral("db_Patient"), record = QStringLiteral("db_HospRec"), ds = QStringLiteral("db_DS");
    ReportPage page;
    page.paperMm = FormPages::letter;
    page.background = picture;
    QList<ReportItem> &items = page.items;
    items << Letterhead::items(740);
    // Moves only the letterhead's items, the only ones in the list yet; fields added later keep
    // their own coordinates.
    for (ReportItem &item : items)
        item.rect.translate(38, 38);
    // The particulars: in the boxes of the form, under their captions.
    const auto put = [&items](double x, double y, double w, const QString &dataset, const char *name) {
        // Sits inside the form's box, 4 in from each side and 13 below its top; put(38, 168, 300,
        // …) gives the rect {42, 181, 292, 21}.
        items << text({x + 4, y + 13, w - 8, 21}, field(dataset, QLatin1StringView(name)), style(10, false, Qt::AlignLeft | Qt::AlignVCenter));
    };
    put(38, 168, 300, patient, "LASTNAME");
    put(338, 168, 80, patient, "MI");
    put(418, 168, 360, patient, "CASENO");
    put(38, 204, 300, patient, "FIRSTNAME");
    put(338, 204, 120, patient, "SEX");
    put(458, 204, 100, patient, "AGEYY");
    put(558, 204, 220, QStringLiteral("ds_Room"), "ROOM");
    put(38, 240, 370, patient, "DATETIMEADMITTED");
    put(408, 240, 370, patient, "DATETIMEDISCHARGED");
    put(38, 276, 740, QStringLiteral("db_IPD"), "ATNDGPHYSNAME");
    put(38, 312, 740, patient, "ADMITINGDIAGNOSIS");
    put(38, 348, 740, patient, "PRINCIPALDIAGNOSIS");

    items << text({52, 408, 711, 32}, field(record, QStringLiteral("CHIEFCOMPLAINT")), style(8))
          << text({52, 458, 711, 110}, field(ds, QStringLiteral("BRIEFCLINICALHISTORY")), style(8))
          << text({52, 598, 711, 64}, field(ds, QStringLiteral("PERTINENTLABFINDINGS")), style(8));
    // Left empty: prepare finds it by its name and fills it in.
    ReportItem course = text({52, 690, courseWidth, 64}, QString(), courseStyle);
    course.name = QStringLiteral("Memo16");
    items << course << text({52, 780, 711, 40}, field(record, QStringLiteral("DISPOSITION")), style(8));

    items << text({38, 910, 260, 18}, QStringLiteral("[DATE]"), style(10, false, Qt::AlignHCenter | Qt::AlignBottom))
          << text({478, 910, 300, 18}, field(QStringLiteral("db_RFA1"), QStringLiteral("ZUDNAME")),
                  style(10, true, Qt::AlignHCenter | Qt::AlignBottom));
    items << text({578, 1008, 200, 16}, pageNumbers, style(8, false, Qt::AlignRight | Qt::AlignTop));
    caption(items, {{"LASTNAME", "Last Name"}, {"FIRSTNAME", "First Name"}, {"ATNDGPHYSNAME", "Attending Physician"},
                    {"ADMITINGDIAGNOSIS", "Admitting Diagnosis"}, {"PRINCIPALDIAGNOSIS", "Final Diagnosis"},
                    {"CHIEFCOMPLAINT", "Chief Complaint"}, {"BRIEFCLINICALHISTORY", "Brief Clinical History"},
                    {"PERTINENTLABFINDINGS", "Pertinent Laboratory Findings"}, {"DISPOSITION", "Disposition"}});
    return page;
}

ReportPage continuationPage()
{
    const double width = FormPages::letterWidth();
    ReportPage page;
    page.paperMm = FormPages::letter;
    page.marginsMm = {10, 10, 10, 10};
    // Hidden until prepare finds the course too long; the layouter skips invisible pages.
    page.visible = false;
    QList<ReportItem> head = Letterhead::items(width);
    head << text({0, Letterhead::height + 8, width, 20}, QStringLiteral("COURSE IN THE WARD (CONT.)"), style(11, true));
    // The title ends 28 below the letterhead (8 down, 20 tall), leaving 6 before the course.
    page.bands << FormPages::band(Letterhead::height + 34, head);
    TextStyle ruled = style(9);
    ruled.lineGap = 4;
    ruled.ruled = true;
    page.bands << FormPages::band(20, {growing({0, 0, width, 20}, field(QStringLiteral("db_DS"), QStringLiteral("COURSEINTHEWARD")), ruled)});
    return page;
}

} // namespace

ReportTemplate make()
{
    ReportTemplate report;
    report.name = QStringLiteral("frp_DS");
    // The layouter reads only these datasets.
    report.datasets = {"db_DS", "db_HospRec", "db_IPD", "db_Patient", "db_RFA1", "db_User", "ds_Room", "db_HCI"};
    report.pages = {firstPage(), continuationPage()};
    // The layouter prints the sheet header on every sheet after the first, so page 2 carries its
    // own page numbers.
    report.sheetHeader = FormPages::sheetHeader(FormPages::letterWidth(), pageNumbers);
    return report;
}

void prepare(ReportTemplate &ds, const AbstractDataset &disSum)
{
    // An inactive dataset gives an empty course: no lines, so page 1 shows nothing in the box and
    // page 2 stays hidden.
    const QString course = disSum.isActive() ? disSum[u"COURSEINTHEWARD"].asString() : QString();
    // Measured with TextFit::gap taken off each side of the box's width; five lines or more exceed
    // courseLines (4) and send the course to page 2.
    const bool continued = TextFit::breakLines(course, courseStyle, courseWidth - 2 * TextFit::gap).texts.size() > courseLines;
    QList<ReportItem> &items = ds.pages[0].items;
    named(items, u"Memo16")->text = continued ? QStringLiteral("(see page 2)") : course;
    // With page 2 hidden, the printout is one sheet and [SHEETS] prints 1; shown, it prints 2.
    ds.pages[1].visible = continued;
}

} // namespace DsTemplate
