#pragma once

#include "Cf4Element.h"
#include "Cf4Source.h"

#include <QDate>

// What the file carries beside the clinical summary: the claim it goes with and who sends it.
struct Cf4Claim {
    QString certificationId; // the software's certification id with the insurer
    QString claimId;         // the claim number (pEClaimId); may be empty
    QString transmittalId;   // the transmittal number; may be empty
    QString exportedBy;      // the name of the user who makes the file
    QDate today = QDate::currentDate(); // the day the file is made
};

// Builds the CF4 XML document of one admission from what the database holds. The source has an
// admission and a summary (a draft is built as it stands, for the check before posting).
namespace Cf4Builder {

Cf4Element build(const Cf4Source &source, const Cf4Claim &claim);

// The one MEDICINE line of a patient who needed no medicine.
inline constexpr auto noMedicineCode = "NOMED0000000000000000000000000";
inline constexpr auto noMedicineDescription = "DRUGS AND MEDICINES NOT NEEDED DURING THIS PARTICULAR EPISODE OF CARE";

// The no-medicine categories of the drugs tab, in the order the user sees them.
struct Category {
    const char *column;
    const char *caption;
};
inline constexpr Category noMedicineCategories[] = {{"OPD", "OPD/Hemodialysis"}, {"NB", "Newborn Package"}, {"WB", "Well-baby"}};

} // namespace Cf4Builder
