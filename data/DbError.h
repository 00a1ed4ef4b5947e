#pragma once

#include <QString>

#include <stdexcept>

// A failure of the database server or driver. Handlers let it travel up to the guard around the
// user's action, which shows the driver's text through the message service; the action stops there.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &driverText)
        : std::runtime_error(driverText.toStdString()), m_text(driverText) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// A write that found its row no longer as this program read it: someone else changed it meanwhile.
// Nothing was written; the changes stay pending, so that the user can choose what happens to them.
class StaleRowError : public DbError {
public:
    using DbError::DbError;
};
