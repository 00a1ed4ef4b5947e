/*
 * Builds the letterhead strip: four centred text lines with a fixed heading and three db_HCI
 * fields, then a double rule at 72 and 75 units. The three fields get captions, and a logo is
 * added when the application settings name one. Each call reads the setting again.
 */
#include "Letterhead.h"

#include "TemplateItems.h"

#include <QSettings>

using namespace TemplateItems;

namespace Letterhead {

QList<ReportItem> items(double width)
{
    const QString hci = QStringLiteral("db_HCI");
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    QList<ReportItem> strip = {
        text({0, 0, width, 14}, QStringLiteral("Republic of the Philippines"), style(8, false, centred)),
        text({0, 14, width, 26}, field(hci, QStringLiteral("HOSPITAL")), style(15, true, centred)),
        text({0, 40, width, 16}, field(hci, QStringLiteral("ADDRESS")), style(9, false, centred)),
        text({0, 56, width, 14}, QStringLiteral("PhilHealth Accreditation No. ") + field(hci, QStringLiteral("PHICACCREDITATIONNO")),
             style(8, false, centred)),
        box({0, 72, width, 0}, Qt::black),
        box({0, 75, width, 0}, Qt::black),
    };
    // Each db_HCI field name is paired here with the caption given for it.
    caption(strip, {{"HOSPITAL", "Hospital"}, {"ADDRESS", "Hospital Address"}, {"PHICACCREDITATIONNO", "PhilHealth Accreditation No."}});
    // An unset or empty setting yields no picture; otherwise the logo fills a 66-unit square at
    // the top left, above the rules.
    const QString logo = QSettings().value(QStringLiteral("letterhead/logo")).toString();
    if (!logo.isEmpty())
        strip << picture({4, 2, 66, 66}, logo);
    return strip;
}

} // namespace Letterhead
