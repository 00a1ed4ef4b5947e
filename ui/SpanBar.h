#pragma once

#include <QList>
#include <QWidget>

class QHeaderView;

// A text over a run of a grid's columns: a band caption above the headers, a footer cell below.
struct ColumnSpan {
    int first;
    int last;
    QString text;
    Qt::Alignment alignment = Qt::AlignCenter;
};

// A strip of header-like cells lined up with a grid's columns: it follows the columns as they are
// resized, hidden or scrolled. Above the headers it gives the grid column bands; below the rows,
// a footer.
class SpanBar : public QWidget {
    Q_OBJECT
public:
    SpanBar(QHeaderView *header, QWidget *parent = nullptr);

    void setSpans(const QList<ColumnSpan> &spans);
    const QList<ColumnSpan> &spans() const { return m_spans; }
    // The text of the span that covers `column`; empty when none does.
    QString textAt(int column) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHeaderView *m_header;
    QList<ColumnSpan> m_spans;
};
