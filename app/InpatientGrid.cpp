#include "InpatientGrid.h"

#include "AbstractDataset.h"
#include "DatasetTableModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

// Sorting (by record number or posting state) and the POSTED column's filter.
class PostedFilterProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setState(const QString &state)
    {
        m_state = state;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override
    {
        if (m_state.isEmpty())
            return true;
        const QString state = sourceModel()->index(sourceRow, InpatientGrid::Posted).data(Qt::EditRole).toString();
        return (state == u"Y") == (m_state == u"Y");
    }

private:
    QString m_state;
};

namespace {

QIcon stateIcon(bool posted)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(posted ? QColor(0, 128, 0) : QColor(160, 160, 160));
    painter.drawEllipse(1, 1, 14, 14);
    painter.setPen(QPen(Qt::white, 2));
    if (posted)
        painter.drawPolyline(QPolygonF({{4.5, 8.5}, {7, 11}, {11.5, 5}}));
    else
        painter.drawLine(QPointF(5, 8), QPointF(11, 8));
    return QIcon(pixmap);
}

QString dateTimeText(const QVariant &value)
{
    return Values::mdyTime12(value.toDateTime());
}

// The name cell's background: AGreenStyle for a posted summary, AYellowStyle for a draft.
QVariant stateBackground(const AbstractDataset &list, int row)
{
    const QString state = Values::asString(list.valueAt(row, list.fieldIndex(u"CF4POSTED")));
    if (state == u"Y")
        return QBrush(QColor(0, 128, 0));
    if (state == u"N")
        return QBrush(QColor(255, 255, 0));
    return {};
}

QList<ColumnSpec> gridColumns()
{
    static const QIcon posted = stateIcon(true), notPosted = stateIcon(false);
    const Qt::Alignment centred = Qt::AlignCenter;
    return {
        {"HOSPREC NO.", "ID"},
        {"CASE NO.", "CASENO"},
        {"PATIENT NAME", "PATNAME", Qt::AlignLeft | Qt::AlignVCenter, {}, stateBackground},
        {"ADM. TYPE", "ADMISSIONTYPE", centred},
        {"DATETIME ADMITTED", "DATETIMEADMITTED", Qt::AlignLeft | Qt::AlignVCenter, dateTimeText},
        {"DATETIME DISCHARGED", "DATETIMEDISCHARGED", Qt::AlignLeft | Qt::AlignVCenter, dateTimeText},
        {"ADMITTING DIAGNOSIS", "ADMITINGDIAGNOSIS"},
        {"ATTENDING PHYSICIAN", "ATNDGPHYSNAME"},
        {"DISPOSITION", "DISPOSITION"},
        {"POSTED", "CF4POSTED", centred, {}, {},
         [](const AbstractDataset &list, int row) -> QVariant {
             const QVariant state = list.valueAt(row, list.fieldIndex(u"CF4POSTED"));
             if (state.isNull())
                 return {};
             return Values::asString(state) == u"Y" ? posted : notPosted;
         },
         false},
    };
}

} // namespace

InpatientGrid::InpatientGrid(AbstractDataset &list, QWidget *parent) : QWidget(parent), m_list(list)
{
    m_model = new DatasetTableModel(list, gridColumns(), this);
    m_proxy = new PostedFilterProxy(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(Qt::EditRole);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_view->setModel(m_proxy);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(true);
    m_view->setShowGrid(true);
    m_view->setAlternatingRowColors(false);
    m_view->verticalHeader()->hide();
    // Two lines a row: long diagnoses wrap without measuring every row of a large list.
    m_view->verticalHeader()->setDefaultSectionSize(2 * m_view->fontMetrics().lineSpacing() + 6);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Long captions wrap onto a second line rather than being cut at narrow widths.
    m_view->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    m_view->horizontalHeader()->setMinimumHeight(2 * m_view->fontMetrics().lineSpacing() + 8);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);

    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("lblPatientCount"));
    m_emptyNote = new QLabel(QStringLiteral("No Data To Display"), m_view->viewport());
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_view->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    // Only the record number and the posting state sort by their header.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section != HospRecNo && section != Posted)
            return;
        const bool ascending = m_proxy->sortColumn() != section || m_proxy->sortOrder() == Qt::DescendingOrder;
        m_proxy->sort(section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        m_view->horizontalHeader()->setSortIndicatorShown(true);
        m_view->horizontalHeader()->setSortIndicator(section, m_proxy->sortOrder());
        showCurrentRow();
    });
    connect(m_view->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_view->horizontalHeader()->logicalIndexAt(at) != Posted)
            return;
        QMenu menu;
        menu.addAction(QStringLiteral("(All)"), this, [this] { setPostedFilter({}); });
        menu.addAction(QStringLiteral("Posted"), this, [this] { setPostedFilter(QStringLiteral("Y")); });
        menu.addAction(QStringLiteral("Not posted"), this, [this] { setPostedFilter(QStringLiteral("N")); });
        menu.exec(m_view->horizontalHeader()->mapToGlobal(at));
    });

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_syncing || !current.isValid())
            return;
        m_syncing = true;
        m_list.moveTo(m_proxy->mapToSource(current).row());
        m_syncing = false;
    });
    connect(&list, &AbstractDataset::currentChanged, this, &InpatientGrid::showCurrentRow);
    connect(&list, &AbstractDataset::reset, this, &InpatientGrid::updateFooter);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &InpatientGrid::updateFooter);
    connect(m_view, &QTableView::doubleClicked, this, &InpatientGrid::rowDoubleClicked);
    updateFooter();
}

void InpatientGrid::setDispositionVisible(bool visible)
{
    m_view->setColumnHidden(Disposition, !visible);
}

void InpatientGrid::setPostedFilter(const QString &state)
{
    m_proxy->setState(state);
    updateFooter();
    showCurrentRow();
}

void InpatientGrid::showCurrentRow()
{
    if (m_syncing)
        return;
    const int row = m_list.currentRow();
    const QModelIndex index = row >= 0 && row < m_model->rowCount() ? m_proxy->mapFromSource(m_model->index(row, 0)) : QModelIndex();
    m_syncing = true;
    if (index.isValid()) {
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(index);
    } else {
        m_view->selectionModel()->clearSelection();
    }
    m_syncing = false;
}

bool InpatientGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        m_emptyNote->resize(m_view->viewport()->size());
    return QWidget::eventFilter(watched, event);
}

void InpatientGrid::updateFooter()
{
    const int rows = m_proxy->rowCount();
    m_footer->setText(QStringLiteral("No of Pat(s): ") + QLocale(QLocale::English).toString(rows));
    m_emptyNote->setVisible(rows == 0);
}
