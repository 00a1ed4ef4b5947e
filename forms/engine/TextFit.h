#pragma once

#include "ReportTemplate.h"

#include <QFont>
#include <QMarginsF>
#include <QList>
#include <QStringList>

class QPaintDevice;

// Fonts and line breaking in the template's units, alike on every device: text is measured as
// it prints at 96 units an inch, and painted with a font sized for the painter's device, whose
// painter is scaled to units.
namespace TextFit {

// Space between a text box's edges and its text (units), on every side: 1 unit, and 1 mm inside a
// framed box so that its text stays clear of the frame.
constexpr double gap = 1;
constexpr double framedGap = 96 / 25.4;
// The space on each side of `item`'s text: the gap, or the framed gap; and where a side of the box
// lies within 1 mm of one of `frames` that holds the box (the frames of the page's picture, in the
// box's coordinates), enough to keep the text 1 mm from that frame as well.
QMarginsF insets(const ReportItem &item, const QList<QRectF> &frames = {});

// A style's font as measured (at 96 units an inch).
QFont font(const TextStyle &style);
// The same font for painting on `device`, whose painter maps units onto the device's dots.
QFont fontFor(const TextStyle &style, const QPaintDevice &device);

// The width of `text` on one line.
double advance(const QString &text, const TextStyle &style);

struct Lines {
    QStringList texts;
    QList<double> widths;
    QString text;      // the text broken, its line ends made line separators
    QList<int> ends;   // where each line ends in `text`
    // What follows the first `count` lines.
    QString after(qsizetype count) const;
    double lineHeight = 0; // from one baseline to the next, the style's line gap included
    double ascent = 0;
    double height() const { return texts.size() * lineHeight; }
};
// `text` broken into lines no wider than `width`, at word boundaries where it can (a word too long
// for the line is broken anywhere); line feeds and carriage returns start new lines.
Lines breakLines(const QString &text, const TextStyle &style, double width);

// The smallest size a fixed box's text shrinks to (points): still legible on paper.
constexpr double floorPoints = 6;
constexpr double shrinkStep = 0.5;


} // namespace TextFit
