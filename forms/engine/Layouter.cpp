#include "Layouter.h"

#include "ReportData.h"
#include "TextFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double tolerance = 0.01;

// An item with its data read and its text broken into lines.
struct MeasuredItem {
    const ReportItem *item = nullptr;
    double top = 0;    // in its band (a split band's rest moves its items up)
    double height = 0; // as measured: a growing text's whole text
    TextFit::Lines lines;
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
    const int fitting = int(std::floor((height - 2 * TextFit::gapY) / measured.lines.lineHeight + tolerance));
    return std::clamp(fitting, 1, all);
}

PlannedItem plan(const MeasuredItem &measured, const QRectF &rect)
{
    const ReportItem &item = *measured.item;
    PlannedItem planned;
    planned.kind = item.kind;
    planned.rect = rect;
    planned.style = item.style;
    planned.frame = item.frame;
    planned.fill = item.fill;
    planned.checked = measured.checked;
    if (item.kind != ReportItem::Kind::Text)
        return planned;

    const TextFit::Lines &lines = measured.lines;
    const int count = visibleLines(measured, rect.height());
    // The text's block, without the gap under its last line.
    const double block = count > 0 ? count * lines.lineHeight - item.style.lineGap : 0;
    const Qt::Alignment align = item.style.alignment;
    double top = rect.top() + TextFit::gapY;
    if (align & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - block) / 2;
    else if (align & Qt::AlignBottom)
        top = rect.bottom() - TextFit::gapY - block;
    for (int i = 0; i < count; ++i) {
        const double width = lines.widths[i];
        double x = rect.left() + TextFit::gapX;
        if (align & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - width) / 2;
        else if (align & Qt::AlignRight)
            x = rect.right() - TextFit::gapX - width;
        planned.lines << lines.texts[i];
        planned.origins << QPointF(x, top + lines.ascent + i * lines.lineHeight);
    }
    return planned;
}

// One template page onto its sheets.
class PageLayouter {
public:
    PageLayouter(const ReportPage &page, int index, const ReportData &data, QList<PlannedSheet> &sheets)
        : m_page(page), m_index(index), m_data(data), m_sheets(sheets)
    {
    }

    void run()
    {
        newSheet();
        for (const ReportItem &item : m_page.items) {
            const MeasuredItem measured = measure(item, {});
            m_sheets.last().items << plan(measured, item.rect.translated(m_origin));
        }
        const Band *header = nullptr;
        for (const Band &band : m_page.bands) {
            switch (band.role) {
            case Band::Role::Title:
                place(measure(band, {}), nullptr);
                break;
            case Band::Role::Header:
                header = &band;
                place(measure(band, {}), nullptr);
                break;
            case Band::Role::Master: {
                const int rows = m_data.rowCount(band.dataset);
                for (int row = 0; row < rows; ++row)
                    place(measure(band, {band.dataset, row}), header);
                header = nullptr;
                break;
            }
            case Band::Role::PageFooter:
                break; // on every sheet, with the sheet
            }
        }
    }

private:
    MeasuredItem measure(const ReportItem &item, const ReportData::Position &at) const
    {
        MeasuredItem measured;
        measured.item = &item;
        measured.top = item.rect.top();
        measured.height = item.rect.height();
        switch (item.kind) {
        case ReportItem::Kind::Text:
            measured.lines = TextFit::breakLines(m_data.expand(item.text, at), item.style, item.rect.width() - 2 * TextFit::gapX);
            if (item.canGrow)
                measured.height = std::max(measured.height, measured.lines.height() + 2 * TextFit::gapY);
            break;
        case ReportItem::Kind::Check:
            measured.checked = m_data.expand(item.text, at) == u"P";
            break;
        case ReportItem::Kind::Box:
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

    void put(const MeasuredBand &band)
    {
        for (const MeasuredItem &measured : band.items) {
            const double height = measured.item->fillBand ? band.height - measured.top : measured.height;
            const QRectF rect(m_origin.x() + measured.item->rect.left(), m_y + measured.top, measured.item->rect.width(), height);
            m_sheets.last().items << plan(measured, rect);
        }
        m_y += band.height;
        m_sheetHasBands = true;
    }

    // Places a band below the last, on a further sheet when it does not fit; a band taller than
    // a whole sheet is split between the lines of its growing texts.
    void place(MeasuredBand band, const Band *repeatedHeader)
    {
        for (;;) {
            if (m_y + band.height <= m_bottom + tolerance) {
                put(band);
                return;
            }
            if (m_sheetHasBands) {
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
            const double room = available - item.top - 2 * TextFit::gapY;
            const int fitting = std::clamp(int(std::floor(room / item.lines.lineHeight + tolerance)), 1, std::max(all, 1));
            MeasuredItem head = item, tail = item;
            head.lines.texts = item.lines.texts.mid(0, fitting);
            head.lines.widths = item.lines.widths.mid(0, fitting);
            head.height = std::max(item.item->rect.height(), head.lines.height() + 2 * TextFit::gapY);
            first.items << head;
            if (fitting >= all)
                continue;
            tail.lines.texts = item.lines.texts.mid(fitting);
            tail.lines.widths = item.lines.widths.mid(fitting);
            tail.top = item.top - restTop;
            tail.height = tail.lines.height() + 2 * TextFit::gapY;
            rest.items << tail;
            rest.height = std::max(rest.height, tail.top + tail.height);
        }
        band = rest;
        return first;
    }

    void newSheet()
    {
        PlannedSheet sheet;
        sheet.page = m_index;
        sheet.paperMm = m_page.paperMm;
        sheet.margins = Units::fromMm(m_page.marginsMm);
        sheet.background = m_page.background;
        sheet.frame = m_page.frame;
        const QRectF area = sheet.printableArea();
        m_sheets << sheet;
        m_origin = area.topLeft();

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
        m_sheetHasBands = false;
    }

    const ReportPage &m_page;
    const int m_index;
    const ReportData &m_data;
    QList<PlannedSheet> &m_sheets;
    QPointF m_origin;
    double m_y = 0;
    double m_bottom = 0;
    bool m_sheetHasBands = false;
};

} // namespace

PagePlan layoutReport(const ReportTemplate &report, const ReportData &data)
{
    const ReportData listed = data.restrictedTo(report.datasets);
    PagePlan plan;
    plan.title = report.name;
    for (int page = 0; page < report.pages.size(); ++page) {
        if (report.pages[page].visible)
            PageLayouter(report.pages[page], page, listed, plan.sheets).run();
    }
    return plan;
}
