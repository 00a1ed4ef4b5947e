#include "Dialect.h"

#include <QRegularExpression>

namespace {

struct Rewrite {
    QRegularExpression pattern;
    QString replacement;
};

// SQLite keeps date-times as ISO text in the form Qt binds them ("2021-03-07T14:15:00.000"), so
// the server clock must read in the same form and local time to compare and sort with them.
// SQLite has no table hints; the write lock its transactions take at once serves instead.
const QList<Rewrite> &sqliteRewrites()
{
    static const QList<Rewrite> rewrites = {
        {QRegularExpression(QStringLiteral("\\bCURRENT_TIMESTAMP\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime')")},
        {QRegularExpression(QStringLiteral("\\bWITH\\s*\\(\\s*UPDLOCK\\s*,\\s*HOLDLOCK\\s*\\)"), QRegularExpression::CaseInsensitiveOption),
         QString()},
    };
    return rewrites;
}

} // namespace

QString Dialect::adapt(const QString &sql) const
{
    if (m_engine != SqlEngine::SQLite)
        return sql;
    QString adapted = sql;
    for (const Rewrite &rewrite : sqliteRewrites())
        adapted.replace(rewrite.pattern, rewrite.replacement);
    return adapted;
}

QString Dialect::insertStatement(const QString &table, const QStringList &columns, const QString &identityColumn) const
{
    const QString placeholders = QStringList(columns.size(), QStringLiteral("?")).join(u", ");
    const QString insert = columns.isEmpty()
                               ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u", "), placeholders);
    if (m_engine == SqlEngine::SqlServer && !identityColumn.isEmpty()) {
        // SCOPE_IDENTITY belongs to the batch, so it is read in the same one; NOCOUNT keeps the
        // row count of the insert from coming back as a first result.
        return QStringLiteral("SET NOCOUNT ON; %1; SELECT CAST(SCOPE_IDENTITY() AS BIGINT)").arg(insert);
    }
    return insert;
}

QString Dialect::updateStatement(const QString &table, const QStringList &columns, const QString &keyColumn,
                                 const QStringList &conditions) const
{
    QStringList assignments;
    for (const QString &column : columns)
        assignments << column + QStringLiteral(" = ?");
    const QStringList where = QStringList{keyColumn + QStringLiteral(" = ?")} + conditions;
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, assignments.join(u", "), where.join(QStringLiteral(" AND ")));
}

QString Dialect::nearTimeCondition(const QString &column) const
{
    // SQLite keeps date-times as text, with "T" or a blank between date and time: compared as
    // Julian day numbers, both forms are the same moment.
    if (m_engine == SqlEngine::SQLite)
        return QStringLiteral("julianday(%1) BETWEEN julianday(?) AND julianday(?)").arg(column);
    return QStringLiteral("%1 BETWEEN ? AND ?").arg(column);
}

QString Dialect::serverFactsStatement() const
{
    if (m_engine == SqlEngine::SQLite)
        return QStringLiteral("SELECT sqlite_version() AS VERSION, 'SQLite' AS EDITION, NULL AS DBNAME, NULL AS LOGINNAME");
    return QStringLiteral("SELECT CAST(SERVERPROPERTY('ProductVersion') AS VARCHAR(128)) AS VERSION, "
                          "CAST(SERVERPROPERTY('Edition') AS VARCHAR(128)) AS EDITION, DB_NAME() AS DBNAME, "
                          "SUSER_SNAME() AS LOGINNAME");
}

QString Dialect::columnsStatement() const
{
    if (m_engine == SqlEngine::SQLite)
        return QStringLiteral("SELECT name AS COLUMN_NAME, type AS DATA_TYPE, NULL AS CHARACTER_MAXIMUM_LENGTH, "
                              "NULL AS NUMERIC_PRECISION, NULL AS NUMERIC_SCALE, "
                              "CASE WHEN \"notnull\" = 1 OR pk = 1 THEN 'NO' ELSE 'YES' END AS IS_NULLABLE, "
                              "dflt_value AS COLUMN_DEFAULT FROM pragma_table_info(?)");
    // A table of the login's default schema comes before one of the same name in another schema.
    return QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE, "
                          "IS_NULLABLE, COLUMN_DEFAULT FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? "
                          "ORDER BY CASE WHEN TABLE_SCHEMA = SCHEMA_NAME() THEN 0 ELSE 1 END, ORDINAL_POSITION");
}
