#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

class QSqlDatabase;

// Inserts rows into one table through one prepared statement. The table's ID column, when it has
// one, is the writer's business: left to the database where the schema declares it an identity,
// written from the writer's own count otherwise. Either way the rows of a freshly created table
// are numbered 1, 2, 3… in insertion order, and `insert` returns that number, so the generator
// knows every key without asking the database.
class TableWriter {
public:
    TableWriter(QSqlDatabase &db, const QString &table, const QStringList &columns);

    // Values in the order of the constructor's columns; a null QVariant writes NULL.
    qint64 insert(const QVariantList &values);

    // A row of a wide table, filled by column name; columns not set stay NULL.
    class Row {
    public:
        Row &set(const QString &column, const QVariant &value);
        const QVariantList &values() const { return m_values; }

    private:
        friend class TableWriter;
        explicit Row(const TableWriter &writer);
        const TableWriter *m_writer;
        QVariantList m_values;
    };
    Row row() const { return Row(*this); }
    qint64 insert(const Row &row) { return insert(row.values()); }

    // The number the next inserted row will get.
    qint64 nextId() const { return m_count + 1; }

private:
    QString m_table;
    QStringList m_columns;
    QHash<QString, int> m_index;
    QSqlQuery m_query;
    bool m_writesId = false;
    bool m_idIsIdentity = false;
    qint64 m_count = 0;
};

// A Y/N flag as the hospital information system's tables hold them.
inline QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}
