/*
 * Measures and breaks report text in template units, at 96 to the inch, so that lines break the
 * same way on every device. font and metricsOf build a style's font against a 1×1 image set to 96
 * dots an inch. metricsOf keeps one font and its metrics per family, size and weight in a static
 * cache, which advance and breakLines share. breakLines lays the text out with QTextLayout and
 * records each line's text, width and end offset; Lines::after uses those offsets to give the text
 * left over after a number of lines. insets works out the space kept between a box's edges and its
 * text.
 */
#include "TextFit.h"

#include "ReportFonts.h"
#include "Units.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>

namespace TextFit {
namespace {

// A device of 96 dots an inch: measuring on it gives the template's units.
const QPaintDevice &unitDevice()
{
    // The image is built once, on first use: 96 / 0.0254 ≈ 3779.5, which rounds to 3780 dots a
    // metre on both axes.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(Units::perInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFont styledFont(const TextStyle &style, double points)
{
    QFont font(ReportFonts::family(style.family));
    font.setPointSizeF(points);
    font.setBold(style.bold);
    // Outline widths, not those hinted for one screen: the same breaks on screen, paper and PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

} // namespace

QFont font(const TextStyle &style)
{
    // Binding the font to the unit device sizes its points at 96 dots an inch, so every
    // measurement comes out in units.
    return QFont(styledFont(style, style.points), &unitDevice());
}

QFont fontFor(const TextStyle &style, const QPaintDevice &device)
{
    // The device sizes points by its own resolution; the painter's scale already maps units to dots.
    return QFont(styledFont(style, style.points * Units::perInch / device.logicalDpiY()), &device);
}

namespace {

// A style's font and metrics, made once.
struct Metrics {
    QFont font;
    QFontMetricsF metrics;
};
const Metrics &metricsOf(const TextStyle &style)
{
    static QHash<QString, Metrics> cache;
    // The key leaves out alignment, lineGap and ruled because they do not change the font, so
    // styles that differ only in those share one entry.
    const QString key = QStringLiteral("%1|%2|%3").arg(style.family).arg(style.points).arg(style.bold);
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        const QFont measured = font(style);
        found = cache.insert(key, {measured, QFontMetricsF(measured, &unitDevice())});
    }
    return *found;
}

} // namespace

double advance(const QString &text, const TextStyle &style)
{
    return metricsOf(style).metrics.horizontalAdvance(text);
}

Lines breakLines(const QString &text, const TextStyle &style, double width)
{
    const Metrics &found = metricsOf(style);

    Lines lines;
    // Example: with a line spacing of 13 units and the style's gap of 2, baselines are 15 units
    // apart and three lines take 45 (Lines::height).
    lines.lineHeight = found.metrics.lineSpacing() + style.lineGap;
    lines.ascent = found.metrics.ascent();
    // Empty text gives no lines and an empty `text`, but lineHeight and ascent are still set for
    // the caller.
    if (text.isEmpty())
        return lines;
    QString laid = text;
    // "\r\n" is replaced first so that the pair becomes one separator, not two; QTextLayout breaks
    // the line at every LineSeparator.
    laid.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    laid.replace(u'\n', QChar::LineSeparator);
    laid.replace(u'\r', QChar::LineSeparator);

    QTextLayout layout(laid, found.font, &unitDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = laid.mid(line.textStart(), line.textLength());
        // Only the printed part loses its trailing blanks and separator; `ends` keeps the full
        // offset, so after() starts past them.
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        lines.texts << part;
        lines.widths << line.naturalTextWidth();
        lines.ends << line.textStart() + line.textLength();
    }
    layout.endLayout();
    lines.text = laid;
    return lines;
}

QString Lines::after(qsizetype count) const
{
    // A count of zero or less gives the whole text; a count above the number of lines gives
    // nothing. Example: "AB CD" broken as "AB " and "CD" has ends [3, 5], so after(1) gives "CD".
    if (count <= 0)
        return text;
    if (count > ends.size())
        return {};
    QString rest = text.mid(ends[count - 1]);
    // The line break or blanks that ended the last line shown do not begin the rest.
    qsizetype skip = 0;
    while (skip < rest.size() && (rest[skip] == QChar::LineSeparator || rest[skip].isSpace()))
        ++skip;
    return rest.mid(skip);
}

QMarginsF insets(const ReportItem &item, const QList<QRectF> &frames)
{
    // A framed box gets framedGap (≈3.78 units, 1 mm) on every side, whatever frames surround it.
    if (item.frame.isValid())
        return {framedGap, framedGap, framedGap, framedGap};
    QMarginsF kept(gap, gap, gap, gap);
    const QRectF &box = item.rect;
    for (const QRectF &frame : frames) {
        // A frame counts only when it holds the box, allowing the box to stick out by the 1-unit
        // gap.
        if (!frame.adjusted(-gap, -gap, gap, gap).contains(box))
            continue;
        // Example: a box whose left edge is 1 unit inside a frame gets 3.78 − 1 = 2.78, which
        // keeps the text 1 mm from the frame; a box 10 units inside keeps the plain gap of 1.
        kept.setLeft(std::max(kept.left(), framedGap - (box.left() - frame.left())));
        kept.setTop(std::max(kept.top(), framedGap - (box.top() - frame.top())));
        kept.setRight(std::max(kept.right(), framedGap - (frame.right() - box.right())));
        kept.setBottom(std::max(kept.bottom(), framedGap - (frame.bottom() - box.bottom())));
    }
    return kept;
}

} // namespace TextFit
