#pragma once

#include <QList>
#include <QPointF>
#include <QString>

struct PagePlan;
class QPagedPaintDevice;
class QPrinter;

// The planned sheets onto paper or into a PDF file, one page each at the sheet's own paper size,
// from the paper's corner (the engine applies the template's margins itself).
namespace ReportOutput {

// Paints every sheet on `device`, shifted by `offset` (units). Throws std::runtime_error when the
// device cannot be painted on (a file that cannot be written, a printer that refuses the job).
void paintSheets(const PagePlan &plan, QPagedPaintDevice &device, const QPointF &offset = {});

// A PDF/A-1b file: text stays text, lines stay vectors.
void writePdf(const PagePlan &plan, const QString &fileName);

// On a printer set up by the user in the print dialog: the sheets of the range chosen there, as
// many copies as asked; on paper (not into a file) shifted by the workstation's printer offset.
// `current` is the sheet shown (from 0), for a job of the current page.
void print(const PagePlan &plan, QPrinter &printer, int current = 0);
// The sheets (from 0) such a job prints, in order: the chosen range (every sheet when none is
// chosen), repeated for the copies the printer does not make itself, collated or each sheet's
// copies together.
QList<int> sheetsToPrint(const QPrinter &printer, int sheetCount, int current = 0);
// The shift `print` applies on this printer (units).
QPointF paperOffset(const QPrinter &printer);

} // namespace ReportOutput
