#pragma once

#include "Field.h"

// Pieces of calculated-field rules that several datasets share.
namespace CalcRules {

// An address from NOSTREET, BARANGAY, CITY and PROVINCE: each part that is not blank, in capitals
// and untrimmed, the first three followed by ", " (so a blank province leaves a trailing ", ").
QString upperAddress(CalcRow &row);

} // namespace CalcRules
