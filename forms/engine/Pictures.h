#pragma once

#include <QByteArray>
#include <QString>

class QPainter;
class QRectF;

// The pictures templates draw under their pages: our own vector drawings (SVG, kept to what Qt
// SVG's Tiny 1.2 renders), by name. Qt SVG would turn the drawing's words into outlines; they are
// drawn as text instead, so that a PDF keeps them searchable and small. A name that was not added
// is read as a file or resource.
namespace Pictures {

void add(const QString &name, const QByteArray &svg);
// Draws a picture over `target`; false when there is no such picture or it is no valid drawing.
bool render(const QString &name, QPainter &painter, const QRectF &target);

} // namespace Pictures
