#pragma once

#include "ReportTemplate.h"

// What the hospital forms' templates share: their paper, bands and underlined fields.
namespace FormPages {

inline const QSizeF letter = {215.9, 279.4};
inline const QSizeF legal = {215.9, 355.6};
// The printable width of a letter page with margins of 10 mm.
double letterWidth();

Band band(double height, const QList<ReportItem> &items, Band::Role role = Band::Role::Title, const QString &dataset = {});
// The head of every sheet after a printout's first: the patient's name, the hospital case number
// and the sheet's number in `wording`, across `width`.
Band sheetHeader(double width, const QString &wording = QStringLiteral("Sheet [SHEET] of [SHEETS]"));
// "CAPTION" at (x, y) and the value of `expression` after it on a line reaching x + width; the
// caption also heads the value's rest on a continuation sheet.
QList<ReportItem> underlined(double x, double y, double width, const QString &caption, const QString &expression,
                             double captionWidth = 0);

} // namespace FormPages
