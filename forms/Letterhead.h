#pragma once

#include "ReportTemplate.h"

// The hospital's letterhead strip, built from its own record (db_HCI): name, address and
// accreditation number, centred over a rule, with the logo file of the "letterhead/logo" setting
// at the left when there is one.
namespace Letterhead {

// The strip's items across `width` units from `top`; it is `height` units tall.
constexpr double height = 92;
QList<ReportItem> items(double width, double top = 0);

} // namespace Letterhead
