/*
 * Builds the OB report as one letter page drawn over the ob_form.svg background, with no bands.
 * Every item sits at a fixed point so its text lands in a cell of the drawing. The letterhead is
 * added first and shifted. The particulars, OB score, past pregnancies, histories, vital signs and
 * findings by region are then placed in page coordinates, mostly from ds_OB, db_IPD and
 * db_Patient.
 */
#include "ObTemplate.h"

#include "FormPages.h"
#include "Letterhead.h"
#include "TemplateItems.h"

using namespace TemplateItems;

namespace ObTemplate {

ReportTemplate make()
{
    const QString ob = QStringLiteral("ds_OB"), patient = QStringLiteral("db_Patient"), ipd = QStringLiteral("db_IPD");
    ReportPage page;
    page.paperMm = FormPages::letter;
    page.background = QStringLiteral(":/pictures/ob_form.svg");
    QList<ReportItem> &items = page.items;
    items << Letterhead::items(740);
    // This loop runs while items holds only the letterhead, so just those items move by 38, 38.
    // Everything appended afterwards already carries that offset, as the cells starting at x 38
    // show.
    for (ReportItem &item : items)
        item.rect.translate(38, 38);
    const TextStyle boxed = style(10, false, Qt::AlignLeft | Qt::AlignVCenter);
    // Pads the cell by 4 on each side and drops 13 below its top: the name cell from 38 to 478 at
    // y 168 becomes a text box at x 42, y 181, 432 wide and 21 high.
    const auto inCell = [&items, &boxed](double x1, double x2, double y, const QString &dataset, const QString &name) {
        items << text({x1 + 4, y + 13, x2 - x1 - 8, 21}, field(dataset, name), boxed);
    };
    inCell(38, 478, 168, ipd, QStringLiteral("PATNAME"));
    inCell(478, 578, 168, patient, QStringLiteral("AGEYY"));
    inCell(578, 778, 168, patient, QStringLiteral("DATETIMEADMITTED"));
    inCell(38, 778, 204, ipd, QStringLiteral("ATNDGPHYSNAME"));
    inCell(68, 248, 240, ob, QStringLiteral("LMP"));
    inCell(278, 458, 240, ob, QStringLiteral("EDC"));
    inCell(488, 778, 240, ob, QStringLiteral("AOG"));
    const char *const score[] = {"GRAVIDA", "PARAGRAVIDA", "FULLTERM", "PREMATURE", "ABORTION", "LIVING"};
    // Six equal cells share a 620-wide strip from x 158, each about 103.3 wide, so LIVING (i = 5)
    // spans 674.7 to 778.
    for (int i = 0; i < 6; ++i)
        items << text({158 + i * 620.0 / 6, 289, 620.0 / 6, 22}, field(ob, QLatin1StringView(score[i])),
                      style(10, false, Qt::AlignHCenter | Qt::AlignVCenter));

    // The past pregnancies, a row each.
    const std::pair<double, double> columns[] = {{88, 148}, {148, 308}, {308, 378}, {378, 508}, {508, 638}, {638, 778}};
    const char *const names[] = {"YEAR", "PLACEOFCONF", "AOG", "MANNEROFDEL", "PRESENTATION", "COMPLICATIONS"};
    // One row per pregnancy, each 20 high starting at y 352, so G5 sits at 432. The field name
    // appends the number, e.g. AOG2, and each column is inset by 2 on each side.
    for (int pregnancy = 1; pregnancy <= 5; ++pregnancy) {
        for (int column = 0; column < 6; ++column) {
            const auto [x1, x2] = columns[column];
            items << text({x1 + 2, 352 + (pregnancy - 1) * 20.0, x2 - x1 - 4, 20},
                          field(ob, QLatin1StringView(names[column]) + QString::number(pregnancy)), style(7, false, Qt::AlignLeft | Qt::AlignVCenter));
        }
    }

    items << text({42, 479, 732, 78}, field(ob, QStringLiteral("HISTORYOFPRESENTILLNESS")), style(8))
          << text({42, 579, 732, 58}, field(ob, QStringLiteral("PRENATALHISTORY")), style(8))
          << text({42, 659, 732, 38}, field(ob, QStringLiteral("PHYSICALEXAM")), style(8));
    const std::tuple<double, double, const char *> vitals[] = {
        {164, 96, "BP"}, {304, 76, "HR"}, {424, 76, "RR"}, {544, 86, "TEMP"}, {690, 88, "PATWEIGHT"}};
    // Each tuple gives a vital sign's x, its width and its ds_OB column; all sit on y 707, aligned
    // to the bottom.
    for (const auto &[x, w, name] : vitals)
        items << text({x, 707, w, 17}, field(ob, QLatin1StringView(name)), style(9, false, Qt::AlignLeft | Qt::AlignBottom));

    const char *const regions[] = {"SKIN", "HEENT", "CHEST", "CVS", "ABDOMEN", "GENITOURINARY", "EXTRMITIES"};
    for (int i = 0; i < 7; ++i) {
        // Two columns at x 38 and 413 with rows 60 apart from y 740: EXTRMITIES (i = 6) is alone
        // in the left column at y 920, with its text at 42, 932.
        const double x = i % 2 == 0 ? 38 : 413, y = 740 + (i / 2) * 60.0;
        items << text({x + 4, y + 12, 357, 43}, field(ob, QLatin1StringView(regions[i])), style(8));
    }
    items << text({478, 992, 300, 18}, field(QStringLiteral("db_RFA1"), QStringLiteral("ZUDNAME")),
                  style(10, true, Qt::AlignHCenter | Qt::AlignBottom));
    // Pairs each long-text column with a readable label through caption().
    caption(items, {{"HISTORYOFPRESENTILLNESS", "History of Present Illness"}, {"PRENATALHISTORY", "Prenatal History"},
                    {"PHYSICALEXAM", "Physical Examination"}, {"SKIN", "Skin"}, {"HEENT", "HEENT"}, {"CHEST", "Chest/Lungs"},
                    {"CVS", "CVS"}, {"ABDOMEN", "Abdomen"}, {"GENITOURINARY", "Genitourinary"}, {"EXTRMITIES", "Extremities"}});

    ReportTemplate report;
    report.name = QStringLiteral("frp_OB");
    report.datasets = {"db_IPD", "db_Patient", "db_RFA1", "db_User", "ds_OB", "db_HCI"};
    report.sheetHeader = FormPages::sheetHeader(FormPages::letterWidth());
    report.pages = {page};
    return report;
}

} // namespace ObTemplate
