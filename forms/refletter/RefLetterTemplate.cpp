/*
 * Builds the referral letter template as one page of bands stacked over db_refLetter: the
 * letterhead with the title, the addressee and patient lines, nine headed sections, and the two
 * signature blocks. The band helper only sets a height and items; the entry helper gives a bold
 * label and its value on one 16-high line, fixed or growing; the section helper gives a heading
 * over a growing text. Horizontal positions are laid out in a content width of 740, while the
 * sheet header is sized by FormPages::letterWidth. The report also names db_HCI and db_IPD among
 * its datasets.
 */
#include "RefLetterTemplate.h"

#include "FormPages.h"
#include "Letterhead.h"
#include "TemplateItems.h"

using namespace TemplateItems;

namespace RefLetterTemplate {
namespace {

const QString letter = QStringLiteral("db_refLetter");
// Full width of every band; a section's text starts 12 in and so is 728 wide.
constexpr double width = 740;

Band band(double height, const QList<ReportItem> &items)
{
    Band made;
    made.height = height;
    made.items = items;
    return made;
}

// "LABEL:" at x and the letter's `column` after it, `valueWidth` wide; the label also heads the
// value's rest on a continuation sheet when it is a fixed box.
QList<ReportItem> entry(double x, double labelWidth, double valueWidth, const QString &label, const char *column, bool grows = false)
{
    // The value starts 2 after its label. Example: entry(548, 60, 130, ...) puts the label at 548
    // to 608 and the value at 610 to 740, ending exactly at the page width.
    const QRectF rect(x + labelWidth + 2, 2, valueWidth, 16);
    const QString expression = field(letter, QLatin1StringView(column));
    // Long entries such as the addresses use a growing item; short ones, such as dates and age,
    // stay fixed boxes.
    ReportItem value = grows ? growing(rect, expression, style(9)) : text(rect, expression, style(9));
    // Only a trailing colon is cut from the caption: "REFFERED TO:" becomes "REFFERED TO", while
    // "HOSP NO." has none and is kept whole.
    value.caption = label.chopped(label.endsWith(u':') ? 1 : 0);
    return {text({x, 2, labelWidth, 16}, label, style(8, true)), value};
}

// A heading with the letter's text under it, in Tahoma 7, as long as the text is.
Band section(const QString &heading, const char *column)
{
    // The band is 36 high: the heading fills 8 to 22 and the growing text starts at 22 with a
    // nominal height of 12.
    return band(36, {text({0, 8, width, 14}, heading, style(8, true)),
                     growing({12, 22, width - 12, 12}, field(letter, QLatin1StringView(column)), style(7))});
}

} // namespace

ReportTemplate make()
{
    ReportPage page;
    page.paperMm = {216, 330};
    page.marginsMm = {10, 10, 10, 10};
    QList<Band> &bands = page.bands;
    QList<ReportItem> head = Letterhead::items(width);
    // The title sits 8 below the letterhead and is 24 tall, leaving 12 of the band's extra 44
    // below it.
    head << text({0, Letterhead::height + 8, width, 24}, QStringLiteral("REFFERAL LETTER"),
                 style(13, true, Qt::AlignHCenter | Qt::AlignVCenter));
    bands << band(Letterhead::height + 44, head);
    bands << band(20, entry(0, 110, 410, QStringLiteral("REFFERED TO:"), "REFFEREDTO", true) +
                          entry(548, 60, 130, QStringLiteral("DATE:"), "REFFEREDDATE"));
    bands << band(20, entry(0, 110, 628, QStringLiteral("ADDRESS:"), "REFFEREDADDRESS", true));
    // This band is 28 high, 8 more than the others, which leaves a gap under the patient line.
    bands << band(28, entry(0, 110, 410, QStringLiteral("PATIENT'S NAME:"), "PATIENTNAME") +
                          entry(548, 60, 130, QStringLiteral("HOSP NO."), "HOSPNO"));
    bands << band(20, entry(0, 110, 628, QStringLiteral("ADDRESS:"), "ADDRESS", true));
    // Three entries on one line: occupation's value spans 112 to 402, sex's 456 to 546, and age's
    // 616 to 740.
    bands << band(24, entry(0, 110, 290, QStringLiteral("OCCUPATION:"), "OCCUPATION") + entry(420, 34, 90, QStringLiteral("SEX:"), "SEX") +
                          entry(580, 34, 124, QStringLiteral("AGE:"), "AGE"));
    bands << section(QStringLiteral("HISTORY OF PRESENT ILLNESS:"), "HISTORYOFPRESENTILLNESS")
          << section(QStringLiteral("PHYSICAL EXAMINATION:"), "PHYSICALEXAMINATION")
          << section(QStringLiteral("COURSE IN THE WARD:"), "COURSEINTHEWARD")
          << section(QStringLiteral("MEDICINE GIVEN:"), "MEDICATIONGIVEN")
          << section(QStringLiteral("LABORATORY EXAMINATION:"), "LABORATORYEXAMINATION")
          << section(QStringLiteral("FINAL DIAGNOSIS"), "FINALDIAGNOSIS")
          << section(QStringLiteral("LATEST PHYSICAL EXAMINATION"), "LATESTPHYSICALEXAMINATION")
          << section(QStringLiteral("PLANS:"), "PLANS")
          << section(QStringLiteral("REASON FOR REFFERAL:"), "REASONFORREFFERAL");

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignBottom;
    // Two 330-wide blocks at 0 and 410 with an 80 gap between them; each name is bottom-aligned
    // over a zero-height box at 79, which draws the signature line, and the title sits just under
    // it at 81.
    QList<ReportItem> signatures = {
        text({0, 60, 330, 18}, field(letter, QStringLiteral("MEDICALDIRECTOR")), style(9, true, centred)),
        box({0, 79, 330, 0}, Qt::black),
        text({0, 81, 330, 16}, QStringLiteral("NOTED BY:               MEDICAL DIRECTOR"), style(8, false, Qt::AlignHCenter | Qt::AlignTop)),
        text({410, 60, 330, 18}, field(letter, QStringLiteral("REFFEREDBY")), style(9, true, centred)),
        box({410, 79, 330, 0}, Qt::black),
        text({410, 81, 330, 16}, QStringLiteral("REFFERED BY:      ATTENDING/RESIDENT PHYSICIAN"),
             style(8, false, Qt::AlignHCenter | Qt::AlignTop))};
    // Sets the names' captions by column, since the two fields are built here rather than through
    // the entry helper.
    caption(signatures, {{"MEDICALDIRECTOR", "Medical Director"}, {"REFFEREDBY", "Referred by"}});
    // 104 high, so the titles, which end at 97, keep a small margin before the band's end.
    bands << band(104, signatures);

    ReportTemplate report;
    report.name = QStringLiteral("frp_RefLetter");
    report.datasets = {letter, QStringLiteral("db_HCI"), QStringLiteral("db_IPD")};
    report.sheetHeader = FormPages::sheetHeader(FormPages::letterWidth());
    report.pages = {page};
    return report;
}

} // namespace RefLetterTemplate
