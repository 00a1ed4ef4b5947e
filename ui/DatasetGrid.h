#pragma once

#include "SpanBar.h"

#include <QWidget>

class DatasetTableModel;
class QLabel;
class QSortFilterProxyModel;
class QTableView;

// A grid over one dataset: whole rows selected, the grid's row kept as the dataset's current row
// both ways, "No Data To Display" while empty, and a strip of column bands above the headers and
// a footer below the rows, each shown once it has spans.
class DatasetGrid : public QWidget {
    Q_OBJECT
public:
    // Takes the model over; `objectName` names the grid's view.
    DatasetGrid(DatasetTableModel *model, const QString &objectName, QWidget *parent = nullptr);
    // The same with the rows shown through a proxy that sorts or filters them (taken over too).
    DatasetGrid(DatasetTableModel *model, QSortFilterProxyModel *proxy, const QString &objectName, QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    // The row of the view that shows the dataset's row `row`, and back; -1 when none.
    int viewRow(int row) const;
    int datasetRow(int viewRow) const;
    DatasetTableModel *model() const { return m_model; }
    SpanBar *bands() const { return m_bands; }
    SpanBar *footer() const { return m_footer; }

    // Rows grow in height to show their whole text. Only the rows in view are measured, as they
    // come into view: measuring every row of a list of tens of thousands would take longer than
    // loading it.
    void fitRowsToText();
    // The note shown over an empty grid ("No Data To Display" unless set).
    void setEmptyText(const QString &text);

signals:
    // A row was double-clicked, or Enter pressed on it (the keyboard's double-click).
    void rowDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCurrentRow();
    void updateEmptyNote();
    // Forgets the measured heights (the rows or the column widths changed) and measures the rows
    // in view once the view has taken the change.
    void remeasureRows();
    void measureShownRows();

    DatasetTableModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QTableView *m_view;
    SpanBar *m_bands;
    SpanBar *m_footer;
    QLabel *m_emptyNote;
    bool m_syncing = false;
    bool m_fitRows = false;
    bool m_measurePending = false;
    QList<bool> m_measured; // by row of the view
};
