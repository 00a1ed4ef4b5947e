/*
 * Presents a dataset as a flat read-only table whose columns come from the specs, each resolved
 * once to a field index in the constructor. The dataset's reset becomes a model reset and its
 * rowChanged a dataChanged across the whole row; data reads each value straight from the dataset,
 * by role.
 */
#include "DatasetTableModel.h"

#include "AbstractDataset.h"

DatasetTableModel::DatasetTableModel(AbstractDataset &dataset, QList<ColumnSpec> columns, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_columns(std::move(columns))
{
    for (const ColumnSpec &column : std::as_const(m_columns)) {
        // Indexes kept parallel to m_columns.
        m_fieldIndexes << dataset.fieldIndex(column.field);
        Q_ASSERT_X(m_fieldIndexes.last() >= 0, "DatasetTableModel", qPrintable(dataset.name() + u'.' + column.field));
    }
    connect(&dataset, &AbstractDataset::reset, this, [this] {
        // Nothing is cached, so an empty reset makes views ask again for counts and data.
        beginResetModel();
        endResetModel();
    });
    connect(&dataset, &AbstractDataset::rowChanged, this, [this](int row) {
        // A row outside the present count is ignored.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

int DatasetTableModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // Matched without regard to case.
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DatasetTableModel::rowCount(const QModelIndex &parent) const
{
    // An inactive dataset shows no rows.
    return parent.isValid() || !m_dataset.isActive() ? 0 : m_dataset.recordCount();
}

int DatasetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const ColumnSpec &column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        if (!column.showText)
            return {};
        const QVariant value = m_dataset.valueAt(index.row(), m_fieldIndexes[index.column()]);
        return column.format ? column.format(value) : Values::asString(value);
    }
    case Qt::ToolTipRole: {
        // The whole text, also where the cell cuts it.
        const QString text = column.showText ? data(index, Qt::DisplayRole).toString() : QString();
        return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::EditRole:
        // The raw field value, unformatted.
        return m_dataset.valueAt(index.row(), m_fieldIndexes[index.column()]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    case Qt::BackgroundRole:
        return column.background ? column.background(m_dataset, index.row()) : QVariant();
    case Qt::DecorationRole:
        return column.decoration ? column.decoration(m_dataset, index.row()) : QVariant();
    default:
        return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    return {};
}
