#include "DatasetGrid.h"

#include "AbstractDataset.h"
#include "DatasetTableModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

DatasetGrid::DatasetGrid(DatasetTableModel *model, const QString &objectName, QWidget *parent)
    : DatasetGrid(model, nullptr, objectName, parent)
{
}

DatasetGrid::DatasetGrid(DatasetTableModel *model, QSortFilterProxyModel *proxy, const QString &objectName, QWidget *parent)
    : QWidget(parent), m_model(model), m_proxy(proxy)
{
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
    m_view->horizontalHeader()->setSectionsClickable(false);

    m_bands = new SpanBar(m_view->horizontalHeader(), this);
    m_footer = new SpanBar(m_view->horizontalHeader(), this);
    m_bands->hide();
    m_footer->hide();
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
        if (m_syncing || !current.isValid())
            return;
        m_syncing = true;
        m_model->dataset().moveTo(datasetRow(current.row()));
        m_syncing = false;
    });
    connect(&dataset, &AbstractDataset::currentChanged, this, &DatasetGrid::showCurrentRow);
    connect(shown, &QAbstractItemModel::modelReset, this, &DatasetGrid::updateEmptyNote);
    connect(shown, &QAbstractItemModel::layoutChanged, this, &DatasetGrid::updateEmptyNote);
    connect(shown, &QAbstractItemModel::rowsInserted, this, &DatasetGrid::updateEmptyNote);
    connect(shown, &QAbstractItemModel::rowsRemoved, this, &DatasetGrid::updateEmptyNote);
    connect(m_view, &QTableView::doubleClicked, this, &DatasetGrid::rowDoubleClicked);
    updateEmptyNote();
}

void DatasetGrid::fitRowsToText()
{
    connect(m_model, &QAbstractItemModel::modelReset, m_view, &QTableView::resizeRowsToContents);
    connect(m_model, &QAbstractItemModel::dataChanged, m_view, &QTableView::resizeRowsToContents);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, m_view, &QTableView::resizeRowsToContents);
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
        const QModelIndex index = m_view->model()->index(row, std::max(0, selection->currentIndex().column()));
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(index);
    } else {
        m_view->selectionModel()->clearSelection();
    }
    m_syncing = false;
}

int DatasetGrid::viewRow(int row) const
{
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
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        m_emptyNote->resize(m_view->viewport()->size());
    return QWidget::eventFilter(watched, event);
}
