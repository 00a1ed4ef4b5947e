#pragma once

#include "ReportTemplate.h"

// The referral form frp_RefForm: one page over our drawing of the hospital's referral form, the
// patient section covered by a blank panel and printed anew over it.
namespace RefFormTemplate {

const QString picture = QStringLiteral(":/pictures/referral_form.svg");

ReportTemplate make();

} // namespace RefFormTemplate
