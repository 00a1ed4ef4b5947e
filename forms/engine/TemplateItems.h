#pragma once

#include "ReportTemplate.h"

#include <initializer_list>
#include <utility>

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

// The picture `name` (a drawing of Pictures, or an image file), fitted into `rect` keeping its
// proportions.
inline ReportItem picture(const QRectF &rect, const QString &name)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Picture;
    item.rect = rect;
    item.text = name;
    return item;
}

// The item of `items` named `name`; null when there is none.
inline ReportItem *named(QList<ReportItem> &items, QStringView name)
{
    for (ReportItem &item : items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

// Gives the boxes of `items` that print a field named in `captions` that field's caption (the
// heading of their text's rest on a continuation sheet).
inline void caption(QList<ReportItem> &items, std::initializer_list<std::pair<const char *, const char *>> captions)
{
    for (ReportItem &item : items) {
        for (const auto &[column, caption] : captions) {
            if (item.text.endsWith(QStringLiteral(".\"") + QLatin1StringView(column) + QStringLiteral("\"]")))
                item.caption = QString::fromLatin1(caption);
        }
    }
}

// A line across from (x, y), `width` long.
inline ReportItem rule(double x, double y, double width)
{
    return box({x, y, width, 0}, Qt::black);
}

} // namespace TemplateItems
