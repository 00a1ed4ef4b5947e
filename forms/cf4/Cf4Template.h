#pragma once

#include "ReportTemplate.h"

// The CF4 printout frp_CF4: page 1 over our drawing of the first page of claim form 4, page 2 the
// banded rest of the form (physical examination continued, course in the ward, drugs and
// medicines, outcome, certification) on as many sheets as the orders and drugs need; pages 3 and
// 4 the same for a long diagnosis, with taller diagnosis boxes.
namespace Cf4Template {

enum Page { Normal = 0, NormalContinued, LongDiagnosis, LongDiagnosisContinued };

// The pictures of page 1 and of its long-diagnosis twin, registered on first use.
extern const QString picture, longPicture;

ReportTemplate make();

} // namespace Cf4Template
