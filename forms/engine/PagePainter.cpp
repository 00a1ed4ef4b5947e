/*
 * Paints one laid-out sheet with a QPainter: a white page, the sheet's background picture, a frame
 * around the printable area when the sheet has one, then each planned item in order. Items come
 * fully placed, with their lines and baseline origins fixed by the layouter, so painting makes no
 * layout decisions. Each item is painted between save and restore, so its pen, brush and font do
 * not reach the next item.
 */
#include "PagePainter.h"

#include "PagePlan.h"
#include "Pictures.h"
#include "TextFit.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Used for item frames, the sheet frame and ruled lines alike.
constexpr double framePen = 0.75;
constexpr double checkPen = 1.6;

// A tick drawn inside the item's box.
void paintCheck(QPainter &painter, const QRectF &box)
{
    // Keeps the tick 18% in from each edge: a 10 by 10 box gives a 6.4 by 6.4 area starting 1.8
    // in.
    const QRectF inner = box.adjusted(box.width() * 0.18, box.height() * 0.18, -box.width() * 0.18, -box.height() * 0.18);
    QPainterPath tick;
    // Runs from the left at 55% of the height, down to the bottom at 38% of the width, then up to
    // the top right corner.
    tick.moveTo(inner.left(), inner.top() + inner.height() * 0.55);
    tick.lineTo(inner.left() + inner.width() * 0.38, inner.bottom());
    tick.lineTo(inner.right(), inner.top());
    QPen pen(Qt::black, checkPen);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

void paintItem(QPainter &painter, const PlannedItem &item)
{
    painter.save();
    // The fill goes first so the content is drawn over it.
    if (item.fill.isValid())
        painter.fillRect(item.rect, item.fill);
    switch (item.kind) {
    case ReportItem::Kind::Text:
        if (!item.lines.isEmpty()) {
            painter.setFont(TextFit::fontFor(item.style, *painter.device()));
            painter.setPen(Qt::black);
            // Each origin is the baseline point of its line, one origin for each line.
            for (qsizetype i = 0; i < item.lines.size(); ++i)
                painter.drawText(item.origins[i], item.lines[i]);
            if (item.style.ruled) {
                painter.setPen(QPen(Qt::black, framePen));
                // A lineGap of 4 puts each rule 3 units below its line's baseline, across the
                // item's whole width.
                const double below = item.style.lineGap / 2 + 1;
                for (const QPointF &origin : item.origins)
                    painter.drawLine(QPointF(item.rect.left(), origin.y() + below), QPointF(item.rect.right(), origin.y() + below));
            }
        }
        break;
    case ReportItem::Kind::Check:
        if (item.checked)
            paintCheck(painter, item.rect);
        break;
    case ReportItem::Kind::Box:
        break;
    case ReportItem::Kind::Picture:
        Pictures::renderFitted(item.picture, painter, item.rect);
        break;
    }
    // The frame is drawn last, over the fill and the content.
    if (item.frame.isValid()) {
        painter.setPen(QPen(item.frame, framePen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(item.rect);
    }
    painter.restore();
}

} // namespace

void paintPage(const PlannedSheet &sheet, QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF page(QPointF(), sheet.size());
    painter.fillRect(page, Qt::white);
    // The background is drawn before the items, so they stand over the form's picture.
    Pictures::render(sheet.background, painter, page);
    if (sheet.frame.isValid()) {
        painter.setPen(QPen(sheet.frame, framePen));
        painter.setBrush(Qt::NoBrush);
        // 1 mm outside the printable area: texts at its edges keep clear of it.
        const double gap = TextFit::framedGap;
        painter.drawRect(sheet.printableArea().adjusted(-gap, -gap, gap, gap));
    }
    for (const PlannedItem &item : sheet.items)
        paintItem(painter, item);
    painter.restore();
}
