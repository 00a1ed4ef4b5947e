/*
 * Decides whether a folder is a whole build and what else it holds by comparing three sets of
 * relative paths: the files found below the folder, the names in the folder's own list file, and
 * the workstation's files. faultOfBuild compares the first two both ways; unknownFiles reports
 * what lies in neither the list nor the workstation set. The workstation set depends on
 * config.txt, which is read from the working folder first and from the folder only when the
 * working folder has none. carryWorkstationFiles copies whichever of those files exist, each
 * through a QSaveFile that takes the target's name only once it is fully written.
 */
#include "InstalledFolder.h"

#include "Config.h"
#include "UpdateLog.h"
#include "VersionDate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace InstalledFolder {

namespace {

// Every file (not folder) below `folder`, hidden ones and links included.
QStringList filesIn(const QString &folder)
{
    QStringList files;
    // Hidden and System make dot files, special files and links show up. FollowSymlinks is not
    // given, so a link to a folder is never entered.
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        // A link to a folder is kept as one entry, so the list can name it like a file.
        if (!entry.isDir() || entry.isSymLink())
            files << QDir(folder).relativeFilePath(entry.filePath());
    }
    // Sorting fixes the order, so faultOfBuild reports the same first mismatch and unknownFiles
    // the same order on every run.
    files.sort();
    return files;
}

std::optional<QStringList> fileList(const QString &folder)
{
    QFile file(QDir(folder).filePath(QLatin1StringView(fileListName)));
    // Only a list that cannot be opened gives nullopt; an empty list file gives an empty list.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QStringList files;
    while (!file.atEnd()) {
        // Names are compared as exact strings, so the list must use "/" and the same spelling
        // filesIn produces. trimmed() also drops "\r" line ends.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty())
            files << line;
    }
    files.sort();
    return files;
}

// The embedded database config.txt names, as a path relative to `folder` when it lies inside it.
QString databaseIn(const QString &folder, const QString &workingFolder)
{
    DbSettings settings;
    const QString inWorkingFolder = QDir(workingFolder).filePath(QLatin1StringView(Config::fileName));
    // The working folder's config.txt wins, even when the folder holds one too.
    const QString config = QFileInfo::exists(inWorkingFolder) ? inWorkingFolder : QDir(folder).filePath(QLatin1StringView(Config::fileName));
    // Gives no database when config.txt cannot be read, names another engine or names no database.
    if (!Config::readFile(config, settings) || settings.engine() != SqlEngine::SQLite || settings.database.isEmpty())
        return {};
    // A relative database name starts in the working folder, not in `folder`.
    const QString database = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(settings.database));
    // Example: folder /opt/zud and database /opt/zud/data/z.db give "data/z.db"; a database at
    // /var/z.db gives "../../var/z.db", which is dropped below.
    const QString relative = QDir(QDir::cleanPath(QDir(folder).absolutePath())).relativeFilePath(database);
    // On another drive relativeFilePath returns an absolute path, which is dropped too.
    return relative.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(relative) ? QString() : relative;
}

// The workstation's files that `folder` may hold, whether or not it holds them.
QStringList workstationFiles(const QString &folder, const QString &workingFolder)
{
    // config.txt and the update log are always named, whether or not they exist.
    QStringList files = {QString::fromLatin1(Config::fileName), QString::fromLatin1(UpdateLog::fileName)};
    const QString database = databaseIn(folder, workingFolder);
    if (!database.isEmpty()) {
        // SQLite's write-ahead log, its shared memory and its rollback journal go with the database.
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            files << database + QLatin1StringView(suffix);
    }
    return files;
}

// Copies a file of any size a piece at a time, with its permissions from the start, and writes it
// to the disk before it takes the target's name.
bool copyDurably(const QString &from, const QString &to, QString &error)
{
    QFile source(from);
    QSaveFile target(to);
    // mkpath makes the target's parent folders, such as a database's subfolder that does not yet
    // exist in `to`.
    if (!source.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(to).path()) || !target.open(QIODevice::WriteOnly) ||
        !target.setPermissions(source.permissions())) {
        error = QStringLiteral("%1 cannot be copied to %2").arg(from, to);
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        // An empty read before atEnd means a read error; without this check the loop would never
        // end.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            error = QStringLiteral("%1 cannot be copied to %2: %3").arg(from, to, target.errorString());
            return false;
        }
    }
    // On every earlier return commit is never called, so QSaveFile drops its temporary file and an
    // existing target stays as it was.
    if (!target.commit()) {
        error = QStringLiteral("%1 cannot be copied to %2: %3").arg(from, to, target.errorString());
        return false;
    }
    return true;
}

} // namespace

QDateTime buildDate(const QString &folder)
{
    QFile file(QDir(folder).filePath(QLatin1StringView(buildFileName)));
    // At most 100 bytes are read. A missing or unreadable file gives an invalid date.
    return file.open(QIODevice::ReadOnly) ? VersionDate::parse(file.read(100)) : QDateTime();
}

QString faultOfBuild(const QString &folder)
{
    if (!buildDate(folder).isValid())
        return QStringLiteral("it holds no build date (%1)").arg(QLatin1StringView(buildFileName));
    // isFile follows links, so a link to an executable file counts as the program.
    for (const char *program : {programName, updaterName}) {
        const QFileInfo file(QDir(folder).filePath(QLatin1StringView(program)));
        if (!file.isFile() || !file.isExecutable())
            return QStringLiteral("it holds no program %1").arg(QLatin1StringView(program));
    }
    const std::optional<QStringList> listed = fileList(folder);
    if (!listed)
        return QStringLiteral("it holds no list of its files (%1)").arg(QLatin1StringView(fileListName));
    QStringList held = filesIn(folder);
    // The list does not name itself.
    held.removeOne(QString::fromLatin1(fileListName));
    // Files the list does not name are checked before listed files that are missing, so an extra
    // file is reported first.
    for (const QString &file : held) {
        if (!listed->contains(file))
            return QStringLiteral("its list of files does not name %1").arg(file);
    }
    for (const QString &file : *listed) {
        // Folders are not in `held`, so a list that names a folder reports it as lacking.
        if (!held.contains(file))
            return QStringLiteral("it lacks %1, which its list of files names").arg(file);
    }
    return {};
}

std::optional<QStringList> unknownFiles(const QString &folder, const QString &workingFolder)
{
    const std::optional<QStringList> listed = fileList(folder);
    if (!listed)
        return std::nullopt;
    const QStringList workstation = workstationFiles(folder, workingFolder);
    QStringList unknown;
    for (const QString &file : filesIn(folder)) {
        // The workstation names are worked out for this folder, so a database inside it and
        // SQLite's files beside it are not reported.
        if (file != QLatin1StringView(fileListName) && !listed->contains(file) && !workstation.contains(file))
            unknown << file;
    }
    return unknown;
}

bool carryWorkstationFiles(const QString &from, const QString &to, const QString &workingFolder, QString &error)
{
    // The names come from `from`'s configuration, and the same relative path is used in `to`.
    for (const QString &file : workstationFiles(from, workingFolder)) {
        const QString source = QDir(from).filePath(file);
        // Files that do not exist, such as a "-wal" SQLite has not made, are skipped. The first
        // failed copy stops the loop and leaves earlier copies in `to`.
        if (QFileInfo(source).isFile() && !copyDurably(source, QDir(to).filePath(file), error))
            return false;
    }
    return true;
}

} // namespace InstalledFolder
