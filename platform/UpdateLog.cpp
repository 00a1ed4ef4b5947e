/*
 * Appends time-stamped lines to the log file and echoes each one to standard error.
 */
#include "UpdateLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

UpdateLog::UpdateLog(const QString &programFolder) : m_path(QDir(programFolder).filePath(QLatin1StringView(fileName))) {}

void UpdateLog::write(const QString &text)
{
    const QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + text;
    std::fprintf(stderr, "%s\n", qPrintable(line));
    m_pending << line;
    QFile file(m_path);
    // When the file cannot be opened the line stays in m_pending; the next successful write puts
    // the waiting lines out first, in order.
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    for (const QString &waiting : std::as_const(m_pending))
        file.write(waiting.toUtf8() + '\n');
    m_pending.clear();
}
