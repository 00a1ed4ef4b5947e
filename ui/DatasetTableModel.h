#pragma once

#include <QAbstractTableModel>

#include <functional>

class AbstractDataset;

// One column of a grid over a dataset.
struct ColumnSpec {
    QString caption;
    QString field;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The cell's text from the field's value; the field's own text when unset.
    std::function<QString(const QVariant &)> format = {};
    // Per-row look, from the dataset's row: a background brush, an icon; empty QVariant for none.
    std::function<QVariant(const AbstractDataset &, int row)> background = {};
    std::function<QVariant(const AbstractDataset &, int row)> decoration = {};
    bool showText = true; // false for columns that show only their icon
};

// A read-only table model over a dataset: one row per row of the dataset, one column per spec.
// It follows the dataset's signals, so a grid repaints when the dataset is refilled or a row changes.
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetTableModel(AbstractDataset &dataset, QList<ColumnSpec> columns, QObject *parent = nullptr);

    AbstractDataset &dataset() const { return m_dataset; }
    const QList<ColumnSpec> &columns() const { return m_columns; }
    int columnOf(const QString &field) const; // -1 when no column shows the field

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    AbstractDataset &m_dataset;
    QList<ColumnSpec> m_columns;
    QList<int> m_fieldIndexes;
};
