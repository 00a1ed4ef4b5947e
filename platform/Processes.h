#pragma once

#include <QList>
#include <QString>

// The running processes of the calling user, as /proc shows them.
namespace Processes {

struct Running {
    qint64 pid;
    QString executable; // the whole path of the file it runs
};

// The processes whose real and effective user are the caller's real user, with their
// executables; a process whose executable cannot be read (a kernel thread, one just ended) is
// left out.
QList<Running> ofCurrentUser();
// The caller's processes that run the file at `path` (symbolic links resolved).
QList<qint64> running(const QString &path);
// Whether process `pid` still runs; a zombie has ended.
bool isAlive(qint64 pid);

} // namespace Processes

// Ends, with a normal termination (SIGTERM), every process of the calling user whose executable
// has the file name `name`, or is the file at the path `name`, matched as the file system matches
// names: case counts, and a path reaches its file through links and "..". Processes of other users
// are never touched, and the calling process is left to end itself in its own orderly way. Returns
// whether the last termination attempted succeeded; false when no process matched.
bool KillTask(const QString &name);
