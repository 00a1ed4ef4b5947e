#pragma once

#include "ReportTemplate.h"

class AbstractDataset;

// The discharge summary frp_DS: page 1 over our drawing of the hospital's form; page 2, shown
// only for a long course in the ward, the whole course on ruled lines under the letterhead.
namespace DsTemplate {

// Page 1's course-in-the-ward box: its lines as printed there.
constexpr double courseWidth = 711;
constexpr int courseLines = 4;
extern const QString picture;

ReportTemplate make();

// The page handling of the Print button: the course in the ward on page 1 with "Page 1 of 1"
// when it takes at most four lines there; otherwise "(see page 2)", "Page 1 of 2" and page 2.
void prepare(ReportTemplate &ds, const AbstractDataset &disSum);

} // namespace DsTemplate
