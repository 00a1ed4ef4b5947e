#pragma once

#include "ReportTemplate.h"

// The medical abstract frp_MedAbs: one banded letter page under the letterhead, the patient's
// particulars, then the seven numbered sections (tb_MedAbs) each stretching to its text.
namespace MedAbsTemplate {

ReportTemplate make();

} // namespace MedAbsTemplate
