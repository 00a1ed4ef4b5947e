#pragma once

#include "ReportTemplate.h"

// The hospital's letterhead strip at the head of a plain page: its name, address and accreditation
// number from the hospital's own record (report dataset db_HCI), over a double rule, with the logo
// file of the "letterhead/logo" setting at the left when there is one.
namespace Letterhead {

constexpr double height = 78; // units

// The strip's items, `width` units wide, from the top of their band.
QList<ReportItem> items(double width);

} // namespace Letterhead
