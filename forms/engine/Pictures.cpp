/*
 * Keeps form drawings, each parsed once per name, and paints them with their words taken out of
 * the SVG and drawn as real text over the shapes. A Picture is built from SVG bytes in three
 * steps: collectFrames records the stroked rectangles, takeWords removes every text element into a
 * list, and only the remaining document is loaded into the SVG renderer. Both walks carry the
 * translate offset and font attributes down through groups by way of inherit. The public functions
 * look a name up in a cache shared by all callers, reading a file or resource on first use, and
 * map drawing coordinates onto the caller's target rectangle.
 */
#include "Pictures.h"

#include "TextFit.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <memory>

namespace Pictures {
namespace {

// A word of a drawing: where its baseline starts (in the drawing's coordinates) and how it looks.
struct Word {
    QPointF at;
    QString text;
    TextStyle style;
    QColor colour;
    enum class Anchor { Start, Middle, End } anchor = Anchor::Start;
};

// What a text inherits from the groups around it.
struct Inherited {
    QPointF offset;
    QString family = QStringLiteral("Tahoma");
    double size = 12;
    bool bold = false;
    QColor colour = Qt::black;
    Word::Anchor anchor = Word::Anchor::Start;
    bool stroked = true;
};

// Returns a copy of `from` with the element's own attributes applied, so a group's settings reach
// its children but never its siblings.
Inherited inherit(Inherited from, const QDomElement &element)
{
    const QString transform = element.attribute(QStringLiteral("transform"));
    if (transform.startsWith(u"translate(")) {
        // Only a transform starting with translate( is read. The prefix and the closing
        // parenthesis are cut off and the rest is split on spaces or commas, so "translate(10, 5)"
        // adds (10, 5) to the offset; a missing second number reads as 0.
        const QStringList parts = transform.mid(10).chopped(1).split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
        from.offset += QPointF(parts.value(0).toDouble(), parts.value(1).toDouble());
    }
    if (element.hasAttribute(QStringLiteral("font-family")))
        from.family = element.attribute(QStringLiteral("font-family"));
    if (element.hasAttribute(QStringLiteral("font-size")))
        from.size = element.attribute(QStringLiteral("font-size")).toDouble();
    // Bold only when written exactly as "bold"; any other value, numeric weights included, makes
    // the text regular.
    if (element.hasAttribute(QStringLiteral("font-weight")))
        from.bold = element.attribute(QStringLiteral("font-weight")) == u"bold";
    if (element.hasAttribute(QStringLiteral("fill")))
        from.colour = QColor(element.attribute(QStringLiteral("fill")));
    // Any stroke value but "none" counts as stroked; an element without the attribute keeps its
    // group's setting, which starts as true.
    if (element.hasAttribute(QStringLiteral("stroke")))
        from.stroked = element.attribute(QStringLiteral("stroke")) != u"none";
    if (element.hasAttribute(QStringLiteral("text-anchor"))) {
        const QString anchor = element.attribute(QStringLiteral("text-anchor"));
        from.anchor = anchor == u"middle" ? Word::Anchor::Middle : anchor == u"end" ? Word::Anchor::End : Word::Anchor::Start;
    }
    return from;
}

// The frames drawn by `element` and the groups in it: its stroked rectangles larger than a
// character's square.
void collectFrames(const QDomElement &element, const Inherited &outer, QList<QRectF> &frames)
{
    // A rectangle must be strictly wider and taller than this, so a 20 by 20 character square or a
    // smaller check box is skipped, while a 200 by 30 box is kept.
    constexpr double squareSide = 20;
    const Inherited here = inherit(outer, element);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() != u"rect") {
            // Anything that is not a rect, groups included, is searched for nested rectangles with
            // this element's settings.
            collectFrames(child, here, frames);
            continue;
        }
        const QRectF rect(child.attribute(QStringLiteral("x")).toDouble(), child.attribute(QStringLiteral("y")).toDouble(),
                          child.attribute(QStringLiteral("width")).toDouble(), child.attribute(QStringLiteral("height")).toDouble());
        // The rect's own attributes count too: its translate moves it and stroke="none" drops it.
        const Inherited look = inherit(here, child);
        if (rect.width() > squareSide && rect.height() > squareSide && look.stroked)
            frames << rect.translated(look.offset);
    }
}

// Takes the words out of `element` (and the groups in it) into `words`.
void takeWords(QDomElement element, const Inherited &outer, QList<Word> &words)
{
    const Inherited here = inherit(outer, element);
    for (QDomElement child = element.firstChildElement(); !child.isNull();) {
        // The next sibling is taken first, because once a child is removed it has no siblings left
        // to walk to.
        QDomElement following = child.nextSiblingElement();
        if (child.tagName() == u"text") {
            const Inherited look = inherit(here, child);
            Word word;
            word.at = look.offset + QPointF(child.attribute(QStringLiteral("x")).toDouble(), child.attribute(QStringLiteral("y")).toDouble());
            word.text = child.text();
            // The drawing's units are those of the template: its sizes are 96 to the inch.
            word.style.family = look.family;
            // A size in drawing units becomes points at 72 per 96, so a font-size of 16 becomes 12
            // points.
            word.style.points = look.size * 72 / 96;
            word.style.bold = look.bold;
            word.colour = look.colour;
            word.anchor = look.anchor;
            words << word;
            // Removing the text element keeps the renderer from drawing it as outlines; render
            // draws the word instead.
            element.removeChild(child);
        } else {
            takeWords(child, here, words);
        }
        child = following;
    }
}

class Picture {
public:
    explicit Picture(const QByteArray &svg)
    {
        QDomDocument document;
        // Bytes that do not parse leave the renderer unloaded, so isValid is false and every
        // public function treats the name as no drawing.
        if (!document.setContent(svg))
            return;
        QDomElement root = document.documentElement();
        // Frames are collected before the words are taken out, and both walks start from default
        // inherited settings.
        collectFrames(root, {}, m_frames);
        takeWords(root, {}, m_words);
        // The document, now without its text elements, is serialized again and loaded.
        m_shapes.load(document.toByteArray());
    }

    bool isValid() const { return m_shapes.isValid(); }
    QSizeF size() const { return m_shapes.viewBoxF().size(); }

    // Maps each frame from view box coordinates onto `target`, with a separate scale on each axis.
    // With an 800 by 1100 view box at the origin and a 400 by 550 target, both scales are 0.5, so
    // a frame at (100, 200) sized 300 by 40 lands at (50, 100) sized 150 by 20, offset by the
    // target's corner.
    QList<QRectF> frames(const QRectF &target) const
    {
        const QRectF box = m_shapes.viewBoxF();
        const double sx = target.width() / box.width(), sy = target.height() / box.height();
        QList<QRectF> placed;
        for (const QRectF &frame : m_frames) {
            const QPointF at = frame.topLeft() - box.topLeft();
            placed << QRectF(target.left() + at.x() * sx, target.top() + at.y() * sy, frame.width() * sx, frame.height() * sy);
        }
        return placed;
    }

    void render(QPainter &painter, const QRectF &target)
    {
        // The shapes are painted first, so the words land on top of them.
        m_shapes.render(&painter, target);
        const QRectF box = m_shapes.viewBoxF();
        painter.save();
        // These three steps give the same view-box-to-target mapping that frames uses, so each
        // word's stored position is drawn as it is. Save and restore keep the caller's transform.
        painter.translate(target.topLeft());
        painter.scale(target.width() / box.width(), target.height() / box.height());
        painter.translate(-box.topLeft());
        for (const Word &word : std::as_const(m_words)) {
            // The font is chosen for each word and for the painter's device.
            painter.setFont(TextFit::fontFor(word.style, *painter.device()));
            painter.setPen(word.colour);
            QPointF at = word.at;
            // Middle and end anchors move the start left by half or all of the advance width that
            // TextFit measures: a 40-unit word anchored in the middle at x 100 starts at 80.
            if (word.anchor != Word::Anchor::Start) {
                const double width = TextFit::advance(word.text, word.style);
                at.rx() -= word.anchor == Word::Anchor::Middle ? width / 2 : width;
            }
            painter.drawText(at, word.text);
        }
        painter.restore();
    }

private:
    QSvgRenderer m_shapes;
    QList<Word> m_words;
    QList<QRectF> m_frames;
};

// The cache is shared by add and find for the life of the program, and no entry is ever removed.
QHash<QString, std::shared_ptr<Picture>> &pictures()
{
    static QHash<QString, std::shared_ptr<Picture>> all;
    return all;
}

} // namespace

void add(const QString &name, const QByteArray &svg)
{
    // A later add under the same name replaces the earlier drawing.
    pictures().insert(name, std::make_shared<Picture>(svg));
}

namespace {

std::shared_ptr<Picture> find(const QString &name)
{
    auto found = pictures().constFind(name);
    if (found == pictures().constEnd()) {
        // An unknown name is read as a file. When the file cannot be opened, an empty drawing is
        // cached, so later lookups find it invalid without reading the file again.
        QFile file(name);
        found = pictures().insert(name, std::make_shared<Picture>(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()));
    }
    return *found;
}

QRectF fitted(const QSizeF &size, const QRectF &box)
{
    // Largest size of the same proportions, centred: 100 by 50 in a 200 by 200 box becomes 200 by
    // 100, with its top at 50.
    const QSizeF scaled = size.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

} // namespace

bool render(const QString &name, QPainter &painter, const QRectF &target)
{
    // An empty name returns before the cache lookup, so it is never read as a file.
    if (name.isEmpty())
        return false;
    const std::shared_ptr<Picture> picture = find(name);
    if (!picture->isValid())
        return false;
    picture->render(painter, target);
    return true;
}

QList<QRectF> frames(const QString &name, const QRectF &target)
{
    if (name.isEmpty())
        return {};
    const std::shared_ptr<Picture> picture = find(name);
    return picture->isValid() ? picture->frames(target) : QList<QRectF>();
}

bool renderFitted(const QString &name, QPainter &painter, const QRectF &box)
{
    if (name.isEmpty())
        return false;
    // A valid drawing wins. Otherwise the same name is tried as an image file, which the cache
    // does not keep, so it is read again on each call.
    if (const std::shared_ptr<Picture> picture = find(name); picture->isValid()) {
        picture->render(painter, fitted(picture->size(), box));
        return true;
    }
    QImageReader reader(name);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    painter.drawImage(fitted(image.size(), box), image);
    return true;
}

} // namespace Pictures
