#pragma once

#include "ReportTemplate.h"

// The CF3 printout frp_CF3: two US legal pages over our drawings of the two pages of claim form
// 3 (revised November 2013). Page 1 takes its clinical findings from the OB history and the
// discharge summary; page 2 the maternity care from the CF3 record, its dates and marks one
// box each from tb_CF3.
namespace Cf3Template {

ReportTemplate make();

} // namespace Cf3Template
