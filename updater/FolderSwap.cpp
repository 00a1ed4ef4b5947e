/*
 * Carries out the two folder changes through `change`. The journal is written, the aside name is
 * discarded, the workstation files are carried, the folders are exchanged, the outgoing folder is
 * put aside, and the journal is removed. Each finished step calls stepDone, which numbers it for
 * the afterStep hook while m_change is set. `recover` reads the journal a stopped run left and
 * uses the build date now in the folder to judge whether the exchange happened.
 * finishStoppedUpdate runs recover at program start under the UpdateLock.
 */
#include "FolderSwap.h"

#include "InstalledFolder.h"
#include "Rename.h"
#include "UpdateLog.h"
#include "VersionDate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace {

// These are the journal's first word; recover compares it with them to tell the two changes apart.
constexpr auto installChange = "install";
constexpr auto rollBackChange = "rollback";

QString dateText(const QDateTime &date)
{
    return date.toString(Qt::ISODate);
}

} // namespace

FolderSwap::FolderSwap(const QString &folder, const QString &workingFolder, UpdateLog &log)
    : m_folder(QDir::cleanPath(QDir(folder).absolutePath())), m_workingFolder(workingFolder), m_log(log)
{
}

bool FolderSwap::install(const QDateTime &incoming, const QDateTime &outgoing, QString &error)
{
    return change(installChange, staging(), previous(), incoming, outgoing, error);
}

bool FolderSwap::rollBack(const QDateTime &back, const QDateTime &failing, QString &error)
{
    // The failing build passes through previous() after the exchange and then moves on to
    // failed().
    return change(rollBackChange, previous(), failed(), back, failing, error);
}

bool FolderSwap::change(const char *name, const QString &incomingFolder, const QString &aside, const QDateTime &incoming,
                        const QDateTime &outgoing, QString &error)
{
    // The journal comes first, so a stop at any later step leaves a record that recover can act
    // on.
    if (!writeJournal(name, incoming, outgoing, error))
        return false;
    // All three steps come before the exchange, so on failure the program's folder is as it was
    // and the journal is dropped.
    if (!discard(aside, error) || !carry(incomingFolder, error) || !exchange(incomingFolder, error)) {
        removeJournal();
        return false;
    }
    QString asideError;
    if (!putAside(incomingFolder, aside, asideError)) {
        // The build is in place; the journal stays, and the next start completes this.
        m_log.write(QStringLiteral("The folder that went out cannot be renamed to %1 (%2).").arg(aside, asideError));
        // The result is true because the new build already sits in the program's folder.
        return true;
    }
    removeJournal();
    return true;
}

bool FolderSwap::carry(const QString &incomingFolder, QString &error)
{
    if (!InstalledFolder::carryWorkstationFiles(m_folder, incomingFolder, m_workingFolder, error))
        return false;
    stepDone();
    return true;
}

bool FolderSwap::exchange(const QString &incomingFolder, QString &error)
{
    if (!Rename::exchange(incomingFolder, m_folder, error)) {
        error = QStringLiteral("%1 and %2 cannot be exchanged: %3").arg(incomingFolder, m_folder, error);
        return false;
    }
    stepDone();
    return true;
}

bool FolderSwap::recover()
{
    // Remnants of an earlier stop are removed first. m_change is cleared so that this clean-up
    // counts no steps.
    QDir(discarded()).removeRecursively();
    QFile::remove(download());
    m_change.clear();
    QString error;

    QFile file(journal());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // No change was under way: a folder waiting to go in is a package unpacked before a stop.
        if (QFileInfo::exists(staging()) && discard(staging(), error))
            m_log.write(QStringLiteral("An unpacked package left by a stopped update was removed."));
        return false;
    }
    // At most 200 bytes are read, which is enough for the name and two dates. simplified() folds
    // the trailing newline and any extra spaces before the split.
    const QList<QByteArray> words = file.read(200).simplified().split(' ');
    file.close();
    const QByteArray change = words.value(0);
    const QDateTime incoming = VersionDate::parse(words.value(1)), outgoing = VersionDate::parse(words.value(2));
    const QDateTime present = InstalledFolder::buildDate(m_folder);
    // The folder's build equals `incoming` only once the exchange has happened; before it, the
    // outgoing build is still there.
    const bool exchanged = present.isValid() && present == incoming;
    const QString incomingFolder = change == installChange ? staging() : previous();
    const QString aside = change == installChange ? previous() : failed();

    bool changed = false;
    // An unreadable journal changes no folder, and it is still removed at the end.
    if ((change != installChange && change != rollBackChange) || !incoming.isValid() || !outgoing.isValid()) {
        m_log.write(QStringLiteral("The journal %1 cannot be read; the folders are left as they are.").arg(journal()));
    } else if (exchanged) {
        // After the exchange the outgoing build sits at incomingFolder. If that name is already
        // gone, the put-aside finished before the stop.
        if (QFileInfo::exists(incomingFolder) && !putAside(incomingFolder, aside, error))
            m_log.write(QStringLiteral("A stopped %1 of build %2 cannot be completed: %3.")
                            .arg(QLatin1StringView(change), dateText(incoming), error));
        else
            m_log.write(QStringLiteral("A stopped %1 of build %2 was completed.").arg(QLatin1StringView(change), dateText(incoming)));
    } else if (change == installChange) {
        // The install stopped before the exchange, so the unpacked package is dropped and the
        // present build stays.
        discard(staging(), error);
        m_log.write(QStringLiteral("A stopped install of build %1 was undone; build %2 stays.").arg(dateText(incoming), dateText(present)));
    } else if (InstalledFolder::buildDate(previous()) == incoming) {
        // The roll-back was decided: the build that did not keep running goes.
        changed = rollBack(incoming, outgoing, error);
        m_log.write(changed ? QStringLiteral("A stopped rollback to build %1 was done again.").arg(dateText(incoming))
                            : QStringLiteral("A stopped rollback to build %1 cannot be done again: %2.").arg(dateText(incoming), error));
        // This returns before removeJournal, because `change` has already removed the journal or
        // kept it for a put-aside that failed.
        return changed;
    } else {
        m_log.write(QStringLiteral("A stopped rollback to build %1 cannot be done: %2 does not hold it.").arg(dateText(incoming), previous()));
    }
    removeJournal();
    return changed;
}

bool FolderSwap::hasLeftovers() const
{
    // Only what a stopped update leaves counts; previous() and failed() are kept between updates.
    for (const QString &path : {journal(), staging(), discarded(), download()}) {
        if (QFileInfo::exists(path))
            return true;
    }
    return false;
}

bool FolderSwap::discard(const QString &path, QString &error)
{
    if (QFileInfo::exists(path)) {
        // The discard name is emptied first so that the move has a free target.
        QDir(discarded()).removeRecursively();
        if (!Rename::move(path, discarded(), error)) {
            error = QStringLiteral("%1 cannot be removed: %2").arg(path, error);
            return false;
        }
        // What cannot be removed now goes at the next update.
        QDir(discarded()).removeRecursively();
    }
    // The step counts even when there was nothing to remove, so a change always numbers its steps
    // the same way.
    stepDone();
    return true;
}

void FolderSwap::stepDone()
{
    // A full install counts 1 for the journal, 2 for the discard, 3 for the carry, 4 for the
    // exchange, 5 and 6 for the put-aside's discard and move, and 7 for the journal's removal.
    if (m_afterStep && !m_change.isEmpty())
        m_afterStep(m_change, ++m_step);
}

bool FolderSwap::writeJournal(const char *name, const QDateTime &incoming, const QDateTime &outgoing, QString &error)
{
    // QSaveFile writes to a temporary file and renames it on commit, so the journal is never seen
    // half-written.
    QSaveFile file(journal());
    // The journal is one line: the change name and the two build dates, separated by spaces, which
    // is the form recover splits.
    const QByteArray text = QByteArray(name) + ' ' + incoming.toString(Qt::ISODateWithMs).toLatin1() + ' ' +
                            outgoing.toString(Qt::ISODateWithMs).toLatin1() + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        error = QStringLiteral("the journal %1 cannot be written: %2").arg(journal(), file.errorString());
        return false;
    }
    m_change = QString::fromLatin1(name);
    // The step count restarts with each journal.
    m_step = 0;
    stepDone();
    return true;
}

void FolderSwap::removeJournal()
{
    QFile::remove(journal());
    stepDone();
    // This is cleared after stepDone so the removal itself is still counted.
    m_change.clear();
}

bool FolderSwap::putAside(const QString &from, const QString &to, QString &error)
{
    if (!discard(to, error))
        return false;
    if (!Rename::move(from, to, error))
        return false;
    stepDone();
    return true;
}

bool finishStoppedUpdate(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    const QString folder = QFileInfo(program).path();
    UpdateLog log(folder);
    FolderSwap swap(folder, workingFolder, log);
    // Without leftovers no lock is taken and nothing is started.
    if (!swap.hasLeftovers())
        return false;
    UpdateLock lock(folder);
    // If an updater holds the lock, tryLock fails at once and the start carries on untouched. The
    // program is relaunched only when recover changed the build.
    return lock.tryLock() && swap.recover() && QProcess::startDetached(program, arguments, workingFolder);
}

// The lock file sits beside the folder, like the update's other names.
UpdateLock::UpdateLock(const QString &folder) : m_file(QDir::cleanPath(QDir(folder).absolutePath()) + QStringLiteral(".lock"))
{
    // An updater may run for many minutes; only its end frees the folder.
    m_file.setStaleLockTime(0);
}
