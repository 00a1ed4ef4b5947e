#pragma once

#include "MemTable.h"

// tb_Drugs, the working copy of an admission's medicine record: a memory table whose lines can
// also be taken out (a deleted line leaves the working copy at once).
class DrugTable : public MemTable {
    Q_OBJECT
public:
    using MemTable::MemTable;

    // Removes the current line; the line after it, else the new last one, becomes current.
    void removeCurrent();
};
