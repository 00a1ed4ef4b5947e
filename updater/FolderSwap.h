#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <functional>

class UpdateLog;

// Puts a new build in the program's folder, or the previous build back, so that the folder holds a
// whole build at every instant: the two folders trade names in one step. Before anything changes,
// a journal beside the folder says what is under way; what an updater stopped half-way (killed, a
// power cut) left is completed or undone by `recover`, which the next updater and the program's
// next start run. The exchange is the point of no return: a change stopped before it is undone (a
// roll-back, once decided, is done again), one stopped after it is completed.
//
// Beside the program's folder <folder>:
//   <folder>.new       a package unpacked, waiting to go in
//   <folder>.previous  the build before the last update (one generation)
//   <folder>.failed    a build rolled back because it did not keep running
//   <folder>.journal   the change under way
//   <folder>.download  the package as it downloads
//   <folder>.discard   a folder on its way out
class FolderSwap {
public:
    // `workingFolder`: where the program runs (see InstalledFolder::carryWorkstationFiles).
    FolderSwap(const QString &folder, const QString &workingFolder, UpdateLog &log);

    // Called after each step of an install or a roll-back ("install" or "rollback", and the step
    // counted from 1 within it): the tests stop the updater there.
    void setAfterStep(std::function<void(const QString &change, int step)> afterStep) { m_afterStep = std::move(afterStep); }

    QString staging() const { return m_folder + QStringLiteral(".new"); }
    QString previous() const { return m_folder + QStringLiteral(".previous"); }
    QString failed() const { return m_folder + QStringLiteral(".failed"); }
    QString download() const { return m_folder + QStringLiteral(".download"); }

    // Puts staging(), a build of `incoming`, in place of the program's folder, a build of
    // `outgoing`, with the workstation's files; the folder it replaces becomes previous(). False,
    // with the program's folder as it was, when that cannot be done.
    bool install(const QDateTime &incoming, const QDateTime &outgoing, QString &error);
    // Puts previous(), a build of `back`, in place of the program's folder, a build of `failing`,
    // with the workstation's files; the folder it replaces becomes failed().
    bool rollBack(const QDateTime &back, const QDateTime &failing, QString &error);
    // Completes or undoes what a stopped update left, and removes its leftovers. Returns whether
    // the program's folder now holds another build than before.
    bool recover();
    // Whether an update left anything beside the folder (a look, for the program's start).
    bool hasLeftovers() const;

    // Removes a folder: first out of the way under one name, then its files.
    bool discard(const QString &path, QString &error);

private:
    QString journal() const { return m_folder + QStringLiteral(".journal"); }
    QString discarded() const { return m_folder + QStringLiteral(".discard"); }
    void stepDone();
    // The steps of both changes: the journal names the change and the builds that go in and out;
    // the workstation's files go to the folder that goes in; the two folders are exchanged; the
    // one that went out is put aside under `aside`; the journal goes.
    bool change(const char *name, const QString &incomingFolder, const QString &aside, const QDateTime &incoming,
                const QDateTime &outgoing, QString &error);
    bool carry(const QString &incomingFolder, QString &error);
    bool exchange(const QString &incomingFolder, QString &error);
    bool writeJournal(const char *name, const QDateTime &incoming, const QDateTime &outgoing, QString &error);
    void removeJournal();
    // Gives `from` the name `to`, after `to`, if there, is discarded.
    bool putAside(const QString &from, const QString &to, QString &error);

    const QString m_folder, m_workingFolder;
    UpdateLog &m_log;
    std::function<void(const QString &, int)> m_afterStep;
    QString m_change; // the change under way, for the steps
    int m_step = 0;
};

// For the program's start: completes or undoes an update of the folder of `program` that was
// stopped half-way, unless an updater is at work on it. Returns true when that put another build
// in the folder, which was then started (with `arguments`, in `workingFolder`) to run in this
// one's place.
bool finishStoppedUpdate(const QString &program, const QStringList &arguments, const QString &workingFolder);

// The updater's hold on a program's folder ("<folder>.lock") for as long as it runs: one updater
// at a time, and the program's start leaves the folder alone meanwhile. A holder that has ended
// (even killed) holds nothing.
class UpdateLock {
public:
    explicit UpdateLock(const QString &folder);
    bool tryLock() { return m_file.tryLock(0); }

private:
    QLockFile m_file;
};
