#pragma once

#include "AbstractDataset.h"

#include <QStringList>

// Comparing a record as it was read here with the row another workstation stored meanwhile, and
// picking out what the user typed, for the question a write refused as stale asks.
namespace StoredRows {

// Whether the stored row (`stored`'s current row) holds other content than `record`'s current
// row held when it was read: a null and an empty text count alike, date-times within the server
// clock's grain; calculated fields and the `skipped` columns (stamps) are not looked at.
bool contentDiffers(const AbstractDataset &record, const AbstractDataset &stored, const QStringList &skipped);

// Whether `record`'s current row, a new one, holds content (a value neither null nor blank) that
// the stored row (`stored`'s current row) does not: whether writing it over that row would put in
// anything of its own. Calculated fields and the `skipped` columns are not looked at.
bool addsContent(const AbstractDataset &record, const AbstractDataset &stored, const QStringList &skipped);

// The texts of `record`'s current row typed and not yet written (text columns wider than a flag
// whose value differs from the one read, not blank), the `skipped` columns aside.
QStringList textsTyped(const AbstractDataset &record, const QStringList &skipped);

} // namespace StoredRows
