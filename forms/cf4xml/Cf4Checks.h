#pragma once

#include "Cf4Problem.h"
#include "Cf4Source.h"

// What keeps an admission's record from making a file the insurer takes, beyond the values of
// the file (Cf4Rules): the record as a whole, in plain words for the physician and the claims staff.
namespace Cf4Checks {

enum class Purpose {
    Export,    // the file itself: only a posted summary goes
    Readiness, // the check of a draft while the patient is on the ward
};

// What leaves nothing to build: no admission or a cancelled one, no summary, or (for the export)
// a draft. Empty when the record can be built.
Cf4Problems blocking(const Cf4Source &source, Purpose purpose);

// What is wrong with a record that can be built: medicines the insurer's drug library does not
// know, a no-medicine category ticked beside medicines, findings that contradict each other.
Cf4Problems ofRecord(const Cf4Source &source);

} // namespace Cf4Checks
