#include "ReportOutput.h"

#include "PagePainter.h"
#include "PagePlan.h"
#include "PrinterOffset.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <stdexcept>

namespace ReportOutput {
namespace {

QPageLayout layoutOf(const PlannedSheet &sheet)
{
    const QPageSize size(sheet.paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

} // namespace

void paintSheets(const PagePlan &plan, QPagedPaintDevice &device, const QPointF &offset)
{
    if (plan.sheets.isEmpty())
        return;
    device.setPageLayout(layoutOf(plan.sheets.first()));
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("The printout could not be started.");
    for (qsizetype i = 0; i < plan.sheets.size(); ++i) {
        if (i > 0) {
            // A printer takes one paper size for the whole job; a PDF file one for each page.
            if (plan.sheets[i].paperMm != plan.sheets[i - 1].paperMm)
                device.setPageLayout(layoutOf(plan.sheets[i]));
            device.newPage();
        }
        painter.save();
        painter.scale(device.logicalDpiX() / Units::perInch, device.logicalDpiY() / Units::perInch);
        painter.translate(offset);
        paintPage(plan.sheets[i], painter);
        painter.restore();
    }
    if (!painter.end())
        throw std::runtime_error("The printout could not be finished.");
}

void writePdf(const PagePlan &plan, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setTitle(plan.title);
    writer.setCreator(QStringLiteral("ZUD CF4"));
    writer.setResolution(1200);
    try {
        paintSheets(plan, writer);
    } catch (const std::runtime_error &) {
        throw std::runtime_error(QStringLiteral("Cannot write %1.").arg(fileName).toStdString());
    }
}

QPointF paperOffset(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return {};
    const QPointF mm = PrinterOffset::load();
    return {Units::fromMm(mm.x()), Units::fromMm(mm.y())};
}

void print(const PagePlan &plan, QPrinter &printer)
{
    printer.setFullPage(true);
    paintSheets(plan, printer, paperOffset(printer));
}

} // namespace ReportOutput
