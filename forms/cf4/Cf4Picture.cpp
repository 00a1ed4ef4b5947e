/*
 * Registers the CF4 first-page drawing and a long-diagnosis twin, derived by editing its SVG tree.
 * The edit removes elements with id heentOthers, moves the element with id lowerPart down by
 * longDiagnosisShift, and lengthens elements of class grows by the same amount.
 */
#include "Cf4Picture.h"

#include "Pictures.h"

#include <QDomDocument>
#include <QFile>

namespace Cf4Picture {
namespace {

void derive(QDomElement element)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull();) {
        // The next sibling is fetched first because removing child would cut it from the chain.
        QDomElement following = child.nextSiblingElement();
        const QString id = child.attribute(QStringLiteral("id"));
        if (id == u"heentOthers") {
            element.removeChild(child);
        } else {
            if (id == u"lowerPart")
                child.setAttribute(QStringLiteral("transform"), QStringLiteral("translate(0,%1)").arg(longDiagnosisShift));
            if (child.attribute(QStringLiteral("class")) == u"grows") {
                const QString length = child.tagName() == u"line" ? QStringLiteral("y2") : QStringLiteral("height");
                // A line grows through y2 and anything else through height; a 45-tall box becomes
                // 91.
                child.setAttribute(length, child.attribute(length).toDouble() + longDiagnosisShift);
            }
            derive(child);
        }
        child = following;
    }
}

} // namespace

QByteArray longDiagnosisVariant(const QByteArray &svg)
{
    QDomDocument document;
    // A drawing that fails to parse yields an empty array.
    if (!document.setContent(svg))
        return {};
    derive(document.documentElement());
    return document.toByteArray();
}

void registerPictures(const QString &name, const QString &longName)
{
    // The static flag turns every later call into a no-op, whatever names it passes.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QFile file(QStringLiteral(":/pictures/cf4_page1.svg"));
    const QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    Pictures::add(name, svg);
    Pictures::add(longName, longDiagnosisVariant(svg));
}

} // namespace Cf4Picture
