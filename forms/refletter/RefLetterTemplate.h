#pragma once

#include "ReportTemplate.h"

// The referral letter frp_RefLetter: a plain page headed by the hospital's letterhead; the letter's
// texts under their headings grow with their length and go on to a further sheet when needed.
namespace RefLetterTemplate {

ReportTemplate make();

} // namespace RefLetterTemplate
