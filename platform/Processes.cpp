#include "Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The real and effective user ids from /proc/<pid>/status ("Uid:\treal\teffective\tsaved\tfs").
bool ownedByCaller(const QString &processFolder)
{
    QFile status(processFolder + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // /proc files tell no size: read until the end rather than asking where it is.
    const QByteArray text = status.readAll();
    const qsizetype start = text.indexOf("\nUid:");
    if (start < 0)
        return false;
    const QList<QByteArray> ids = text.mid(start + 5, text.indexOf('\n', start + 1) - start - 5).simplified().split(' ');
    const uint me = ::getuid();
    return ids.size() >= 2 && ids[0].toUInt() == me && ids[1].toUInt() == me;
}

// The file a process runs; empty when it cannot be read. (QFile::symLinkTarget gives nothing for
// these links.)
QString executableOf(const QString &processFolder)
{
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(processFolder + QStringLiteral("/exe")).constData(), target, sizeof target);
    return length > 0 && size_t(length) < sizeof target ? QFile::decodeName(QByteArray(target, length)) : QString();
}

// A path as /proc names the file a process runs: absolute, links resolved.
QString asRunFrom(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
}

} // namespace

namespace Processes {

QList<Running> ofCurrentUser()
{
    QList<Running> processes;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        if (!ownedByCaller(folder))
            continue;
        const QString executable = executableOf(folder);
        if (!executable.isEmpty())
            processes.append({pid, executable});
    }
    return processes;
}

QList<qint64> running(const QString &path)
{
    const QString wanted = asRunFrom(path);
    QList<qint64> pids;
    for (const Running &process : ofCurrentUser()) {
        if (process.executable == wanted)
            pids.append(process.pid);
    }
    return pids;
}

bool isAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (command) state …": the command may hold blanks and parentheses, the state follows the last ")".
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() && text[close + 2] != 'Z' && text[close + 2] != 'X';
}

} // namespace Processes

bool KillTask(const QString &name)
{
    // Names are compared as this file system compares them: case counts.
    const QString path = name.contains(u'/') ? asRunFrom(name) : QString();
    const qint64 self = QCoreApplication::applicationPid();
    bool lastOutcome = false;
    for (const Processes::Running &process : Processes::ofCurrentUser()) {
        if (process.pid == self)
            continue;
        if (QFileInfo(process.executable).fileName() != name && process.executable != path)
            continue;
        lastOutcome = ::kill(pid_t(process.pid), SIGTERM) == 0;
    }
    return lastOutcome;
}
