#pragma once

#include "AbstractDataset.h"

#include <QStringList>
#include <QVariantMap>

class Connection;

// A query dataset: `brw_…` read only, `qry_…` editable with cached updates.
//
// Its SQL text is a list of numbered lines; a handler re-queries it by closing it, replacing one
// line (the filter line) and opening it again. Values never go into the text: a line carries
// named placeholders and the values travel beside it, bound when the statement runs:
//     ds.setLine(3, "WHERE HOSP.ID = :id", {{"id", id}});
class Dataset : public AbstractDataset {
    Q_OBJECT
public:
    explicit Dataset(Connection &connection, QObject *parent = nullptr);

    void define(const QString &name, const QStringList &lines, const FieldDefs &fields);
    // Makes the dataset editable: posted rows are written to `table`, keyed by `keyField`.
    // With `keyIsIdentity` the server assigns the key of a new row, which is read back.
    void setUpdateTarget(const QString &table, const QString &keyField, bool keyIsIdentity = true);

    // Replaces line `number` (from 0) while the dataset is closed; `values` are bound to the
    // line's placeholders.
    void setLine(int number, const QString &text, const QVariantMap &values = {});
    const QStringList &lines() const { return m_lines; }
    // The text an opening sends: the lines joined (line 0 as the last openSelecting chose, until
    // the next open()).
    QString sqlText() const;
    QVariantMap boundValues() const;

    // Runs the text and reads every row (the result set is released at once); the first row
    // becomes current. Throws DbError with the driver's text; the dataset then stays closed.
    void open() override;
    // The same with line 0 replaced, for this opening only, by `selectLine`: a select of fewer
    // columns, for a reader that needs only those. The fields it does not select read as null; the
    // next open() selects what line 0 says again.
    void openSelecting(const QString &selectLine);

    // Sends the posted rows in one transaction (or as part of the connection's open one): an
    // INSERT of each new row (reading back its identity) and an UPDATE of only the changed columns
    // of each edited row. On failure nothing is written, the changes stay pending and DbError
    // carries the driver's text; StaleRowError when a row's version columns no longer hold what
    // was read.
    void applyUpdates();
    bool hasPendingUpdates() const;
    // Drops every change not yet written: edited rows go back to their values as read, new rows go.
    void cancelUpdates();

    // Optimistic locking: an UPDATE is made only while these columns of the stored row still hold
    // the values this dataset read (null-safe; date-times to within the server clock's grain).
    void setVersionColumns(const QStringList &columns);
    // Columns that an UPDATE of a row always writes, changed or not (stamps that must name the
    // latest writer even where another's write left a different value in the stored row).
    void setAlwaysWritten(const QStringList &columns);
    // Makes the current row count as read from `stored`'s current row (a dataset over the same
    // table): the next UPDATE writes every column that differs from it, and expects its versions.
    // A new row not yet written becomes that UPDATE of the stored row, with its key.
    void rebaseOn(const AbstractDataset &stored);

    Connection &connection() const { return m_connection; }
    // The table posted rows are written to (empty for a read-only dataset).
    const QString &updateTable() const { return m_updateTable; }

protected:
    bool keepsChanges() const override { return true; }
    bool isReadOnly() const override { return m_updateTable.isEmpty(); }

private:
    void run();
    QStringList writableChanges(const Row &row, QList<int> &fieldIndexes) const;
    // The version conditions of an UPDATE of `row`, with the values they bind.
    QStringList versionConditions(const Row &row, QVariantList &values) const;
    void markApplied(const QList<std::pair<int, QVariant>> &newKeys);

    Connection &m_connection;
    QStringList m_lines;
    QList<QVariantMap> m_lineValues;
    QString m_selectLine; // line 0 of the last openSelecting
    QString m_updateTable;
    QString m_keyField;
    bool m_keyIsIdentity = true;
    QList<int> m_versionFields;
    QList<int> m_alwaysWritten;
};
