#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A report template as plain data: pages of paper with their items and bands. Positions and sizes
// are in units of 1/96 inch from the page's printable origin (a band's items from the band's
// top-left); paper and margins are in millimetres.

// How a text prints: a face and size in points, weight, alignment in its box, and the space added
// between its lines (units; two, as the hospital's printouts have them).
struct TextStyle {
    QString family = QStringLiteral("Tahoma");
    double points = 8;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    double lineGap = 2;
    bool ruled = false; // a line under each line of text, across its box, as on ruled paper
};

struct ReportItem {
    enum class Kind {
        Text,  // prints its text
        Check, // draws a check mark when its text resolves to "P"
        Box,   // a rectangle: a frame, a shade, or both
        Picture, // the picture its text names (a drawing or an image file), fitted into its box
    };
    Kind kind = Kind::Text;
    QString name; // for a preparation that sets the item's text at print time
    QRectF rect;
    // Fixed text in which [dataset."FIELD"] prints that field of the report dataset, [DATE] the
    // day the report is prepared, [SHEET] the number of the sheet in the printout and [SHEETS]
    // how many sheets the printout has.
    QString text;
    TextStyle style;
    bool canGrow = false;  // a band's text box grows downwards to hold all of its text
    bool fillBand = false; // stretched to its band's final height: the cells of one row line up
    // A fixed text box's caption: it heads the rest of the text on a continuation sheet when the
    // text does not fit the box even in the smallest size.
    QString caption;
    QColor frame;          // drawn around the item when valid
    QColor fill;           // painted under the item when valid
};

struct Band {
    enum class Role {
        Title,      // printed once, where it stands
        Header,     // printed before the next master band's rows, and again at the top of every
                    // further sheet while those rows continue
        Master,     // printed once for every row of its dataset
        PageFooter, // printed at the bottom of every sheet of the page
        ContinuationHeader, // printed at the top of every sheet of the page but its first
    };
    Role role = Role::Title;
    QString dataset; // a master band's report dataset
    double height = 0;
    // A heading: it prints on the sheet where the band after it begins, never alone at a sheet's
    // foot. A header band always keeps with its first row (or, without rows, with the next band).
    bool keepWithNext = false;
    QList<ReportItem> items;
};

struct ReportPage {
    QSizeF paperMm;
    QMarginsF marginsMm;
    QString background; // a picture's name, drawn under the items at the page's full size
    bool visible = true;
    QColor frame;       // drawn 1 mm around the printable area of each of the page's sheets
    QList<ReportItem> items; // at fixed positions on the page's first sheet
    QList<Band> bands;       // flowed down the page, onto further sheets as they need
    // Where the bands flow on the first sheet when they fill a box of a printed form (units from
    // the printable origin); further sheets then take the whole printable area and are continuation
    // sheets, without the background. Empty: the whole printable area of every sheet.
    QRectF firstSheetBands;
};

struct ReportTemplate {
    QString name;
    QStringList datasets; // the report datasets the template may read; any other prints empty
    QList<ReportPage> pages;
    // Printed at the top of every sheet of the printout but its first, where the sheet's bands
    // begin (above a page's own continuation header): who the sheets belong to and which they are.
    Band sheetHeader;
};
