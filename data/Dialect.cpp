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

QString Dialect::updateStatement(const QString &table, const QStringList &columns, const QString &keyColumn) const
{
    QStringList assignments;
    for (const QString &column : columns)
        assignments << column + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, assignments.join(u", "), keyColumn);
}
