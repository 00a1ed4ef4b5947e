#pragma once

#include <QString>

#include <stdexcept>

class QSqlError;

// A failure of the database server or driver. Handlers let it travel up to the guard around the
// user's action, which shows its text through the message service; the action stops there.
class DbError : public std::runtime_error {
public:
    // What the program was doing when the database failed.
    enum class Action { Connect, Read, Write };

    // A failure shown with this text as it is.
    explicit DbError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

    // The text shown: a plain sentence of what could not be done and what to check, a blank line,
    // then the driver's own words once.
    const QString &text() const { return m_text; }

    // What the database said of `error`, once (Qt joins the database's text and its own driver
    // text, which repeats it or adds a generic line: "Driver not loaded Driver not loaded").
    static QString driverWords(const QSqlError &error);
    // Whether the database refused because another connection holds a lock (SQLite's "database
    // is locked", SQL Server's lock time-out).
    static bool isLockWait(const QSqlError &error);
    // Whether the driver says the link to the server broke (ODBC's SQLSTATE 08S01, "Communication
    // link failure"): the SQL Server driver keeps the connection open after it.
    static bool isLinkFailure(const QSqlError &error);
    // Whether the database refused a text longer than its column: PostgreSQL's SQLSTATE 22001,
    // SQL Server's messages 8152 and 2628 ("String or binary data would be truncated"); and the
    // column the refusal names (2628 does), empty when it names none.
    static bool isTooLong(const QSqlError &error);
    static QString tooLongColumn(const QSqlError &error);

private:
    QString m_text;
};

// A write that found its row no longer as this program read it: someone else changed it meanwhile.
// Nothing was written; the changes stay pending, so that the user can choose what happens to them.
class StaleRowError : public DbError {
public:
    using DbError::DbError;
};
