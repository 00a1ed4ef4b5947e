/*
 * Deletes the current row and moves to whatever row takes its place.
 */
#include "DrugTable.h"

void DrugTable::removeCurrent()
{
    checkBrowse();
    const int row = currentRow();
    if (row < 0 || row >= recordCount())
        return;
    m_rows.removeAt(row);
    setRows(std::move(m_rows));
    moveTo(row);
}
