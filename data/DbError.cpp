#include "DbError.h"

#include <QRegularExpression>
#include <QSqlError>

QString DbError::driverWords(const QSqlError &error)
{
    // The database's own text says what happened; Qt's driver text is a generic line ("Unable to
    // fetch row") or the same words again. It stands alone only when the database said nothing.
    const QString database = error.databaseText().trimmed();
    return database.isEmpty() ? error.driverText().trimmed() : database;
}

bool DbError::isLockWait(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // SQLite: 5 SQLITE_BUSY, 6 SQLITE_LOCKED; SQL Server: 1222 lock request time-out.
    return code == u"5" || code == u"6" || code == u"1222" ||
           error.databaseText().contains(QStringLiteral("database is locked"), Qt::CaseInsensitive);
}

bool DbError::isLinkFailure(const QSqlError &error)
{
    return error.databaseText().contains(QStringLiteral("Communication link failure"), Qt::CaseInsensitive);
}

bool DbError::isTooLong(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == u"22001" || code == u"8152" || code == u"2628" ||
           error.databaseText().contains(QStringLiteral("String or binary data would be truncated"), Qt::CaseInsensitive);
}

QString DbError::tooLongColumn(const QSqlError &error)
{
    // "String or binary data would be truncated in table 'db.dbo.T', column 'C'. Truncated value: '…'."
    static const QRegularExpression column(QStringLiteral("would be truncated in table '[^']*', column '([^']+)'"),
                                           QRegularExpression::CaseInsensitiveOption);
    return column.match(error.databaseText()).captured(1);
}
