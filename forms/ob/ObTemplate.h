#pragma once

#include "ReportTemplate.h"

// The OB history and physical examination frp_OB: one letter page over our drawing of the
// hospital's form, printed as the record stands.
namespace ObTemplate {

ReportTemplate make();

} // namespace ObTemplate
