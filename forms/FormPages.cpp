/*
 * Builders the form templates share. band wraps items with a role and an optional dataset.
 * sheetHeader lays out the name and case-number line of continuation sheets. underlined pairs a
 * caption with a value over a rule. Positions are template units, and letterWidth converts the
 * letter width less 20 mm of margins.
 */
#include "FormPages.h"

#include "TemplateItems.h"
#include "TextFit.h"
#include "Units.h"

using namespace TemplateItems;

namespace FormPages {

double letterWidth()
{
    return Units::fromMm(letter.width() - 20);
}

Band band(double height, const QList<ReportItem> &items, Band::Role role, const QString &dataset)
{
    Band made;
    made.role = role;
    made.dataset = dataset;
    made.height = height;
    made.items = items;
    return made;
}

Band sheetHeader(double width, const QString &wording)
{
    const QString admission = QStringLiteral("db_IPD");
    const TextStyle caption = style(8), value = style(9, true);
    // The case-number caption starts 310 units left of the right edge. With width 550 it sits at
    // 240, so the name field runs from 80 to 230, 150 units wide.
    const double numberWidth = 110, caseLeft = width - numberWidth - 200;
    return band(24, {text({0, 0, 80, 16}, QStringLiteral("Patient Name:"), caption),
                     growing({80, 0, caseLeft - 90, 16}, field(admission, QStringLiteral("PATNAME")), value),
                     text({caseLeft, 0, 100, 16}, QStringLiteral("Hospital Case No.:"), caption),
                     growing({caseLeft + 100, 0, 100, 16}, field(admission, QStringLiteral("CASENO")), value),
                     text({width - numberWidth, 0, numberWidth, 16}, wording, style(8, false, Qt::AlignRight | Qt::AlignTop))},
                Band::Role::ContinuationHeader);
}

QList<ReportItem> underlined(double x, double y, double width, const QString &caption, const QString &expression, double captionWidth)
{
    const TextStyle look = style(9);
    // A captionWidth of zero or less sizes the label to the caption's measured advance plus a
    // 6-unit gap.
    const double labelWidth = captionWidth > 0 ? captionWidth : TextFit::advance(caption, look) + 6;
    ReportItem value = text({x + labelWidth, y, width - labelWidth, 16}, expression, look);
    // Only one trailing colon is dropped, so "Diagnosis:" heads the continued value as
    // "Diagnosis".
    value.caption = caption.chopped(caption.endsWith(u':') ? 1 : 0);
    // The rule lies at y + 16, the bottom edge of the 16-unit-high caption and value.
    return {text({x, y, labelWidth, 16}, caption, look), value, rule(x + labelWidth, y + 16, width - labelWidth)};
}

} // namespace FormPages
