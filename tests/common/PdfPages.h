#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

// What a PDF file shows, read with poppler's tools as a person's viewer would: the words of each
// page with their boxes (pdftotext -bbox), and a page as pixels (pdftoppm). Positions are in the
// report engine's units of 1/96 inch from the page's top-left corner.
namespace PdfPages {

struct Word {
    QString text;
    QRectF box;
};

// The words of every page, in reading order; empty when the tool fails.
QList<QList<Word>> words(const QString &pdf);
// The first word `text` on `page` (0-based); a null box when it is not there.
QRectF find(const QList<QList<Word>> &pages, int page, const QString &text);
// Every word of every page, joined with blanks.
QString allText(const QList<QList<Word>> &pages);

// A page (0-based) at 96 dots an inch, in grey: one pixel per unit.
QImage raster(const QString &pdf, int page);
// The pixels darker than mid-grey inside `area`.
int darkPixels(const QImage &image, const QRectF &area);

} // namespace PdfPages
