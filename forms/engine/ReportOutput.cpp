/*
 * Sends a page plan to a printer or to a PDF writer. paintSheets and print both go through
 * paintInOrder, which sets each sheet's exact paper size, scales the painter from template units
 * to the device's resolution and hands each sheet to paintPage. Before that, print works out which
 * sheets and copies to paint from the print dialog's choices, and which workstation offset to
 * apply.
 */
#include "ReportOutput.h"

#include "PagePainter.h"
#include "PagePlan.h"
#include "PrinterOffset.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace ReportOutput {
namespace {

QPageLayout layoutOf(const PlannedSheet &sheet)
{
    // The exact millimetre size, portrait, with no margins, so painting starts at the paper's
    // corner.
    const QPageSize size(sheet.paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

// Paints the sheets numbered in `order` (a sheet may come more than once) on `device`.
void paintInOrder(const PagePlan &plan, const QList<int> &order, QPagedPaintDevice &device, const QPointF &offset)
{
    if (order.isEmpty())
        return;
    // The first sheet's layout is set before begin, because the painter starts on the first page.
    device.setPageLayout(layoutOf(plan.sheets[order.first()]));
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("The printout could not be started.");
    for (qsizetype i = 0; i < order.size(); ++i) {
        const PlannedSheet &sheet = plan.sheets[order[i]];
        if (i > 0) {
            // A printer takes one paper size for the whole job; a PDF file one for each page.
            if (sheet.paperMm != plan.sheets[order[i - 1]].paperMm)
                device.setPageLayout(layoutOf(sheet));
            device.newPage();
        }
        painter.save();
        // Template units are scaled to device pixels, and the offset is applied after the scale,
        // so it is given in units too.
        painter.scale(device.logicalDpiX() / Units::perInch, device.logicalDpiY() / Units::perInch);
        painter.translate(offset);
        paintPage(sheet, painter);
        // Restoring undoes the scale and the offset, so each sheet starts from the same transform.
        painter.restore();
    }
    if (!painter.end())
        throw std::runtime_error("The printout could not be finished.");
}

} // namespace

void paintSheets(const PagePlan &plan, QPagedPaintDevice &device, const QPointF &offset)
{
    // Sheet numbers 0 to count minus 1, in order.
    QList<int> all(plan.sheets.size());
    std::iota(all.begin(), all.end(), 0);
    paintInOrder(plan, all, device, offset);
}

QList<int> sheetsToPrint(const QPrinter &printer, int sheetCount, int current)
{
    if (sheetCount == 0)
        return {};
    int first = 0, last = sheetCount - 1;
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        // Dialog pages count from 1, and a fromPage of 0 means no range. Over 5 sheets, 2 to 0
        // prints sheets 1 to 4 and 2 to 3 prints sheets 1 and 2. A range that starts past the last
        // sheet gives no sheets, and paintInOrder then paints nothing.
        if (printer.fromPage() > 0) {
            first = printer.fromPage() - 1;
            last = std::min(last, (printer.toPage() > 0 ? printer.toPage() : sheetCount) - 1);
        }
        break;
    case QPrinter::CurrentPage:
        // A current sheet out of range is clamped to the first or last sheet.
        first = last = std::clamp(current, 0, sheetCount - 1);
        break;
    case QPrinter::AllPages:
    case QPrinter::Selection: // a printout has no selection: all of it
        break;
    }
    // Copies a printer makes itself are asked of it with the job; the others are painted.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QList<int> order;
    // Two copies of sheets 0 and 1 give 0, 1, 0, 1 when collated and 0, 0, 1, 1 otherwise.
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy) {
            for (int sheet = first; sheet <= last; ++sheet)
                order << sheet;
        }
    } else {
        for (int sheet = first; sheet <= last; ++sheet)
            order << QList<int>(copies, sheet);
    }
    return order;
}

void writePdf(const PagePlan &plan, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setTitle(plan.title);
    writer.setCreator(QStringLiteral("ZUD CF4"));
    // 1200 dots per inch.
    writer.setResolution(1200);
    // The insurer takes attachments as PDF/A.
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    try {
        paintSheets(plan, writer);
    } catch (const std::runtime_error &) {
        throw std::runtime_error(QStringLiteral("Cannot write %1.").arg(fileName).toStdString());
    }
}

QPointF paperOffset(const QPrinter &printer)
{
    // Only native printing is shifted; a printer set to write a PDF file gets no offset.
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return {};
    const QPointF mm = PrinterOffset::load();
    return {Units::fromMm(mm.x()), Units::fromMm(mm.y())};
}

void print(const PagePlan &plan, QPrinter &printer, int current)
{
    // Full page puts coordinates at the paper's corner rather than at the printable area.
    printer.setFullPage(true);
    paintInOrder(plan, sheetsToPrint(printer, int(plan.sheets.size()), current), printer, paperOffset(printer));
}

} // namespace ReportOutput
