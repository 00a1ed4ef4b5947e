/*
 * Builds one prepared INSERT for a table and numbers each inserted row from a running count. The
 * constructor asks the schema whether the ID column is an identity left to the database or a
 * column to write from that count. It also indexes the given columns by name for Row::set. insert
 * binds the optional ID first, then the values in constructor column order, turning UTC date-times
 * into zone-less local ones. A Row gathers values by name into that same order before insert takes
 * them.
 */
#include "TableWriter.h"

#include "DbError.h"
#include "schema/Schema.h"

#include <QSqlError>

#include <stdexcept>

TableWriter::TableWriter(QSqlDatabase &db, const QString &table, const QStringList &columns)
    : m_table(table), m_columns(columns), m_query(db)
{
    const TableDef *def = Schema::table(table);
    if (!def)
        throw std::logic_error("demo: the schema has no table " + table.toStdString());
    // Only a table with an ID column sets either flag; without one, insert binds just the given
    // values and skips the identity check.
    if (def->column(u"ID")) {
        m_idIsIdentity = def->identityColumn().compare(u"ID", Qt::CaseInsensitive) == 0;
        m_writesId = !m_idIsIdentity;
    }

    QStringList written = columns;
    if (m_writesId)
        written.prepend(QStringLiteral("ID"));
    // The index holds positions in `columns`, not in `written`, because Row values never include
    // the ID. For example, columns {NAME, AGE} with a written ID give (ID, NAME, AGE), NAME→0 and
    // AGE→1, and binds at positions 0 (ID), 1 and 2.
    for (int i = 0; i < columns.size(); ++i)
        m_index.insert(columns.at(i), i);

    QStringList marks;
    marks.fill(QStringLiteral("?"), written.size());
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, written.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    if (!m_query.prepare(sql))
        throw DbError(table + QLatin1String(": ") + m_query.lastError().text());
}

qint64 TableWriter::insert(const QVariantList &values)
{
    Q_ASSERT(values.size() == m_columns.size());
    // The count rises before binding, so the first row gets 1; it has already risen when exec then
    // throws.
    ++m_count;
    int position = 0;
    if (m_writesId)
        m_query.bindValue(position++, m_count);
    for (const QVariant &value : values) {
        if (value.typeId() == QMetaType::QDateTime) {
            // Wall-clock time reckoned in UTC (WallClock.h): stored as that local date and time.
            // A time the machine's zone skips (its spring-forward hour) is no valid local time and
            // would be stored as NULL; the hour after it is.
            const QDateTime moment = value.toDateTime();
            // A date and time with no zone argument make a local-time QDateTime, keeping the UTC
            // value's wall-clock reading.
            QDateTime local(moment.date(), moment.time());
            if (!local.isValid())
                local = QDateTime(moment.date(), moment.time().addSecs(3600));
            m_query.bindValue(position++, local);
        } else {
            m_query.bindValue(position++, value);
        }
    }
    if (!m_query.exec())
        throw DbError(m_table + QLatin1String(": ") + m_query.lastError().text());

    // The numbering relies on a fresh table; a driver that reports the identity lets us prove it.
    if (m_idIsIdentity) {
        const QVariant assigned = m_query.lastInsertId();
        // A driver that reports no id gives an invalid QVariant, and the check is skipped.
        if (assigned.isValid() && assigned.toLongLong() != m_count)
            throw DbError(m_table + QLatin1String(": the table was not empty (identity ")
                          + assigned.toString() + QLatin1String(" for row ") + QString::number(m_count)
                          + QLatin1Char(')'));
    }
    return m_count;
}

TableWriter::Row::Row(const TableWriter &writer) : m_writer(&writer)
{
    m_values.resize(writer.m_columns.size());
}

TableWriter::Row &TableWriter::Row::set(const QString &column, const QVariant &value)
{
    const auto found = m_writer->m_index.constFind(column);
    if (found == m_writer->m_index.cend())
        throw std::logic_error("demo: " + m_writer->m_table.toStdString() + " has no written column "
                               + column.toStdString());
    // Setting the same column twice keeps the later value; columns never set stay null QVariants
    // from the resize.
    m_values[*found] = value;
    return *this;
}
