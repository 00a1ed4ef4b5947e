#pragma once

#include "ReportTemplate.h"

// The patient's clinical record frp_PCR: page 1 a form drawn by the template under the letterhead
// (particulars, histories, review of systems, chief complaint, history, vital signs); page 2 the
// physical examination by system with the marks of the clinical summary, then the assessments,
// the diagnosis and the physicians, banded.
namespace PcrTemplate {

ReportTemplate make();

} // namespace PcrTemplate
