#include "InpatientGrid.h"

#include "AbstractDataset.h"
#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "SpanBar.h"

#include <QHeaderView>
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

InpatientGrid::InpatientGrid(AbstractDataset &list, QWidget *parent) : QWidget(parent)
{
    m_proxy = new PostedFilterProxy;
    m_proxy->setSortRole(Qt::EditRole);
    m_grid = new DatasetGrid(new DatasetTableModel(list, gridColumns()), m_proxy, QStringLiteral("cxGrid1DBTableView1"), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    QTableView *grid = m_grid->view();
    // Two lines a row: long diagnoses wrap without measuring every row of a large list.
    grid->verticalHeader()->setDefaultSectionSize(2 * grid->fontMetrics().lineSpacing() + 6);
    QHeaderView *header = grid->horizontalHeader();
    // Long captions wrap onto a second line rather than being cut at narrow widths.
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setMinimumHeight(2 * grid->fontMetrics().lineSpacing() + 8);
    header->setSectionsClickable(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);

    // Only the record number and the posting state sort by their header.
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int section) {
        if (section != HospRecNo && section != Posted)
            return;
        const bool ascending = m_proxy->sortColumn() != section || m_proxy->sortOrder() == Qt::DescendingOrder;
        m_proxy->sort(section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(section, m_proxy->sortOrder());
    });
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint &at) {
        if (header->logicalIndexAt(at) != Posted)
            return;
        QMenu menu;
        menu.addAction(QStringLiteral("(All)"), this, [this] { setPostedFilter({}); });
        menu.addAction(QStringLiteral("Posted"), this, [this] { setPostedFilter(QStringLiteral("Y")); });
        menu.addAction(QStringLiteral("Not posted"), this, [this] { setPostedFilter(QStringLiteral("N")); });
        menu.exec(header->mapToGlobal(at));
    });
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &InpatientGrid::updateFooter);
    connect(m_grid, &DatasetGrid::rowDoubleClicked, this, &InpatientGrid::rowDoubleClicked);
    updateFooter();
}

QTableView *InpatientGrid::view() const
{
    return m_grid->view();
}

SpanBar *InpatientGrid::footer() const
{
    return m_grid->footer();
}

void InpatientGrid::setDispositionVisible(bool visible)
{
    m_grid->view()->setColumnHidden(Disposition, !visible);
}

void InpatientGrid::setPostedFilter(const QString &state)
{
    m_proxy->setState(state);
    updateFooter();
}

void InpatientGrid::updateFooter()
{
    m_grid->footer()->setSpans({{HospRecNo, HospRecNo,
                                 QStringLiteral("No of Pat(s): ") + QLocale(QLocale::English).toString(m_proxy->rowCount()),
                                 Qt::AlignLeft | Qt::AlignVCenter}});
    m_grid->footer()->show();
}
