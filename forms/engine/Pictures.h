#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// The pictures templates draw under their pages: our own vector drawings (SVG, kept to what Qt
// SVG's Tiny 1.2 renders), by name. Qt SVG would turn the drawing's words into outlines; they are
// drawn as text instead, so that a PDF keeps them searchable and small. A name that was not added
// is read as a file or resource.
namespace Pictures {

void add(const QString &name, const QByteArray &svg);
// Draws a picture over `target`; false when there is no such picture or it is no valid drawing.
bool render(const QString &name, QPainter &painter, const QRectF &target);
// The rectangles a picture draws over `target`, larger than its one-character squares and check
// boxes: the frames its form's boxes print in. None for an image file or no picture.
QList<QRectF> frames(const QString &name, const QRectF &target);
// Draws a picture, or an image file (PNG, JPEG), as large as fits in `box` keeping its
// proportions, centred; false when there is none to draw.
bool renderFitted(const QString &name, QPainter &painter, const QRectF &box);

} // namespace Pictures
