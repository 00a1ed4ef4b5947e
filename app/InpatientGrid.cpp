/*
 * Shows the in-patient list. A DatasetTableModel turns the dataset into columns, a
 * PostedFilterProxy sorts by raw values and filters on the POSTED state, and a DatasetGrid adds
 * the footer. Clicking a header sorts only by record number or posting state. Right-clicking the
 * POSTED header opens the filter menu. The footer count is refreshed when the proxy resets or
 * changes its layout, and whenever the filter is set. The posted and draft colours are shared
 * through static functions.
 */
#include "InpatientGrid.h"

#include "AbstractDataset.h"
#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "Icons.h"
#include "SpanBar.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString dateTimeText(const QVariant &value)
{
    return Values::mdyTime12(value.toDateTime());
}

// The name cell's background: AGreenStyle for a posted summary, AYellowStyle for a draft.
QVariant stateBackground(const AbstractDataset &list, int row)
{
    // Reads CF4POSTED by field name. "Y" gives the posted colour and "N" the draft colour; any
    // other value or null gives no background, so the normal row colour shows.
    const QString state = Values::asString(list.valueAt(row, list.fieldIndex(u"CF4POSTED")));
    if (state == u"Y")
        return QBrush(InpatientGrid::postedColour());
    if (state == u"N")
        return QBrush(InpatientGrid::draftColour());
    return {};
}

QList<ColumnSpec> gridColumns()
{
    // Both icons are built once, on the first call, and reused by every later list.
    static const QIcon posted = Icons::posted(true), notPosted = Icons::posted(false);
    const Qt::Alignment centred = Qt::AlignCenter;
    // The filter reads column Posted of the source model expecting CF4POSTED, and sorting and
    // hiding use HospRecNo, CaseNo and Disposition as column numbers. Reordering these entries
    // changes what those numbers point at.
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
             // A null state shows no icon; "Y" shows the posted icon, and every other value shows
             // the not-posted icon.
             const QVariant state = list.valueAt(row, list.fieldIndex(u"CF4POSTED"));
             if (state.isNull())
                 return {};
             return Values::asString(state) == u"Y" ? posted : notPosted;
         },
         false},
    };
}

} // namespace

// Sorting (by record number or posting state) and the POSTED column's filter, which its header
// shows while it is on.
class PostedFilterProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    const QString &state() const { return m_state; }
    // An empty state turns the filter off. The header change is announced so the POSTED caption
    // and funnel icon redraw at once.
    void setState(const QString &state)
    {
        m_state = state;
        invalidateFilter();
        emit headerDataChanged(Qt::Horizontal, InpatientGrid::Posted, InpatientGrid::Posted);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal POSTED header changes, and only while a filter is set; every other
        // header shows as the source model gives it.
        if (orientation != Qt::Horizontal || section != InpatientGrid::Posted || m_state.isEmpty())
            return QSortFilterProxyModel::headerData(section, orientation, role);
        static const QIcon funnel = Icons::filter();
        switch (role) {
        case Qt::DisplayRole:
            return m_state == u"Y" ? QStringLiteral("POSTED\n(posted only)") : QStringLiteral("POSTED\n(not posted only)");
        case Qt::DecorationRole:
            return funnel;
        case Qt::ToolTipRole:
            return QStringLiteral("Filtered: right-click the header to show all patients");
        default:
            return QSortFilterProxyModel::headerData(section, orientation, role);
        }
    }

protected:
    // Example: with filter "N", a cell holding "" or null gives (false) == (false), so the row
    // shows. The "N" filter therefore keeps every row that is not "Y".
    bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override
    {
        if (m_state.isEmpty())
            return true;
        // Reads the raw edit value, because the displayed value of this column is an icon.
        const QString state = sourceModel()->index(sourceRow, InpatientGrid::Posted).data(Qt::EditRole).toString();
        return (state == u"Y") == (m_state == u"Y");
    }

private:
    QString m_state;
};

QColor InpatientGrid::postedColour()
{
    // Light enough for black text to read at well over the 4.5:1 contrast asked of normal text.
    return QColor(124, 205, 124);
}

QColor InpatientGrid::draftColour()
{
    // Pure yellow, which marks a draft in the PATIENT NAME cell.
    return QColor(255, 255, 0);
}

InpatientGrid::InpatientGrid(AbstractDataset &list, QWidget *parent) : QWidget(parent)
{
    m_proxy = new PostedFilterProxy;
    // Sorts by raw values rather than the formatted text, so dates and record numbers order by
    // value.
    m_proxy->setSortRole(Qt::EditRole);
    m_grid = new DatasetGrid(new DatasetTableModel(list, gridColumns()), m_proxy, QStringLiteral("inpatientTable"), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    QTableView *grid = m_grid->view();
    // Long names and diagnoses wrap: each row grows to its text as it comes into view.
    m_grid->fitRowsToText();
    QHeaderView *header = grid->horizontalHeader();
    // Long captions wrap onto a second line rather than being cut at narrow widths.
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Leaves room for two caption lines plus 8 pixels of padding.
    header->setMinimumHeight(2 * grid->fontMetrics().lineSpacing() + 8);
    header->setSectionsClickable(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);

    // Only the record number and the posting state sort by their header; the arrow stays on the
    // column the rows are sorted by (the header would move it to any column clicked).
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == HospRecNo || section == Posted) {
            // Example: clicking a new column sorts it ascending; clicking the sorted column again
            // flips it, ascending to descending and descending back to ascending.
            const bool ascending = m_proxy->sortColumn() != section || m_proxy->sortOrder() == Qt::DescendingOrder;
            m_proxy->sort(section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        }
        // Runs on every click, so the arrow the header moved to any other column goes back to the
        // sorted one.
        showSortColumn();
    });
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint &at) {
        if (header->logicalIndexAt(at) != Posted)
            return;
        QMenu menu;
        // The group makes the three choices exclusive, so only the current filter shows a check
        // mark.
        auto *choices = new QActionGroup(&menu);
        for (const auto &[caption, state] : {std::pair{"(All)", ""}, {"Posted", "Y"}, {"Not posted", "N"}}) {
            QAction *choice = menu.addAction(QString::fromLatin1(caption), this,
                                             [this, state = QString::fromLatin1(state)] { setPostedFilter(state); });
            choice->setCheckable(true);
            // "(All)" is checked when the state is empty, which means no filter is set.
            choice->setChecked(m_proxy->state() == QLatin1StringView(state));
            choices->addAction(choice);
        }
        // Blocks until a choice is made or the menu is dismissed; the menu and its actions are
        // deleted when the lambda returns.
        menu.exec(header->mapToGlobal(at));
    });
    // Keeps the footer count in step with resets and reordering; setPostedFilter also calls
    // updateFooter directly.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &InpatientGrid::updateFooter);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &InpatientGrid::updateFooter);
    connect(m_grid, &DatasetGrid::rowDoubleClicked, this, &InpatientGrid::rowDoubleClicked);
    showSortColumn();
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
    // Hides the column only in the view; the model and the filter are unchanged.
    m_grid->view()->setColumnHidden(Disposition, !visible);
}

void InpatientGrid::setPostedFilter(const QString &state)
{
    m_proxy->setState(state);
    updateFooter();
}

QString InpatientGrid::postedFilter() const
{
    return m_proxy->state();
}

void InpatientGrid::showSortColumn()
{
    QHeaderView *header = m_grid->view()->horizontalHeader();
    // Blocks the header's signals, so setting the indicator here sends no sortIndicatorChanged
    // that could start another sort.
    const QSignalBlocker quiet(header);
    // Before any sort the sort column is -1, so no arrow is shown.
    header->setSortIndicatorShown(m_proxy->sortColumn() >= 0);
    header->setSortIndicator(m_proxy->sortColumn(), m_proxy->sortOrder());
}

void InpatientGrid::updateFooter()
{
    // While the filter is on, the count says of how many (and takes the next column's room too).
    const QLocale english(QLocale::English);
    const bool filtered = !m_proxy->state().isEmpty();
    // The English locale adds group separators, for example 1234 becomes "1,234".
    QString count = english.toString(m_proxy->rowCount());
    if (filtered)
        count += QStringLiteral(" of ") + english.toString(m_proxy->sourceModel()->rowCount());
    // While filtered, the text spans HospRecNo through CaseNo, for example "No of Pat(s): 12 of
    // 40".
    m_grid->footer()->setSpans({{HospRecNo, filtered ? CaseNo : HospRecNo, QStringLiteral("No of Pat(s): ") + count,
                                 Qt::AlignLeft | Qt::AlignVCenter}});
    m_grid->footer()->show();
}
