/*
 * Runs a dataset's numbered SQL lines with their bound values, reads every row into memory, and
 * writes the edited rows back as cached updates. define sets the lines and fields;
 * setUpdateTarget, setVersionColumns and setAlwaysWritten come after it, because the last two
 * resolve column names to field indexes when called. open and openSelecting go through run, which
 * replaces the rows. Edits leave rows marked Inserted or Modified, with the values as read kept in
 * `original`. applyUpdates turns those marks into INSERT and UPDATE statements inside one
 * transaction, and markApplied clears the marks only once that transaction commits.
 */
#include "Dataset.h"

#include "Connection.h"
#include "DbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

Dataset::Dataset(Connection &connection, QObject *parent) : AbstractDataset(parent), m_connection(connection) {}

void Dataset::define(const QString &name, const QStringList &lines, const FieldDefs &fields)
{
    setDefinition(name, fields);
    m_lines = lines;
    // One empty value map per line, so that setLine can index m_lineValues with the same number it
    // checks against m_lines.
    m_lineValues = QList<QVariantMap>(lines.size());
}

void Dataset::setUpdateTarget(const QString &table, const QString &keyField, bool keyIsIdentity)
{
    m_updateTable = table;
    m_keyField = keyField;
    m_keyIsIdentity = keyIsIdentity;
}

void Dataset::setLine(int number, const QString &text, const QVariantMap &values)
{
    // Lines and values only change while the dataset is closed, so the rows held always match the
    // text that produced them.
    if (isActive())
        throw std::logic_error(QStringLiteral("%1: SQL line changed while open").arg(name()).toStdString());
    if (number < 0 || number >= m_lines.size())
        throw std::logic_error(QStringLiteral("%1: no SQL line %2").arg(name()).arg(number).toStdString());
    m_lines[number] = text;
    // The line's earlier values are dropped first, so a placeholder the new text no longer names
    // is not bound.
    m_lineValues[number].clear();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        m_lineValues[number].insert(it.key(), Values::forBinding(it.value()));
}

QVariantMap Dataset::boundValues() const
{
    QVariantMap all;
    // The maps of all lines merge into one. When two lines use the same placeholder name, the
    // later line's value replaces the earlier one, because QMap::insert of a map overwrites
    // existing keys.
    for (const QVariantMap &values : m_lineValues)
        all.insert(values);
    return all;
}

QString Dataset::sqlText() const
{
    if (m_selectLine.isEmpty())
        return m_lines.join(u'\n');
    QStringList lines = m_lines;
    lines[0] = m_selectLine;
    return lines.join(u'\n');
}

void Dataset::open()
{
    // Clearing the select line here makes a plain open after openSelecting select every column
    // again, and restores the check for missing fields in run.
    m_selectLine.clear();
    run();
}

void Dataset::openSelecting(const QString &selectLine)
{
    m_selectLine = selectLine;
    run();
}

void Dataset::run()
{
    // Reopening an open dataset closes it first, so the old rows are let go before the new query
    // runs.
    if (isActive())
        close();
    const Connection::Busy busy;
    QSqlQuery query = m_connection.statement(sqlText());
    // The statement object is made from the text as written, while the text that is run is the one
    // the dialect has adapted.
    const QString sql = m_connection.dialect().adapt(sqlText());
    const QVariantMap values = boundValues();
    bool ok;
    // Without values the text runs directly. With values it is prepared and each value is bound to
    // ":name"; binding stops at the first failed step, and the query then runs only if every step
    // succeeded.
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        for (auto it = values.constBegin(); ok && it != values.constEnd(); ++it)
            query.bindValue(u':' + it.key(), it.value());
        ok = ok && query.exec();
    }
    if (!ok)
        throw m_connection.failure(DbError::Action::Read, query.lastError());

    // Map each stored field to its column of the result once, then read the rows.
    const QSqlRecord record = query.record();
    const FieldDefs &defs = fields();
    QList<int> readFields, readColumns; // the fields the result holds, and their columns
    for (int field = 0; field < defs.size(); ++field) {
        const FieldDef &def = defs[field];
        // Calculated fields never come from the result, so they get no column.
        const int column = def.calculated ? -1 : record.indexOf(def.name);
        // A field missing from the result is an error only for a full open. After openSelecting it
        // gets no column and stays null in every row.
        if (column < 0 && !def.calculated && m_selectLine.isEmpty())
            throw m_connection.failure(DbError::Action::Read, QStringLiteral("%1: Field '%2' not found").arg(name(), def.name));
        if (column >= 0) {
            readFields << field;
            readColumns << column;
        }
    }
    QList<Row> rows;
    // One packer is reused for every row: add fills in the fields read, and take hands over the
    // finished values and starts the next row empty.
    RowPacker packer(layout(), defs);
    while (query.next()) {
        for (qsizetype i = 0; i < readFields.size(); ++i)
            packer.add(readFields[i], query.value(readColumns[i]));
        Row row;
        row.values = packer.take();
        rows.append(std::move(row));
    }
    // An error while rows are being fetched shows only after next() returns false, so it is
    // checked here, before any rows are kept.
    if (query.lastError().isValid())
        throw m_connection.failure(DbError::Action::Read, query.lastError());
    query.finish();
    setRows(std::move(rows));
}

bool Dataset::hasPendingUpdates() const
{
    // Counts any row not marked Unchanged, including a Modified row whose values all match the
    // original again. applyUpdates skips such rows.
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &row) { return row.status != RowStatus::Unchanged; });
}

void Dataset::cancelUpdates()
{
    cancel();
    QList<Row> kept;
    for (Row &row : m_rows) {
        // Rows added since the last read are dropped outright.
        if (row.status == RowStatus::Inserted)
            continue;
        if (row.status == RowStatus::Modified) {
            // Edited rows get their values as read back, and the original is freed. Rows in any
            // other status are kept as they are.
            row.values = std::move(row.original);
            row.original = RowValues();
            row.status = RowStatus::Unchanged;
            row.calculated = false;
        }
        kept.append(std::move(row));
    }
    // The current row is clamped to the rows kept. For example, with row 5 current and 3 rows kept
    // it becomes 2; with no rows kept it becomes -1.
    const int current = std::min(currentRow(), int(kept.size()) - 1);
    setRows(std::move(kept));
    moveTo(current);
}

namespace {

QList<int> indexesOf(const Dataset &dataset, const QStringList &columns)
{
    QList<int> indexes;
    for (const QString &column : columns) {
        // A name that matches no field throws rather than being dropped, so every stored index
        // points to a real field.
        const int index = dataset.fieldIndex(column);
        if (index < 0)
            throw std::logic_error(QStringLiteral("%1: no field %2").arg(dataset.name(), column).toStdString());
        indexes << index;
    }
    return indexes;
}

// How far a date-time read back may be from the stored one: SQL Server's DATETIME keeps 1/300 s
// and hands it over rounded to the millisecond.
constexpr int clockGrainMs = 1;

} // namespace

void Dataset::setVersionColumns(const QStringList &columns)
{
    m_versionFields = indexesOf(*this, columns);
}

void Dataset::setAlwaysWritten(const QStringList &columns)
{
    m_alwaysWritten = indexesOf(*this, columns);
}

void Dataset::rebaseOn(const AbstractDataset &stored)
{
    checkBrowse();
    // Both datasets need a current row; otherwise nothing is rebased.
    if (currentRow() < 0 || currentRow() >= m_rows.size() || stored.currentRow() < 0)
        return;
    Row &row = m_rows[currentRow()];
    RowValues read(layout());
    const FieldDefs &defs = fields();
    for (int i = 0; i < defs.size(); ++i) {
        const int from = stored.fieldIndex(defs[i].name);
        // Only fields that are not calculated and that `stored` also has are copied, each
        // converted to this field's type. Any other field stays as a fresh RowValues holds it.
        if (!defs[i].calculated && from >= 0)
            read.set(i, Values::toField(defs[i], stored.valueAt(stored.currentRow(), from)));
    }
    // A new row becomes the update of the stored one: it takes that row's key.
    if (row.status == RowStatus::Inserted) {
        const int key = fieldIndex(m_keyField);
        // The key comes from `stored`, so the UPDATE that follows, keyed by `original`'s key,
        // finds the stored row.
        row.values.set(key, read.get(key));
        row.calculated = false;
    }
    row.original = std::move(read);
    row.status = RowStatus::Modified;
}

QStringList Dataset::writableChanges(const Row &row, QList<int> &fieldIndexes) const
{
    const FieldDefs &defs = fields();
    const int key = fieldIndex(m_keyField);
    QStringList columns;
    fieldIndexes.clear();
    for (int i = 0; i < defs.size(); ++i) {
        if (defs[i].calculated)
            continue;
        // For a new row every field that has a value is written, except a key the server assigns.
        // For an edited row, only the fields whose value differs from `original` are written.
        const bool wanted = row.status == RowStatus::Inserted ? !row.values.isNull(i) && !(i == key && m_keyIsIdentity)
                                                              : row.values.get(i) != row.original.get(i);
        if (wanted) {
            columns << defs[i].name;
            fieldIndexes << i;
        }
    }
    // Always-written columns join an UPDATE only when something else changed, so a row with no
    // real change still writes nothing. For example, with field 2 edited and a stamp field 7
    // always written, fieldIndexes becomes [2, 7].
    if (row.status == RowStatus::Modified && !columns.isEmpty()) {
        for (int i : m_alwaysWritten) {
            if (!fieldIndexes.contains(i)) {
                columns << defs[i].name;
                fieldIndexes << i;
            }
        }
    }
    return columns;
}

QStringList Dataset::versionConditions(const Row &row, QVariantList &values) const
{
    QStringList conditions;
    for (int i : m_versionFields) {
        const FieldDef &def = fields()[i];
        // The condition compares against the value as read (`original`), not the edited one.
        const QVariant read = Values::read(def, row.original.get(i));
        if (read.isNull()) {
            conditions << def.name + QStringLiteral(" IS NULL");
        } else if (def.type == FieldType::DateTime) {
            // A date-time binds two values, its moment minus and plus the grain, so `values` grows
            // in the same order as the placeholders in the conditions.
            conditions << m_connection.dialect().nearTimeCondition(def.name);
            const QDateTime moment = read.toDateTime();
            values << moment.addMSecs(-clockGrainMs) << moment.addMSecs(clockGrainMs);
        } else {
            conditions << def.name + QStringLiteral(" = ?");
            values << read;
        }
    }
    return conditions;
}

void Dataset::applyUpdates()
{
    checkBrowse();
    // With nothing pending, no transaction is opened and the key field is not checked.
    if (!hasPendingUpdates())
        return;
    const int key = fieldIndex(m_keyField);
    if (key < 0)
        throw std::logic_error(QStringLiteral("%1: no key field %2").arg(name(), m_keyField).toStdString());

    Connection::Transaction transaction(m_connection);
    QList<std::pair<int, QVariant>> newKeys; // row, identity: taken over once the transaction holds
    for (int r = 0; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        if (row.status == RowStatus::Unchanged)
            continue;
        QList<int> indexes;
        const QStringList columns = writableChanges(row, indexes);
        const bool insert = row.status == RowStatus::Inserted;
        // An edited row whose values all match `original` again is skipped without a statement.
        if (!insert && columns.isEmpty())
            continue;
        QVariantList values;
        for (int i : std::as_const(indexes)) {
            const QVariant value = row.values.get(i);
            // A null is sent as a typed null of the field's type rather than as a plain null.
            values << (value.isNull() ? Values::typedNull(fields()[i].type) : value);
        }
        if (insert) {
            // The identity is kept aside until the commit and not written into the row here, so a
            // rollback leaves the row still a new one without a key.
            const QVariant id = m_connection.insertRow(m_updateTable, columns, values, m_keyIsIdentity ? m_keyField : QString());
            if (m_keyIsIdentity)
                newKeys.append({r, id});
            continue;
        }
        QVariantList conditionValues;
        const QStringList conditions = versionConditions(row, conditionValues);
        // The row is found by the key as read, so an edit of the key field itself is written as a
        // change to the row that held the old key.
        const int written = m_connection.updateRow(m_updateTable, columns, values, m_keyField, row.original.get(key), conditions,
                                                   conditionValues);
        // A row count the driver cannot tell (-1) is taken as written.
        if (!conditions.isEmpty() && written == 0)
            throw StaleRowError(QStringLiteral("%1: the row was changed elsewhere since it was read; nothing was written.")
                                    .arg(m_updateTable));
    }
    // The generation at this point is captured, so the marks are cleared only if the rows are the
    // same ones that were just written.
    transaction.onCommit([this, newKeys, rows = generation()] {
        // Rows replaced meanwhile (the dataset reopened) have nothing left to mark.
        if (generation() == rows)
            markApplied(newKeys);
    });
    transaction.commit();
}

void Dataset::markApplied(const QList<std::pair<int, QVariant>> &newKeys)
{
    const int key = fieldIndex(m_keyField);
    for (Row &row : m_rows) {
        // Every row becomes Unchanged, including ones skipped because nothing in them differed.
        row.status = RowStatus::Unchanged;
        row.original = RowValues();
    }
    for (const auto &[r, id] : newKeys) {
        // `r` is the row's position when it was written. The generation check in applyUpdates
        // keeps that position valid here.
        m_rows[r].values.set(key, Values::toField(fields()[key], id));
        m_rows[r].calculated = false;
        // The view hears of the new key only while controls are enabled.
        if (!controlsDisabled())
            emit rowChanged(r);
    }
}
