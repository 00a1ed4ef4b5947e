#include "Letterhead.h"

#include "TemplateItems.h"

#include <QSettings>

using namespace TemplateItems;

namespace Letterhead {

QList<ReportItem> items(double width, double top)
{
    const QString hci = QStringLiteral("db_HCI");
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    QList<ReportItem> strip = {
        text({0, top + 4, width, 24}, field(hci, QStringLiteral("HOSPITAL")), style(15, true, centred)),
        text({0, top + 30, width, 16}, field(hci, QStringLiteral("ADDRESS")), style(9, false, centred)),
        text({0, top + 47, width, 16}, QStringLiteral("PhilHealth Accreditation No. ") + field(hci, QStringLiteral("PHICACCREDITATIONNO")),
             style(9, false, centred)),
        box({0, top + height - 8, width, 0}, Qt::black),
        box({0, top + height - 5, width, 0}, Qt::black),
    };
    const QString logo = QSettings().value(QStringLiteral("letterhead/logo")).toString();
    if (!logo.isEmpty())
        strip << picture({4, top + 4, 76, 76}, logo);
    return strip;
}

} // namespace Letterhead
