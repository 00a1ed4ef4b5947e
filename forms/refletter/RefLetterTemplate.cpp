#include "RefLetterTemplate.h"

#include "FormPages.h"
#include "Letterhead.h"
#include "TemplateItems.h"

using namespace TemplateItems;

namespace RefLetterTemplate {
namespace {

const QString letter = QStringLiteral("db_refLetter");
constexpr double width = 740;

Band band(double height, const QList<ReportItem> &items)
{
    Band made;
    made.height = height;
    made.items = items;
    return made;
}

ReportItem caption(double x, double w, const QString &text)
{
    return TemplateItems::text({x, 2, w, 16}, text, style(8, true));
}

ReportItem value(double x, double w, const char *column, bool grows = false)
{
    const QRectF rect(x, 2, w, 16);
    const QString expression = field(letter, QLatin1StringView(column));
    return grows ? growing(rect, expression, style(9)) : text(rect, expression, style(9));
}

// A heading with the letter's text under it, in Tahoma 7, as long as the text is.
Band section(const QString &heading, const char *column)
{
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
    head << text({0, Letterhead::height + 8, width, 24}, QStringLiteral("REFFERAL LETTER"),
                 style(13, true, Qt::AlignHCenter | Qt::AlignVCenter));
    bands << band(Letterhead::height + 44, head);
    bands << band(20, {caption(0, 110, QStringLiteral("REFFERED TO:")), value(112, 410, "REFFEREDTO", true),
                       caption(548, 60, QStringLiteral("DATE:")), value(610, 130, "REFFEREDDATE")});
    bands << band(20, {caption(0, 110, QStringLiteral("ADDRESS:")), value(112, 628, "REFFEREDADDRESS", true)});
    bands << band(28, {caption(0, 110, QStringLiteral("PATIENT'S NAME:")), value(112, 410, "PATIENTNAME"),
                       caption(548, 60, QStringLiteral("HOSP NO.")), value(610, 130, "HOSPNO")});
    bands << band(20, {caption(0, 110, QStringLiteral("ADDRESS:")), value(112, 628, "ADDRESS", true)});
    bands << band(24, {caption(0, 110, QStringLiteral("OCCUPATION:")), value(112, 290, "OCCUPATION"),
                       caption(420, 34, QStringLiteral("SEX:")), value(456, 90, "SEX"),
                       caption(580, 34, QStringLiteral("AGE:")), value(616, 124, "AGE")});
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
    bands << band(104, {text({0, 60, 330, 18}, field(letter, QStringLiteral("MEDICALDIRECTOR")), style(9, true, centred)),
                        box({0, 79, 330, 0}, Qt::black),
                        text({0, 81, 330, 16}, QStringLiteral("NOTED BY:               MEDICAL DIRECTOR"), style(8, false, Qt::AlignHCenter | Qt::AlignTop)),
                        text({410, 60, 330, 18}, field(letter, QStringLiteral("REFFEREDBY")), style(9, true, centred)),
                        box({410, 79, 330, 0}, Qt::black),
                        text({410, 81, 330, 16}, QStringLiteral("REFFERED BY:      ATTENDING/RESIDENT PHYSICIAN"),
                             style(8, false, Qt::AlignHCenter | Qt::AlignTop))});

    ReportTemplate report;
    report.name = QStringLiteral("frp_RefLetter");
    report.datasets = {letter, QStringLiteral("db_HCI"), QStringLiteral("db_IPD")};
    report.sheetHeader = FormPages::sheetHeader(FormPages::letterWidth());
    report.pages = {page};
    return report;
}

} // namespace RefLetterTemplate
