/*
 * Builds the medical abstract report on one letter page with 10 mm margins, made of three bands. A
 * header band stacks the letterhead, the title and the patient's particulars. A band with the
 * Master role on db_MedAbstract holds a section TITLE over a growing CONTENT field. A page footer
 * carries the signature, licence and PTR lines and the form code. The header rows are placed with
 * a running y, so each sits below the last.
 */
#include "MedAbsTemplate.h"

#include "FormPages.h"
#include "Letterhead.h"
#include "TemplateItems.h"

using namespace TemplateItems;

namespace MedAbsTemplate {

ReportTemplate make()
{
    const double width = FormPages::letterWidth();
    const QString ipd = QStringLiteral("db_IPD"), patient = QStringLiteral("db_Patient");
    ReportPage page;
    page.paperMm = FormPages::letter;
    page.marginsMm = {10, 10, 10, 10};

    QList<ReportItem> head = Letterhead::items(width);
    // With H as the letterhead's height, y runs H + 8 for the title, H + 48 for name, age and sex,
    // H + 72 for the address, H + 96 for the admission row and H + 130 for the heading, so the
    // header band's height y + 22 comes to H + 152, the heading's 18 plus 4.
    double y = Letterhead::height + 8;
    head << text({0, y, width, 24}, QStringLiteral("MEDICAL ABSTRACT"), style(14, true, Qt::AlignHCenter | Qt::AlignTop));
    y += 40;
    // Each row leaves a 20-point gap between cells and lets the last one run to the right edge: 0
    // to 430, then 450 to 580, then 600 to width.
    head << FormPages::underlined(0, y, 430, QStringLiteral("NAME:"), field(ipd, QStringLiteral("PATNAME")))
         << FormPages::underlined(450, y, 130, QStringLiteral("AGE:"), field(patient, QStringLiteral("AGEYY")))
         << FormPages::underlined(600, y, width - 600, QStringLiteral("SEX:"), field(patient, QStringLiteral("SEX")));
    y += 24;
    head << FormPages::underlined(0, y, 560, QStringLiteral("ADDRESS:"), field(QStringLiteral("db_HospRec"), QStringLiteral("ADDRESS")))
         << FormPages::underlined(580, y, width - 580, QStringLiteral("DATE:"), field(QStringLiteral("db_MedAbs1"), QStringLiteral("DATE")));
    y += 24;
    head << FormPages::underlined(0, y, 340, QStringLiteral("DATE OF ADMISSION:"), field(ipd, QStringLiteral("ADMITTED")))
         << FormPages::underlined(360, y, width - 360, QStringLiteral("DATE OF DISCHARGE:"), field(ipd, QStringLiteral("MEDABSDISCHARGE")));
    y += 34;
    head << text({0, y, width, 18}, QStringLiteral("ORDER OF RECORDING"), style(10, true));
    page.bands << FormPages::band(y + 22, head);

    const QString sections = QStringLiteral("db_MedAbstract");
    // The 44-high band holds the title at y 4, 16 high, and the content at y 22, indented 24 and
    // 18 high, ending at 40.
    page.bands << FormPages::band(44,
                                  {text({0, 4, width, 16}, field(sections, QStringLiteral("TITLE")), style(10, true)),
                                   growing({24, 22, width - 24, 18}, field(sections, QStringLiteral("CONTENT")), style(10))},
                                  Band::Role::Master, sections);

    QList<ReportItem> footer = {
        rule(width - 300, 14, 300),
        text({width - 300, 16, 300, 14}, QStringLiteral("PHYSICIAN SIGNATURE OVER PRINTED NAME"), style(8, false, Qt::AlignHCenter | Qt::AlignTop)),
        text({0, 54, 200, 14}, QStringLiteral("F-HD-07.00"), style(7))};
    footer << FormPages::underlined(width - 300, 32, 300, QStringLiteral("LICENSE NO."), QString())
           << FormPages::underlined(width - 300, 50, 300, QStringLiteral("PTR NO."), QString());
    page.bands << FormPages::band(72, footer, Band::Role::PageFooter);

    ReportTemplate report;
    report.name = QStringLiteral("frp_MedAbs");
    report.datasets = {"db_HospRec", "db_IPD", "db_MedAbs1", "db_MedAbstract", "db_Patient", "db_HCI"};
    report.sheetHeader = FormPages::sheetHeader(FormPages::letterWidth());
    report.pages = {page};
    return report;
}

} // namespace MedAbsTemplate
