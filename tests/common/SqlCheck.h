#pragma once

#include <QByteArray>
#include <QString>

// The T-SQL syntax checker of tools/sqlcheck (node-sql-parser), for the statements the program
// sends to SQL Server. Input: statements, each ended by a line holding only "GO".
namespace SqlCheck {

// Why the checker cannot run here (no Node.js, or its packages not installed); empty when it can.
QString unavailable();

struct Run {
    int exitCode = -1;
    QString output;
};
Run run(const QByteArray &input);

} // namespace SqlCheck
