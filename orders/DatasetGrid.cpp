/*
 * A read-only table over a DatasetTableModel that keeps the view's selected row and the dataset's
 * current row in step both ways, with a centred "No Data To Display" note over an empty model and
 * two hidden strips above and below the table. m_syncing breaks the loop between the two
 * directions: a click moves the dataset, whose currentChanged would otherwise reselect the row.
 * The grid takes the model as its child. fitRowsToText is an opt-in that makes row heights follow
 * wrapped text.
 */
#include "DatasetGrid.h"

#include "AbstractDataset.h"
#include "DatasetTableModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

DatasetGrid::DatasetGrid(DatasetTableModel *model, const QString &objectName, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    // Reparenting makes the grid delete the model along with itself.
    model->setParent(this);
    m_view = new QTableView(this);
    m_view->setObjectName(objectName);
    m_view->setModel(model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(true);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_view->horizontalHeader()->setSectionsClickable(false);

    // Both strips start hidden, so by default the grid shows only the table.
    m_bands = new SpanBar(m_view->horizontalHeader(), this);
    m_footer = new SpanBar(m_view->horizontalHeader(), this);
    m_bands->hide();
    m_footer->hide();
    // The note is a child of the viewport and in no layout, so the event filter resizes it to
    // cover the cells.
    m_emptyNote = new QLabel(QStringLiteral("No Data To Display"), m_view->viewport());
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_view->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bands);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    AbstractDataset &dataset = model->dataset();
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // An invalid current index, as after a reset, does not move the dataset.
        if (m_syncing || !current.isValid())
            return;
        // Held across moveTo so that the currentChanged it raises returns at once in
        // showCurrentRow.
        m_syncing = true;
        m_model->dataset().moveTo(current.row());
        m_syncing = false;
    });
    connect(&dataset, &AbstractDataset::currentChanged, this, &DatasetGrid::showCurrentRow);
    // The note follows the row count at construction and at each model reset.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_emptyNote->setVisible(m_model->rowCount() == 0); });
    connect(m_view, &QTableView::doubleClicked, this, &DatasetGrid::rowDoubleClicked);
    m_emptyNote->setVisible(model->rowCount() == 0);
}

void DatasetGrid::fitRowsToText()
{
    connect(m_model, &QAbstractItemModel::modelReset, m_view, &QTableView::resizeRowsToContents);
    connect(m_model, &QAbstractItemModel::dataChanged, m_view, &QTableView::resizeRowsToContents);
    // Column resizes change the wrap width under Stretch mode, so row heights are recomputed then
    // too.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, m_view, &QTableView::resizeRowsToContents);
}

void DatasetGrid::showCurrentRow()
{
    if (m_syncing)
        return;
    const int row = m_model->dataset().currentRow();
    m_syncing = true;
    // A row outside the model, such as -1 for no current row, clears the selection instead.
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, 0);
        // This emits currentRowChanged, which the flag turns back before it reaches the dataset.
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(index);
    } else {
        m_view->selectionModel()->clearSelection();
    }
    m_syncing = false;
}

bool DatasetGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        m_emptyNote->resize(m_view->viewport()->size());
    // The base class is still called, so resize events are watched without being consumed.
    return QWidget::eventFilter(watched, event);
}
