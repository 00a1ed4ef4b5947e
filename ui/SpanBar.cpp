/*
 * Draws header-styled captions over runs of a grid's columns and repaints whenever the header's
 * sections change or the grid scrolls sideways. The spans are stored as setSpans gives them. Each
 * paint recomputes their pixel extents from the header's current section positions, so no geometry
 * goes stale.
 */
#include "SpanBar.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

SpanBar::SpanBar(QHeaderView *header, QWidget *parent) : QWidget(parent), m_header(header)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    // Horizontal scrolling moves the sections without resizing them, so the grid's scroll bar is
    // followed too. This happens only when the header's parent is a scroll area.
    if (auto *grid = qobject_cast<QAbstractScrollArea *>(header->parentWidget()))
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void SpanBar::setSpans(const QList<ColumnSpan> &spans)
{
    m_spans = spans;
    // An empty list hides the strip, so a grid without bands or footer loses no height.
    setVisible(!m_spans.isEmpty());
    update();
}

QString SpanBar::textAt(int column) const
{
    // When spans overlap, the first one in the list that covers the column wins.
    for (const ColumnSpan &span : m_spans) {
        if (column >= span.first && column <= span.last)
            return span.text;
    }
    return {};
}

QSize SpanBar::sizeHint() const
{
    // The height matches the header's, so the strip reads as another header row; the width is left
    // to the layout.
    return {0, m_header->sizeHint().height()};
}

void SpanBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The header's columns start where the header does, measured in this strip.
    const int offset = m_header->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
    for (const ColumnSpan &span : std::as_const(m_spans)) {
        int left = -1, right = -1;
        // Hidden columns are skipped, and left and right widen over the visible ones. Sections at
        // 100 (width 50) and 150 (width 80) give left 100 and right 230.
        for (int column = span.first; column <= span.last; ++column) {
            if (m_header->isSectionHidden(column))
                continue;
            const int x = m_header->sectionViewportPosition(column);
            left = left < 0 ? x : std::min(left, x);
            right = std::max(right, x + m_header->sectionSize(column));
        }
        // A span whose columns are all hidden draws nothing.
        if (left < 0)
            continue;
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = QRect(offset + left, 0, right - left, height());
        option.text = span.text;
        option.textAlignment = span.alignment;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}
