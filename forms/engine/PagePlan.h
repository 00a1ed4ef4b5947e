#pragma once

#include "ReportTemplate.h"
#include "Units.h"

#include <QList>
#include <QPointF>

// A template laid out with its data: every sheet to print, each item resolved to a rectangle and
// what it shows. Painting reads only this.
struct PlannedItem {
    ReportItem::Kind kind = ReportItem::Kind::Text;
    QRectF rect; // on the sheet, in units from its top-left corner
    TextStyle style;
    QStringList lines;      // a text's lines as broken
    QList<QPointF> origins; // where each line's baseline starts
    bool checked = false;   // a check item shows its mark
    QString picture;        // a picture item's picture
    QColor frame;
    QColor fill;

    QString text() const { return lines.join(u'\n'); }
};

struct PlannedSheet {
    int page = 0; // the template page it comes from
    QSizeF paperMm;
    QMarginsF margins; // units
    QString background;
    QColor frame;
    QList<PlannedItem> items;

    QSizeF size() const { return Units::fromMm(paperMm); }
    QRectF printableArea() const { return QRectF(QPointF(), size()).marginsRemoved(margins); }
};

struct PagePlan {
    QString title;
    QList<PlannedSheet> sheets;
    // The fixed boxes whose text goes on on a continuation sheet ("CAPTION: continued on sheet n").
    QStringList continued;
};
