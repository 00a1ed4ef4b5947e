#pragma once

#include "AbstractDataset.h"

// A memory table (`tb_…`): the row API without SQL. Opening it empties it; a posted row is
// stored at once.
class MemTable : public AbstractDataset {
    Q_OBJECT
public:
    explicit MemTable(QObject *parent = nullptr);

    void define(const QString &name, const FieldDefs &fields);
    void open() override;

    // Deletes the current row; the row after it, else the new last one, becomes current.
    void remove();

    // Keeps the rows sorted by the fields named, separated by ";" (empty: in order of posting).
    void setIndexFieldNames(const QString &names);

protected:
    bool keepsChanges() const override { return false; }
    int insertPosition() const override;

private:
    bool lessThan(const RowValues &a, const RowValues &b) const;

    QList<int> m_sortFields;
};
