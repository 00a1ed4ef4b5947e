/*
 * Shows a DatasetTableModel in a QTableView, optionally through a sort and filter proxy, and keeps
 * the view's current row and the dataset's current row in step: a new current row in the view
 * moves the dataset, and the dataset's currentChanged selects the row in the view, with m_syncing
 * stopping each from echoing the other. viewRow and datasetRow translate between the two
 * numberings when a proxy is set. A label over the viewport shows while the model is empty. After
 * fitRowsToText, changes clear m_measured and schedule measureShownRows, which sizes only the
 * visible rows not yet measured.
 */
#include "DatasetGrid.h"

#include "AbstractDataset.h"
#include "DatasetTableModel.h"

#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

DatasetGrid::DatasetGrid(DatasetTableModel *model, const QString &objectName, QWidget *parent)
    : DatasetGrid(model, nullptr, objectName, parent)
{
}

DatasetGrid::DatasetGrid(DatasetTableModel *model, QSortFilterProxyModel *proxy, const QString &objectName, QWidget *parent)
    : QWidget(parent), m_model(model), m_proxy(proxy)
{
    // Model and proxy become children of the grid and are deleted with it.
    model->setParent(this);
    QAbstractItemModel *shown = model;
    if (proxy) {
        proxy->setParent(this);
        proxy->setSourceModel(model);
        shown = proxy;
    }
    m_view = new QTableView(this);
    m_view->setObjectName(objectName);
    m_view->setModel(shown);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(true);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Header clicks do not sort.
    m_view->horizontalHeader()->setSectionsClickable(false);

    m_bands = new SpanBar(m_view->horizontalHeader(), this);
    m_footer = new SpanBar(m_view->horizontalHeader(), this);
    m_bands->hide();
    m_footer->hide();
    // A child of the viewport so it lies over the cells; the event filter keeps it the viewport's
    // size.
    m_emptyNote = new QLabel(QStringLiteral("No Data To Display"), m_view->viewport());
    m_emptyNote->setAlignment(Qt::AlignCenter);
    // The viewport is watched for resizes, the view for Enter.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bands);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    AbstractDataset &dataset = model->dataset();
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_syncing || !current.isValid())
            return;
        m_syncing = true;
        // The view's row goes through the proxy, if any, to the dataset's numbering.
        m_model->dataset().moveTo(datasetRow(current.row()));
        m_syncing = false;
    });
    connect(&dataset, &AbstractDataset::currentChanged, this, &DatasetGrid::showCurrentRow);
    connect(shown, &QAbstractItemModel::modelReset, this, &DatasetGrid::updateEmptyNote);
    connect(shown, &QAbstractItemModel::layoutChanged, this, &DatasetGrid::updateEmptyNote);
    connect(shown, &QAbstractItemModel::rowsInserted, this, &DatasetGrid::updateEmptyNote);
    connect(shown, &QAbstractItemModel::rowsRemoved, this, &DatasetGrid::updateEmptyNote);
    connect(m_view, &QTableView::doubleClicked, this, &DatasetGrid::rowDoubleClicked);
    // Set once for the rows already there.
    updateEmptyNote();
}

void DatasetGrid::fitRowsToText()
{
    // A second call would connect every signal twice.
    if (m_fitRows)
        return;
    m_fitRows = true;
    QAbstractItemModel *shown = m_view->model();
    connect(shown, &QAbstractItemModel::modelReset, this, &DatasetGrid::remeasureRows);
    connect(shown, &QAbstractItemModel::layoutChanged, this, &DatasetGrid::remeasureRows);
    connect(shown, &QAbstractItemModel::rowsInserted, this, &DatasetGrid::remeasureRows);
    connect(shown, &QAbstractItemModel::rowsRemoved, this, &DatasetGrid::remeasureRows);
    // Changed text in a row can change its height.
    connect(shown, &QAbstractItemModel::dataChanged, this, &DatasetGrid::remeasureRows);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, &DatasetGrid::remeasureRows);
    // Scrolling brings unmeasured rows into view; what was measured is kept.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &DatasetGrid::measureShownRows);
    remeasureRows();
}

void DatasetGrid::remeasureRows()
{
    // Each change clears, but only one measuring pass is queued however many changes arrive.
    m_measured.clear();
    if (m_measurePending)
        return;
    m_measurePending = true;
    // Deferred to the event loop, so a reset followed by a layout change costs one pass, made
    // after the view has laid the rows out.
    QTimer::singleShot(0, this, [this] {
        m_measurePending = false;
        measureShownRows();
    });
}

void DatasetGrid::measureShownRows()
{
    const int rows = m_view->model()->rowCount();
    // New rows are added as unmeasured.
    m_measured.resize(rows);
    const auto measure = [this](int row) {
        if (m_measured[row])
            return false;
        m_measured[row] = true;
        m_view->resizeRowToContents(row);
        return true;
    };
    const int height = m_view->viewport()->height();
    // From the first visible row (rowAt gives -1 on an empty view, hence 0) to the first row
    // starting below the viewport.
    for (int row = std::max(0, m_view->rowAt(0)); row < rows && m_view->rowViewportPosition(row) <= height; ++row)
        measure(row);
    // At the end of the scroll range, the last rows too, as many as fill the view: the range is
    // reckoned from their heights, so measured they widen it, and the view goes on to the end.
    const QScrollBar *scroll = m_view->verticalScrollBar();
    if (scroll->value() < scroll->maximum())
        return;
    bool grew = false;
    // Walks up from the last row, adding heights until the viewport is filled: a 300 px viewport
    // with rows of 25 px measures about 12 rows.
    for (int row = rows - 1, filled = 0; row >= 0 && filled < height; --row) {
        // measure is called before ||, so it runs for every row even after one has grown.
        grew = measure(row) || grew;
        filled += m_view->rowHeight(row);
    }
    if (grew) {
        // Relays the rows out so the scroll range takes the new heights, then returns to the
        // bottom.
        m_view->doItemsLayout();
        m_view->scrollToBottom();
    }
}

void DatasetGrid::setEmptyText(const QString &text)
{
    m_emptyNote->setText(text);
}

void DatasetGrid::showCurrentRow()
{
    if (m_syncing)
        return;
    const int row = viewRow(m_model->dataset().currentRow());
    QItemSelectionModel *selection = m_view->selectionModel();
    // The dataset also says "current changed" when its row starts or ends an edit. Moving the
    // view's current cell then would close the cell's editor in the middle of its own commit.
    if (row >= 0 && selection->currentIndex().row() == row && selection->isRowSelected(row))
        return;
    m_syncing = true;
    if (row >= 0) {
        // Keeps the current cell's column; with no current cell, column -1 becomes 0.
        const QModelIndex index = m_view->model()->index(row, std::max(0, selection->currentIndex().column()));
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(index);
    } else {
        // A dataset row with no view row, such as -1 for no current row, leaves nothing selected.
        m_view->selectionModel()->clearSelection();
    }
    m_syncing = false;
}

int DatasetGrid::viewRow(int row) const
{
    // A row outside the model, -1 included, has no view row.
    if (row < 0 || row >= m_model->rowCount())
        return -1;
    return m_proxy ? m_proxy->mapFromSource(m_model->index(row, 0)).row() : row;
}

int DatasetGrid::datasetRow(int viewRow) const
{
    return m_proxy ? m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row() : viewRow;
}

void DatasetGrid::updateEmptyNote()
{
    m_emptyNote->setVisible(m_view->model()->rowCount() == 0);
}

bool DatasetGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize) {
        m_emptyNote->resize(m_view->viewport()->size());
        // A taller viewport shows more rows, which need measuring.
        if (m_fitRows)
            measureShownRows();
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter counts only on a current cell, and is consumed so the view does nothing more with
        // it.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_view->currentIndex().isValid()) {
            emit rowDoubleClicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
