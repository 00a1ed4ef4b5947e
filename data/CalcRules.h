#pragma once

#include "Field.h"

// Pieces of calculated-field rules that several datasets share.
namespace CalcRules {

// An address from NOSTREET, BARANGAY, CITY and PROVINCE: each part that is not blank, in capitals
// and untrimmed, the first three followed by ", " (so a blank province leaves a trailing ", ").
QString upperAddress(CalcRow &row);

// TRANSYES is ticked ("P") for a referred patient (TRANSREASON not blank), TRANSNO otherwise.
void referralTicks(CalcRow &row);

// The boxes of a date-time on a printed form, for the fields named `prefix` + M1, M2 (month),
// D1, D2 (day), Y1 … Y4 (year), H1, H2 (hour on the 12-hour clock), MIN1, MIN2 (minutes), each a
// number; AM or PM ticked, and the time text ("02:15 PM") in TIME or TIMEPM.
void dateTimeBoxes(CalcRow &row, const QString &prefix, const QDateTime &value);

} // namespace CalcRules
