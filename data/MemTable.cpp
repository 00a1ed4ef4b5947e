/*
 * Holds a dataset's rows only in memory, optionally kept in order by a list of sort fields
 * compared left to right.
 */
#include "MemTable.h"

#include <algorithm>

MemTable::MemTable(QObject *parent) : AbstractDataset(parent) {}

void MemTable::define(const QString &name, const FieldDefs &fields)
{
    setDefinition(name, fields);
}

void MemTable::open()
{
    setRows({});
}

void MemTable::remove()
{
    checkBrowse();
    const int row = currentRow();
    if (row < 0 || row >= recordCount())
        return;
    m_rows.removeAt(row);
    setRows(std::move(m_rows));
    // Reselects by position, so the row that followed the removed one becomes current.
    moveTo(row);
}

void MemTable::setIndexFieldNames(const QString &names)
{
    m_sortFields.clear();
    for (const QString &fieldName : names.split(u';', Qt::SkipEmptyParts))
        m_sortFields << requireField(fieldName.trimmed());
    // The field list is stored even while the table is closed; rows are re-sorted only when the
    // table is open.
    if (m_sortFields.isEmpty() || !isActive())
        return;
    checkBrowse();
    std::stable_sort(m_rows.begin(), m_rows.end(), [this](const Row &a, const Row &b) { return lessThan(a.values, b.values); });
    setRows(std::move(m_rows));
}

namespace {

// Nulls sort first.
int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    const QPartialOrdering order = QVariant::compare(a, b);
    // Unordered results count as equal.
    return order == QPartialOrdering::Less ? -1 : order == QPartialOrdering::Greater ? 1 : 0;
}

} // namespace

bool MemTable::lessThan(const RowValues &a, const RowValues &b) const
{
    for (int field : m_sortFields) {
        if (const int order = compareValues(a.get(field), b.get(field)))
            return order < 0;
    }
    return false;
}

int MemTable::insertPosition() const
{
    if (m_sortFields.isEmpty())
        return int(m_rows.size());
    // upper_bound places the edit buffer after every row equal to it, so rows with equal keys keep
    // their posting order.
    const auto at = std::upper_bound(m_rows.cbegin(), m_rows.cend(), buffer(),
                                     [this](const RowValues &v, const Row &row) { return lessThan(v, row.values); });
    return int(at - m_rows.cbegin());
}
