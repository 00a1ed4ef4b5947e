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

// PostgreSQL compares a number with LIKE only once it is made text (SQL Server converts it
// itself): the program's numbers are its ID columns, "ID" or ending in it. A LIKE without ESCAPE
// escapes with the backslash there, so a "\" the user searches for would be no character of its
// own: none is named instead, as on the other engines. LIKE matches regardless of case, as under
// the hospital server's usual collation: ILIKE. The library's unit code is a number in LIB_UNIT and
// text in LIB_MEDICINE: SQL Server converts the text to the number to join them (a blank to 0),
// PostgreSQL is told to (a blank joins none).
const QList<Rewrite> &postgreSqlRewrites()
{
    static const QList<Rewrite> rewrites = {
        {QRegularExpression(QStringLiteral("\\bLIB_UNIT\\.UNITCODE\\s*=\\s*LIB_MEDICINE\\.UNITCODE\\b"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("LIB_UNIT.UNITCODE = CAST(NULLIF(TRIM(LIB_MEDICINE.UNITCODE), '') AS INTEGER)")},
        {QRegularExpression(QStringLiteral("\\b((?:\\w+\\.)?\\w*ID)\\s+(?i:LIKE)\\b")),
         QStringLiteral("CAST(\\1 AS VARCHAR) LIKE")},
        {QRegularExpression(QStringLiteral("\\bLIKE\\s+(:\\w++|\\?)(?!\\s*ESCAPE\\b)"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("LIKE \\1 ESCAPE ''")},
        {QRegularExpression(QStringLiteral("\\bLIKE\\b"), QRegularExpression::CaseInsensitiveOption), QStringLiteral("ILIKE")},
    };
    return rewrites;
}

// SQL Server's locking hint on a read, which PostgreSQL states after the statement.
const QRegularExpression &lockingHint()
{
    static const QRegularExpression hint(QStringLiteral("\\s*\\bWITH\\s*\\(\\s*UPDLOCK\\s*,\\s*HOLDLOCK\\s*\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return hint;
}

QString rewritten(QString sql, const QList<Rewrite> &rewrites)
{
    for (const Rewrite &rewrite : rewrites)
        sql.replace(rewrite.pattern, rewrite.replacement);
    return sql;
}

} // namespace

QString Dialect::adapt(const QString &sql) const
{
    switch (m_engine) {
    case SqlEngine::SQLite:
        return rewritten(sql, sqliteRewrites());
    case SqlEngine::SqlServer:
        return sql;
    case SqlEngine::PostgreSql:
        break;
    }
    QString adapted = rewritten(sql, postgreSqlRewrites());
    if (adapted.contains(lockingHint())) {
        // The rows read stay locked until the transaction ends. PostgreSQL cannot lock a row that
        // is not there, as SQL Server's range lock does: a writer that must hold a range also
        // holds its table (Connection::holdTable).
        adapted.remove(lockingHint());
        static const QRegularExpression end(QStringLiteral("\\s*;?\\s*\\z"));
        const QRegularExpressionMatch tail = end.match(adapted);
        adapted.replace(tail.capturedStart(), tail.capturedLength(), QStringLiteral(" FOR UPDATE"));
    }
    return adapted;
}

QString Dialect::insertStatement(const QString &table, const QStringList &columns, const QString &identityColumn) const
{
    const QString placeholders = QStringList(columns.size(), QStringLiteral("?")).join(u", ");
    const QString insert = columns.isEmpty()
                               ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u", "), placeholders);
    if (identityColumn.isEmpty())
        return insert;
    switch (m_engine) {
    case SqlEngine::SQLite:
        return insert;
    case SqlEngine::SqlServer:
        // SCOPE_IDENTITY belongs to the batch, so it is read in the same one; NOCOUNT keeps the
        // row count of the insert from coming back as a first result.
        return QStringLiteral("SET NOCOUNT ON; %1; SELECT CAST(SCOPE_IDENTITY() AS BIGINT)").arg(insert);
    case SqlEngine::PostgreSql:
        return QStringLiteral("%1 RETURNING %2").arg(insert, identityColumn);
    }
    Q_UNREACHABLE();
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
    if (m_engine == SqlEngine::PostgreSql)
        return QStringLiteral("SELECT current_setting('server_version') AS VERSION, 'PostgreSQL' AS EDITION, "
                              "current_database() AS DBNAME, current_user AS LOGINNAME");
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
    if (m_engine == SqlEngine::PostgreSql) {
        // Names are kept in lower case. Text without a limit states none; an identity column is
        // filled by the server, as one with a default is.
        return QStringLiteral("SELECT column_name AS COLUMN_NAME, data_type AS DATA_TYPE, "
                              "COALESCE(character_maximum_length, CASE WHEN data_type = 'text' THEN -1 END) AS "
                              "CHARACTER_MAXIMUM_LENGTH, numeric_precision AS NUMERIC_PRECISION, numeric_scale AS "
                              "NUMERIC_SCALE, is_nullable AS IS_NULLABLE, CASE WHEN is_identity = 'YES' THEN 'identity' "
                              "ELSE column_default END AS COLUMN_DEFAULT FROM information_schema.columns "
                              "WHERE table_name = lower(?) "
                              "ORDER BY CASE WHEN table_schema = current_schema() THEN 0 ELSE 1 END, ordinal_position");
    }
    return QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE, "
                          "IS_NULLABLE, COLUMN_DEFAULT FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? "
                          "ORDER BY CASE WHEN TABLE_SCHEMA = SCHEMA_NAME() THEN 0 ELSE 1 END, ORDINAL_POSITION");
}
