#include "Layouter.h"

#include "Pictures.h"
#include "ReportData.h"
#include "TextFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <utility>

namespace {

constexpr double tolerance = 0.01;
constexpr double minimumSplitRoom = 48; // units left on a sheet worth beginning a split band in

// An item with its data read and its text broken into lines.
struct MeasuredItem {
    const ReportItem *item = nullptr;
    double top = 0;    // in its band (a split band's rest moves its items up)
    double height = 0; // as measured: a growing text's whole text
    TextFit::Lines lines;
    TextStyle style;   // a text's, shrunk when its fixed box needed it
    QMarginsF insets;  // between the box's edges and its text
    QString rest;      // what a fixed box could not show, for a continuation sheet
    QString mark;      // the mark that ends it then, "%1" for the sheet the rest goes on on
    bool checked = false;

    bool grows() const { return item->kind == ReportItem::Kind::Text && item->canGrow; }
};

struct MeasuredBand {
    QList<MeasuredItem> items;
    double height = 0;
};

// The lines of a text that a box of `height` shows: all of a growing box's, otherwise those that
// fit (the first one at least).
int visibleLines(const MeasuredItem &measured, double height)
{
    const int all = int(measured.lines.texts.size());
    if (measured.grows() || all == 0)
        return all;
    const double room = height - measured.insets.top() - measured.insets.bottom();
    const int fitting = int(std::floor(room / measured.lines.lineHeight + tolerance));
    return std::clamp(fitting, 1, all);
}

// Where a line `width` wide begins in `rect` with the alignment of `style`.
double lineLeft(const QRectF &rect, double width, const TextStyle &style, const QMarginsF &insets)
{
    if (style.alignment & Qt::AlignHCenter)
        return rect.left() + insets.left() + (rect.width() - insets.left() - insets.right() - width) / 2;
    if (style.alignment & Qt::AlignRight)
        return rect.right() - insets.right() - width;
    return rect.left() + insets.left();
}

// The marks that end a fixed box whose text goes on on a further sheet, the shorter ones for the
// narrow boxes; "%1" stands for the sheet.
const QStringList continuedMarks = {QStringLiteral("(continued on sheet %1)"), QStringLiteral("(see sheet %1)"),
                                    QStringLiteral("(sh. %1)")};

PlannedItem plan(const MeasuredItem &measured, const QRectF &rect)
{
    const ReportItem &item = *measured.item;
    PlannedItem planned;
    planned.kind = item.kind;
    planned.rect = rect;
    planned.style = measured.style;
    planned.frame = item.frame;
    planned.fill = item.fill;
    planned.checked = measured.checked;
    if (item.kind == ReportItem::Kind::Picture)
        planned.picture = item.text;
    if (item.kind != ReportItem::Kind::Text)
        return planned;

    const TextFit::Lines &lines = measured.lines;
    const int count = visibleLines(measured, rect.height());
    // The text's block, without the gap under its last line.
    const double block = count > 0 ? count * lines.lineHeight - item.style.lineGap : 0;
    const Qt::Alignment align = item.style.alignment;
    const QMarginsF &insets = measured.insets;
    double top = rect.top() + insets.top();
    if (align & Qt::AlignVCenter)
        top += (rect.height() - insets.top() - insets.bottom() - block) / 2;
    else if (align & Qt::AlignBottom)
        top = rect.bottom() - insets.bottom() - block;
    for (int i = 0; i < count; ++i) {
        planned.lines << lines.texts[i];
        planned.origins << QPointF(lineLeft(rect, lines.widths[i], measured.style, insets), top + lines.ascent + i * lines.lineHeight);
    }
    return planned;
}

// The most lines a fixed box of `height` shows in `lines`' size (the first one at least).
int capacity(const MeasuredItem &measured)
{
    const double room = measured.item->rect.height() - measured.insets.top() - measured.insets.bottom();
    return std::max(1, int(std::floor(room / measured.lines.lineHeight + tolerance)));
}

// A fixed box's text fitted: in a smaller size, down to the floor, when that makes it fit;
// otherwise the lines that fit, the last ending with the continued mark, and the rest kept.
void fitFixed(MeasuredItem &measured, const QString &text)
{
    const double width = measured.item->rect.width() - measured.insets.left() - measured.insets.right();
    while (int(measured.lines.texts.size()) > capacity(measured) &&
           measured.style.points - TextFit::shrinkStep >= TextFit::floorPoints - tolerance) {
        measured.style.points -= TextFit::shrinkStep;
        measured.lines = TextFit::breakLines(text, measured.style, width);
    }
    const int shown = capacity(measured);
    if (int(measured.lines.texts.size()) <= shown)
        return;
    // The longest mark that fits the box, measured with two digits (the sheet is known later).
    const auto markWidth = [&](const QString &mark) { return TextFit::advance(u' ' + mark.arg(99), measured.style); };
    measured.mark = continuedMarks.last();
    for (const QString &mark : continuedMarks) {
        if (markWidth(mark) <= width) {
            measured.mark = mark;
            break;
        }
    }
    TextFit::Lines &lines = measured.lines;
    const QString remaining = lines.after(shown - 1);
    lines.texts.resize(shown - 1);
    lines.widths.resize(shown - 1);
    // Beside the text where there is room for a whole word or more, otherwise alone on its line.
    const double room = width - markWidth(measured.mark);
    const TextFit::Lines last = TextFit::breakLines(remaining, measured.style, room);
    const auto endsAWord = [&last] {
        const int end = last.ends.value(0);
        return end >= last.text.size() || last.text[end - 1].isSpace() || last.text[end - 1] == QChar::LineSeparator;
    };
    if (room >= width / 3 && !last.texts.isEmpty() && endsAWord()) {
        measured.rest = last.after(1);
        lines.texts << last.texts[0] + u' ' + measured.mark;
        lines.widths << last.widths[0] + markWidth(measured.mark);
    } else {
        measured.rest = remaining;
        lines.texts << measured.mark;
        lines.widths << markWidth(measured.mark);
    }
}

const QString sheetNumber = QStringLiteral("[SHEET]");
const QString sheetCount = QStringLiteral("[SHEETS]");

bool printsSheetCount(const ReportTemplate &report)
{
    const auto names = [](const QList<ReportItem> &items) {
        return std::any_of(items.cbegin(), items.cend(), [](const ReportItem &item) { return item.text.contains(sheetCount); });
    };
    const auto pageNames = [&](const ReportPage &page) {
        return names(page.items) || std::any_of(page.bands.cbegin(), page.bands.cend(), [&](const Band &band) { return names(band.items); });
    };
    return names(report.sheetHeader.items) || std::any_of(report.pages.cbegin(), report.pages.cend(), pageNames);
}

// One template page onto its sheets, after those of the pages before it; `sheetCount` is what
// [SHEETS] prints.
class PageLayouter {
public:
    PageLayouter(const ReportTemplate &report, int index, const ReportData &data, PagePlan &plan, int sheetCount)
        : m_page(report.pages[index]), m_sheetHeader(report.sheetHeader), m_index(index), m_data(data), m_sheets(plan.sheets),
          m_continued(plan.continued), m_firstSheet(int(plan.sheets.size())), m_sheetCount(sheetCount)
    {
    }

    void run()
    {
        newSheet();
        // The frames the page's picture draws, where the items stand.
        QList<QRectF> frames = Pictures::frames(m_page.background, QRectF(QPointF(), m_sheets.last().size()));
        for (QRectF &frame : frames)
            frame.translate(-m_origin);
        for (const ReportItem &item : m_page.items)
            addPlanned(measure(item, {}, frames), item.rect.translated(m_origin));
        const Band *header = nullptr;
        for (const Band &band : m_page.bands) {
            switch (band.role) {
            case Band::Role::Title:
                if (band.keepWithNext)
                    m_kept << measure(band, {});
                else
                    place(measure(band, {}), nullptr);
                break;
            case Band::Role::Header:
                header = &band;
                m_kept << measure(band, {});
                break;
            case Band::Role::Master: {
                const int rows = m_data.rowCount(band.dataset);
                for (int row = 0; row < rows; ++row)
                    place(measure(band, {band.dataset, row}), header);
                header = nullptr;
                break;
            }
            case Band::Role::PageFooter:
            case Band::Role::ContinuationHeader:
                break; // with the sheet
            }
        }
        placeKept(nullptr);
        continueOverflows();
    }

private:
    // An item's text with its data and the sheet's number put in.
    QString expand(const QString &text, const ReportData::Position &at) const
    {
        if (!text.contains(u"[SHEET"))
            return m_data.expand(text, at);
        QString numbered = text;
        numbered.replace(sheetCount, QString::number(m_sheetCount));
        numbered.replace(sheetNumber, QString::number(m_sheets.size()));
        return m_data.expand(numbered, at);
    }

    // A text item showing `text` as it is (no expressions in it), kept `insets` from its box's edges.
    static MeasuredItem measureText(const ReportItem &item, const QString &text, const QMarginsF &insets)
    {
        MeasuredItem measured;
        measured.item = &item;
        measured.top = item.rect.top();
        measured.height = item.rect.height();
        measured.style = item.style;
        measured.insets = insets;
        measured.lines = TextFit::breakLines(text, item.style, item.rect.width() - insets.left() - insets.right());
        if (item.canGrow)
            measured.height = std::max(measured.height, measured.lines.height() + insets.top() + insets.bottom());
        else
            fitFixed(measured, text);
        return measured;
    }

    // `frames`: those of the page's picture, for the items at fixed places on its first sheet.
    MeasuredItem measure(const ReportItem &item, const ReportData::Position &at, const QList<QRectF> &frames = {}) const
    {
        if (item.kind == ReportItem::Kind::Text)
            return measureText(item, expand(item.text, at), TextFit::insets(item, frames));
        MeasuredItem measured;
        measured.item = &item;
        measured.top = item.rect.top();
        measured.height = item.rect.height();
        measured.style = item.style;
        switch (item.kind) {
        case ReportItem::Kind::Text:
            break;
        case ReportItem::Kind::Check:
            measured.checked = expand(item.text, at) == u"P";
            break;
        case ReportItem::Kind::Box:
        case ReportItem::Kind::Picture:
            break;
        }
        return measured;
    }

    MeasuredBand measure(const Band &band, const ReportData::Position &at) const
    {
        MeasuredBand measured;
        measured.height = band.height;
        for (const ReportItem &item : band.items) {
            measured.items << measure(item, at);
            measured.height = std::max(measured.height, measured.items.last().top + measured.items.last().height);
        }
        return measured;
    }

    // Plans an item on the current sheet; a fixed box that could not show all of its text is
    // kept for the continuation sheets (once, though a footer repeats on every sheet).
    void addPlanned(const MeasuredItem &measured, const QRectF &rect)
    {
        QList<PlannedItem> &items = m_sheets.last().items;
        items << plan(measured, rect);
        if (measured.rest.isEmpty() || std::any_of(m_overflows.cbegin(), m_overflows.cend(), [&](const Overflow &kept) {
                return kept.item == measured.item && kept.rest == measured.rest;
            }))
            return;
        m_overflows.append({measured.item, int(m_sheets.size()) - 1, int(items.size()) - 1, measured.rest, measured.mark,
                            measured.insets});
    }

    void put(const MeasuredBand &band)
    {
        if (m_firstPutSheet < 0)
            m_firstPutSheet = int(m_sheets.size()) - 1;
        for (const MeasuredItem &measured : band.items) {
            const double height = measured.item->fillBand ? band.height - measured.top : measured.height;
            const QRectF rect(m_left + measured.item->rect.left(), m_y + measured.top, measured.item->rect.width(), height);
            addPlanned(measured, rect);
        }
        m_y += band.height;
        m_sheetHasBands = true;
    }

    // Places a band below the last, on a further sheet when it does not fit; a band taller than
    // a whole sheet is split between the lines of its growing texts, beginning where it stands.
    void place(MeasuredBand band, const Band *repeatedHeader)
    {
        placeKept(&band);
        for (;;) {
            if (m_y + band.height <= m_bottom + tolerance) {
                put(band);
                return;
            }
            // A band that would not fit on a whole sheet either is split where it stands, when a
            // few lines of it still fit there.
            const bool splitHere = band.height > m_bottom - m_top + tolerance && m_bottom - m_y >= minimumSplitRoom;
            if (m_sheetHasBands && !splitHere) {
                newSheet();
                if (repeatedHeader)
                    put(measure(*repeatedHeader, {}));
                m_sheetHasBands = false; // the repeated header alone does not count
                continue;
            }
            put(splitOff(band, m_bottom - m_y));
            m_sheetHasBands = true;
        }
    }

    // Places the headings kept for `next` (none: the page's end) on the sheet where they and the
    // beginning of `next` fit, a further one when this one's rest is too short.
    void placeKept(const MeasuredBand *next)
    {
        if (m_kept.isEmpty())
            return;
        const QList<MeasuredBand> kept = std::exchange(m_kept, {});
        double needed = 0;
        for (const MeasuredBand &band : kept)
            needed += band.height;
        if (next) // a band that is split anyway begins with a few lines
            needed += next->height > m_bottom - m_top + tolerance ? minimumSplitRoom : next->height;
        if (m_sheetHasBands && m_y + needed > m_bottom + tolerance)
            newSheet();
        for (const MeasuredBand &band : kept)
            place(band, nullptr);
    }

    // The rests of the fixed boxes that did not hold their text, on continuation sheets of the
    // page: each under its box's caption, its box's mark filled in with the sheet it goes on on.
    void continueOverflows()
    {
        if (m_overflows.isEmpty())
            return;
        m_continuing = true;
        newSheet();
        for (qsizetype i = 0; i < m_overflows.size(); ++i) {
            const Overflow overflow = m_overflows[i];
            const ReportItem &box = *overflow.item;
            const int from = overflow.sheet + 1;
            const QString caption = box.caption.isEmpty() ? QString() : box.caption + u' ';
            ReportItem &heading = m_made.emplace_back();
            heading.rect = {0, 0, m_width, 18};
            heading.text = caption + QStringLiteral("(continued from sheet %1)").arg(from);
            heading.style.points = 9;
            heading.style.bold = true;
            ReportItem &rest = m_made.emplace_back();
            rest.rect = {0, 20, m_width, 16};
            rest.style = box.style;
            rest.style.alignment = Qt::AlignLeft | Qt::AlignTop;
            rest.canGrow = true;
            MeasuredBand band;
            band.items << measureText(heading, heading.text, TextFit::insets(heading))
                       << measureText(rest, overflow.rest, TextFit::insets(rest));
            band.height = 20 + band.items.last().height + 8;
            m_firstPutSheet = -1;
            place(band, nullptr);
            const int on = m_firstPutSheet + 1;

            PlannedItem &marked = m_sheets[overflow.sheet].items[overflow.index];
            QString &line = marked.lines.last();
            line.replace(line.lastIndexOf(overflow.mark), overflow.mark.size(), overflow.mark.arg(on));
            marked.origins.last().setX(lineLeft(marked.rect, TextFit::advance(marked.lines.last(), marked.style), marked.style,
                                                overflow.insets));
            m_continued << (box.caption.isEmpty() ? QStringLiteral("A box of sheet %1").arg(from) : box.caption) +
                               QStringLiteral(": continued on sheet %1").arg(on);
        }
    }

    // Takes from `band` what fits in `available` and leaves the rest in it.
    static MeasuredBand splitOff(MeasuredBand &band, double available)
    {
        MeasuredBand first, rest;
        first.height = available;
        double restTop = std::numeric_limits<double>::max();
        for (const MeasuredItem &item : std::as_const(band.items)) {
            if (item.grows())
                restTop = std::min(restTop, item.top);
        }
        for (const MeasuredItem &item : std::as_const(band.items)) {
            if (!item.grows()) {
                first.items << item;
                continue;
            }
            const int all = int(item.lines.texts.size());
            const double insets = item.insets.top() + item.insets.bottom();
            const double room = available - item.top - insets;
            const int fitting = std::clamp(int(std::floor(room / item.lines.lineHeight + tolerance)), 1, std::max(all, 1));
            MeasuredItem head = item, tail = item;
            head.lines.texts = item.lines.texts.mid(0, fitting);
            head.lines.widths = item.lines.widths.mid(0, fitting);
            head.height = std::max(item.item->rect.height(), head.lines.height() + insets);
            first.items << head;
            if (fitting >= all)
                continue;
            tail.lines.texts = item.lines.texts.mid(fitting);
            tail.lines.widths = item.lines.widths.mid(fitting);
            tail.top = item.top - restTop;
            tail.height = tail.lines.height() + insets;
            rest.items << tail;
            rest.height = std::max(rest.height, tail.top + tail.height);
        }
        band = rest;
        return first;
    }

    void newSheet()
    {
        const bool first = m_sheets.size() == m_firstSheet;
        // A form's picture belongs to its first sheet, unless its bands flow over every sheet.
        const bool continuation = !first && (m_continuing || !m_page.firstSheetBands.isEmpty());
        PlannedSheet sheet;
        sheet.page = m_index;
        sheet.paperMm = m_page.paperMm;
        sheet.margins = Units::fromMm(m_page.marginsMm);
        sheet.background = continuation ? QString() : m_page.background;
        sheet.frame = m_page.frame;
        const QRectF printable = sheet.printableArea();
        m_sheets << sheet;
        m_origin = printable.topLeft();
        const QRectF area = first && !m_page.firstSheetBands.isEmpty() ? m_page.firstSheetBands.translated(m_origin) : printable;
        m_left = area.left();
        m_width = area.width();

        // The page footers sit at the bottom of every sheet; the bands end above them.
        QList<MeasuredBand> footers;
        double footerHeight = 0;
        for (const Band &band : m_page.bands) {
            if (band.role == Band::Role::PageFooter) {
                footers << measure(band, {});
                footerHeight += footers.last().height;
            }
        }
        m_y = area.bottom() - footerHeight;
        for (const MeasuredBand &footer : std::as_const(footers))
            put(footer);
        m_y = area.top();
        m_bottom = area.bottom() - footerHeight;
        if (m_sheets.size() > 1 && !m_sheetHeader.items.isEmpty())
            put(measure(m_sheetHeader, {}));
        if (!first && !m_continuing) {
            for (const Band &band : m_page.bands) {
                if (band.role == Band::Role::ContinuationHeader)
                    put(measure(band, {}));
            }
        }
        m_top = m_y;
        m_sheetHasBands = false;
    }

    const ReportPage &m_page;
    const Band &m_sheetHeader;
    const int m_index;
    const ReportData &m_data;
    QList<PlannedSheet> &m_sheets;
    QStringList &m_continued;
    const int m_firstSheet; // this page's first sheet in m_sheets
    const int m_sheetCount; // what [SHEETS] prints
    QPointF m_origin;         // the printable area's top-left corner
    double m_left = 0;        // where the bands begin
    double m_width = 0;       // and their width
    double m_y = 0;
    double m_top = 0;
    double m_bottom = 0;
    bool m_sheetHasBands = false;
    QList<MeasuredBand> m_kept; // headings waiting for the band they keep with
    // A fixed box whose text goes on: where it is planned, and what is left of its text.
    struct Overflow {
        const ReportItem *item;
        int sheet;
        int index;
        QString rest;
        QString mark;
        QMarginsF insets;
    };
    QList<Overflow> m_overflows;
    std::list<ReportItem> m_made; // the continuation sheets' items (they stay where they are made)
    bool m_continuing = false;    // laying out the continuation sheets
    int m_firstPutSheet = -1;     // where the band being placed begins
};

} // namespace

PagePlan layoutReport(const ReportTemplate &report, const ReportData &data)
{
    const ReportData listed = data.restrictedTo(report.datasets);
    const auto layOut = [&](int sheetCount) {
        PagePlan plan;
        plan.title = report.name;
        for (int page = 0; page < report.pages.size(); ++page) {
            if (report.pages[page].visible)
                PageLayouter(report, page, listed, plan, sheetCount).run();
        }
        return plan;
    };
    // The count of sheets is known once the printout is laid out: one that prints it is laid out
    // once more with it (the count's digits do not change where anything breaks).
    PagePlan plan = layOut(1);
    const int sheets = int(plan.sheets.size());
    if (sheets > 1 && printsSheetCount(report))
        plan = layOut(sheets);
    return plan;
}
