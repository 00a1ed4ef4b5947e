/*
 * Each function paints a new 16×16 transparent pixmap with QPainter on every call and wraps it in
 * a QIcon; nothing is cached.
 */
#include "Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace Icons {

QIcon answer(bool yes)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // One 2.5-pixel pen draws either mark: green for the tick, red for the cross.
    painter.setPen(QPen(yes ? QColor(0, 128, 0) : QColor(192, 0, 0), 2.5));
    if (yes) {
        painter.drawPolyline(QPolygonF({{3, 8.5}, {6.5, 12}, {13, 4}}));
    } else {
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return QIcon(pixmap);
}

QIcon add()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Integer coordinates with no antialiasing; the two 3-pixel strokes cross at (8, 8).
    painter.setPen(QPen(QColor(0, 102, 204), 3));
    painter.drawLine(8, 3, 8, 13);
    painter.drawLine(3, 8, 13, 8);
    return QIcon(pixmap);
}

QIcon eye(bool open)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.4));
    QPainterPath lids;
    lids.moveTo(1.5, 8);
    // Two quadratic curves between the corners (1.5, 8) and (14.5, 8) bulge up and down to form
    // the lids. The brush set next fills only the pupil of radius 2.2.
    lids.quadTo(8, 1.5, 14.5, 8);
    lids.quadTo(8, 14.5, 1.5, 8);
    painter.drawPath(lids);
    painter.setBrush(QColor(40, 40, 40));
    painter.drawEllipse(QPointF(8, 8), 2.2, 2.2);
    if (!open) {
        painter.setPen(QPen(QColor(200, 0, 0), 1.8));
        // The closed eye adds a red slash from lower left to upper right, drawn over the eye.
        painter.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
    }
    return QIcon(pixmap);
}

QIcon posted(bool yes)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc is filled with no outline; the white pen then draws the tick or the dash on top of
    // it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(yes ? QColor(0, 128, 0) : QColor(160, 160, 160));
    painter.drawEllipse(1, 1, 14, 14);
    painter.setPen(QPen(Qt::white, 2));
    if (yes)
        painter.drawPolyline(QPolygonF({{4.5, 8.5}, {7, 11}, {11.5, 5}}));
    else
        painter.drawLine(QPointF(5, 8), QPointF(11, 8));
    return QIcon(pixmap);
}

QIcon filter()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 20, 20), 1));
    painter.setBrush(QColor(20, 20, 20));
    // The top edge spans x 1.5 to 14.5 and narrows to a stem between x 6.5 and 9.5, with a slanted
    // bottom from y 14 to 12.5.
    painter.drawPolygon(QPolygonF({{1.5, 2.5}, {14.5, 2.5}, {9.5, 8.5}, {9.5, 14}, {6.5, 12.5}, {6.5, 8.5}}));
    return QIcon(pixmap);
}

} // namespace Icons
