/*
 * Runs poppler's pdftotext and pdftoppm as child processes and turns what they produce into word
 * boxes and page images. words() parses the XML that pdftotext -bbox prints, opening a new list at
 * each page element and adding each word to the last one. find() and allText() only read that
 * result. raster() makes a one-page PNG in a temporary folder and loads it, and darkPixels()
 * counts dark pixels inside a box, which lines up with word boxes because both use units of 1/96
 * inch.
 */
#include "PdfPages.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace PdfPages {
namespace {

// A PDF point is 1/72 inch, so 36 points become 48 units.
constexpr double unitsPerPoint = 96.0 / 72.0;

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that runs past 60 seconds or exits with a non-zero code gives empty output, which
    // words() reads as no pages.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

QList<QList<Word>> words(const QString &pdf)
{
    QList<QList<Word>> pages;
    // "-" sends the XML to standard output, where run() collects it.
    QXmlStreamReader xml(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == u"page") {
            pages.append(QList<Word>());
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const auto at = [&xml](const char *name) { return xml.attributes().value(QLatin1StringView(name)).toDouble() * unitsPerPoint; };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            // readElementText() reads up to the word's end element, so the loop goes on after it.
            pages.last().append({xml.readElementText(), box});
        }
    }
    return pages;
}

QRectF find(const QList<QList<Word>> &pages, int page, const QString &text)
{
    // value() gives an empty list for a page out of range, so find() then returns a null box.
    for (const Word &word : pages.value(page)) {
        if (word.text == text)
            return word.box;
    }
    return {};
}

QString allText(const QList<QList<Word>> &pages)
{
    QStringList texts;
    for (const QList<Word> &page : pages) {
        for (const Word &word : page)
            texts << word.text;
    }
    return texts.join(u' ');
}

QImage raster(const QString &pdf, int page)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    const QString number = QString::number(page + 1);
    // -f and -l are 1-based, so page 0 is "1". With -singlefile the file is stem + ".png" and has
    // no page suffix; if the tool fails, that file is missing and the image is null.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-gray"), QStringLiteral("-png"),
                                     QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

int darkPixels(const QImage &image, const QRectF &area)
{
    int dark = 0;
    // toAlignedRect() rounds outward, so pixels the area only partly covers still count. Clipping
    // to the image makes a null image give zero.
    const QRect pixels = area.toAlignedRect().intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
}

} // namespace PdfPages
