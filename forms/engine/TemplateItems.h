#pragma once

#include "ReportTemplate.h"

// Shorthands that keep a template's items to one line each.
namespace TemplateItems {

// [dataset."FIELD"]
inline QString field(const QString &dataset, const QString &name)
{
    return u'[' + dataset + QStringLiteral(".\"") + name + QStringLiteral("\"]");
}

inline TextStyle style(double points, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    TextStyle style;
    style.points = points;
    style.bold = bold;
    style.alignment = alignment;
    return style;
}

inline ReportItem text(const QRectF &rect, const QString &text, const TextStyle &style = {})
{
    ReportItem item;
    item.rect = rect;
    item.text = text;
    item.style = style;
    return item;
}

// A text box of a band that grows to its text; with `fill`, stretched to the band's height.
inline ReportItem growing(const QRectF &rect, const QString &text, const TextStyle &style = {}, bool fill = false)
{
    ReportItem item = TemplateItems::text(rect, text, style);
    item.canGrow = true;
    item.fillBand = fill;
    return item;
}

// A check mark in a box of `size` units at (x, y) where `expression` gives "P".
inline ReportItem check(double x, double y, const QString &expression, double size = 15)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Check;
    item.rect = QRectF(x, y, size, size);
    item.text = expression;
    return item;
}

inline ReportItem box(const QRectF &rect, const QColor &frame, const QColor &fill = {})
{
    ReportItem item;
    item.kind = ReportItem::Kind::Box;
    item.rect = rect;
    item.frame = frame;
    item.fill = fill;
    return item;
}

} // namespace TemplateItems
