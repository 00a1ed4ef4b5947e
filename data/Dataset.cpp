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
    if (isActive())
        throw std::logic_error(QStringLiteral("%1: SQL line changed while open").arg(name()).toStdString());
    if (number < 0 || number >= m_lines.size())
        throw std::logic_error(QStringLiteral("%1: no SQL line %2").arg(name()).arg(number).toStdString());
    m_lines[number] = text;
    m_lineValues[number].clear();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        m_lineValues[number].insert(it.key(), Values::forBinding(it.value()));
}

QVariantMap Dataset::boundValues() const
{
    QVariantMap all;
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
    if (isActive())
        close();
    const Connection::Busy busy;
    QSqlQuery query(m_connection.database());
    query.setForwardOnly(true);
    m_connection.noteStatement(sqlText());
    const QString sql = m_connection.dialect().adapt(sqlText());
    const QVariantMap values = boundValues();
    bool ok;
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
    QList<int> columns; // the result column of each field; -1 for a calculated one
    for (const FieldDef &def : defs) {
        const int column = def.calculated ? -1 : record.indexOf(def.name);
        if (column < 0 && !def.calculated && m_selectLine.isEmpty())
            throw m_connection.failure(DbError::Action::Read, QStringLiteral("%1: Field '%2' not found").arg(name(), def.name));
        columns.append(column);
    }
    QList<Row> rows;
    while (query.next()) {
        Row row;
        row.values = RowValues(layout());
        for (int field = 0; field < defs.size(); ++field) {
            if (columns[field] >= 0)
                row.values.set(field, Values::fromDriver(defs[field], query.value(columns[field])));
        }
        rows.append(std::move(row));
    }
    if (query.lastError().isValid())
        throw m_connection.failure(DbError::Action::Read, query.lastError());
    query.finish();
    ++m_fetches;
    setRows(std::move(rows));
}

bool Dataset::hasPendingUpdates() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &row) { return row.status != RowStatus::Unchanged; });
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
        const bool wanted = row.status == RowStatus::Inserted ? !row.values.isNull(i) && !(i == key && m_keyIsIdentity)
                                                              : row.values.get(i) != row.original.get(i);
        if (wanted) {
            columns << defs[i].name;
            fieldIndexes << i;
        }
    }
    return columns;
}

void Dataset::applyUpdates()
{
    checkBrowse();
    if (!hasPendingUpdates())
        return;
    const int key = fieldIndex(m_keyField);
    if (key < 0)
        throw std::logic_error(QStringLiteral("%1: no key field %2").arg(name(), m_keyField).toStdString());

    const Connection::Busy busy;
    QSqlDatabase db = m_connection.database();
    const Dialect &dialect = m_connection.dialect();
    // Inside a transaction of the connection the writes join it, and its rollback undoes them.
    const bool ownTransaction = !m_connection.inTransaction();
    if (ownTransaction && !db.transaction())
        throw m_connection.failure(DbError::Action::Write, db.lastError());
    const auto fail = [this, &db, ownTransaction](const auto &why) {
        if (ownTransaction)
            db.rollback();
        throw m_connection.failure(DbError::Action::Write, why);
    };

    QList<std::pair<int, QVariant>> newKeys; // row, identity: taken over once the transaction holds
    for (int r = 0; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        if (row.status == RowStatus::Unchanged)
            continue;
        QList<int> indexes;
        const QStringList columns = writableChanges(row, indexes);
        const bool insert = row.status == RowStatus::Inserted;
        if (!insert && columns.isEmpty())
            continue;
        const bool readIdentity = insert && m_keyIsIdentity;
        QSqlQuery query(db);
        const QString statement = insert ? dialect.insertStatement(m_updateTable, columns, readIdentity ? m_keyField : QString())
                                         : dialect.updateStatement(m_updateTable, columns, m_keyField);
        m_connection.noteStatement(statement);
        if (!query.prepare(statement))
            fail(query.lastError());
        for (int i : std::as_const(indexes)) {
            const QVariant value = row.values.get(i);
            query.addBindValue(value.isNull() ? Values::typedNull(fields()[i].type) : value);
        }
        if (!insert)
            query.addBindValue(row.original.get(key));
        if (!query.exec())
            fail(query.lastError());
        if (readIdentity) {
            const QVariant id = dialect.insertYieldsIdentity() ? (query.next() ? query.value(0) : QVariant()) : query.lastInsertId();
            if (id.isNull())
                fail(QStringLiteral("%1: the new row's %2 could not be read back").arg(m_updateTable, m_keyField));
            newKeys.append({r, id});
        }
    }
    if (ownTransaction && !db.commit())
        fail(db.lastError());

    // The rows count as written once the writes hold: now, or when the connection's transaction
    // commits (unless the rows have been replaced meanwhile).
    m_connection.afterCommit([this, key, newKeys, fetch = m_fetches] {
        if (m_fetches != fetch || isEmpty())
            return;
        for (Row &row : m_rows) {
            row.status = RowStatus::Unchanged;
            row.original = RowValues();
        }
        for (const auto &[r, id] : std::as_const(newKeys)) {
            m_rows[r].values.set(key, Values::toField(fields()[key], id));
            m_rows[r].calculated = false;
            if (!controlsDisabled())
                emit rowChanged(r);
        }
    });
}
