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

QList<ReportItem> underlined(double x, double y, double width, const QString &caption, const QString &expression, double captionWidth)
{
    const TextStyle look = style(9);
    const double labelWidth = captionWidth > 0 ? captionWidth : TextFit::advance(caption, look) + 6;
    return {text({x, y, labelWidth, 16}, caption, look), text({x + labelWidth, y, width - labelWidth, 16}, expression, look),
            rule(x + labelWidth, y + 16, width - labelWidth)};
}

} // namespace FormPages
