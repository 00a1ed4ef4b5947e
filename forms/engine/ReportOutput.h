#pragma once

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

// A PDF file: text stays text, lines stay vectors.
void writePdf(const PagePlan &plan, const QString &fileName);

// On a printer set up by the user; on paper (not into a file) shifted by the workstation's
// printer offset.
void print(const PagePlan &plan, QPrinter &printer);
// The shift `print` applies on this printer (units).
QPointF paperOffset(const QPrinter &printer);

} // namespace ReportOutput
