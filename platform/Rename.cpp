/*
 * Renames with renameat2, swapping two paths or moving without replacing, then fsyncs the target's
 * folder and, when it differs, the source's folder.
 */
#include "Rename.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Rename {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes the names a folder holds to the disk: the rename is lost in a power cut otherwise.
bool syncFolderOf(const QString &path, QString &error)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = folder >= 0 && ::fsync(folder) == 0;
    // errno still belongs to the failed open or fsync here; close() comes after, so it cannot
    // overwrite the reason.
    if (!synced)
        error = systemError();
    if (folder >= 0)
        ::close(folder);
    return synced;
}

bool renamed(const QString &from, const QString &to, unsigned int flags, QString &error)
{
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(), flags) != 0) {
        error = systemError();
        return false;
    }
    // A shared folder is synced once; a failed sync fails the call although the rename itself has
    // already happened.
    return syncFolderOf(to, error) && (QFileInfo(from).absolutePath() == QFileInfo(to).absolutePath() || syncFolderOf(from, error));
}

} // namespace

bool exchange(const QString &first, const QString &second, QString &error)
{
    return renamed(first, second, RENAME_EXCHANGE, error);
}

bool move(const QString &from, const QString &to, QString &error)
{
    return renamed(from, to, RENAME_NOREPLACE, error);
}

} // namespace Rename
