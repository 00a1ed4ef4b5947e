/*
 * Carries out one update from start to finish. It takes the folder's lock, waits for the program
 * to end and lets FolderSwap recover. It then checks the keys, the server, the installed build and
 * the folder's contents before downloading anything. The signature and the package share one
 * deadline, and the package is verified before it is unpacked into staging, checked as a whole
 * build and compared by date. Every refusal goes through refuse, which clears staging and the
 * download and starts the installed program again. Exit code 0 comes only after the new program
 * keeps running.
 */
#include "Updater.h"

#include "BoundedGet.h"
#include "Config.h"
#include "FolderSwap.h"
#include "InstalledFolder.h"
#include "Package.h"
#include "Processes.h"
#include "Signature.h"
#include "UpdateLog.h"
#include "VersionDate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QThread>

namespace {

// The paths are appended to the server name after its trailing slashes are removed.
constexpr auto packagePath = "/ZUD-ziza/ZUD.zip";
constexpr auto signaturePath = "/ZUD-ziza/ZUD.zip.sig";
// A signature is 128 hexadecimal digits; a line end or two may follow.
constexpr qint64 largestSignature = 1024;
// Waits are checked every 100 ms, so they may overrun their limit by up to one interval.
constexpr int pollMs = 100;

// Polls until `done` holds or `ms` have passed; returns whether it holds.
template <typename Condition>
bool waitFor(int ms, Condition done)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so a condition that already holds returns true
    // even when `ms` is 0.
    while (!done()) {
        if (clock.elapsed() >= ms)
            return false;
        QThread::msleep(pollMs);
    }
    return true;
}

QNetworkRequest requestOf(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    // Both settings keep a cached copy of the package or signature from being used.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("ZUD CF4 updater"));
    return request;
}

class Updater {
public:
    // m_options is a reference, so `options` must outlive the Updater. m_log is declared before
    // m_swap, so it is built before m_swap receives it.
    explicit Updater(const UpdaterOptions &options)
        : m_options(options), m_folder(QDir::cleanPath(QDir(options.programFolder).absolutePath())), m_log(m_folder),
          m_swap(m_folder, options.workingFolder, m_log)
    {
        m_swap.setAfterStep(options.afterStep);
    }

    int run()
    {
        m_log.write(QStringLiteral("Update of %1 requested.").arg(m_folder));
        UpdateLock lock(m_folder);
        if (!lock.tryLock()) {
            m_log.write(QStringLiteral("Another update of this folder is running; this one stops."));
            return 1;
        }
        // The wait comes before recover, so the folders are not changed while the program may
        // still use them.
        if (!waitForProgramToEnd()) {
            m_log.write(QStringLiteral("The program is still running after %1 s; nothing was changed.").arg(m_options.exitWaitMs / 1000.0));
            return 1;
        }
        m_swap.recover();
        if (m_options.trustedKeys.isEmpty())
            return refuse(QStringLiteral("no update key is built into this updater"));
        const QString server = downloadServer();
        if (server.isEmpty())
            return refuse(QStringLiteral("config.txt names no download server (\"download:\")"));
        const QDateTime installed = InstalledFolder::buildDate(m_folder);
        if (!installed.isValid())
            return refuse(QStringLiteral("the installed build's date cannot be read from %1").arg(QLatin1StringView(InstalledFolder::buildFileName)));
        // The check runs before any download: a folder with unaccounted files is refused without
        // using the network.
        const std::optional<QStringList> unknown = InstalledFolder::unknownFiles(m_folder, m_options.workingFolder);
        if (!unknown)
            return refuse(QStringLiteral("the installed build has no list of its files (%1), so what the workstation keeps in "
                                         "its folder cannot be told from the build")
                              .arg(QLatin1StringView(InstalledFolder::fileListName)));
        if (!unknown->isEmpty())
            return refuse(QStringLiteral("the program's folder holds files that belong to no build: %1 (keep the database and "
                                         "other files outside the program's folder)")
                              .arg(unknown->join(QStringLiteral(", "))));

        QNetworkAccessManager network;
        // One deadline covers both downloads, so time spent on the signature shortens the time
        // left for the package.
        const QDeadlineTimer deadline(m_options.downloadDeadlineMs);
        const BoundedGet::Outcome signature = BoundedGet::run(
            network, requestOf(server + QLatin1StringView(signaturePath)), {largestSignature, deadline, m_options.idleTimeoutMs});
        if (!signature.ok())
            return refuse(QStringLiteral("the package's signature could not be downloaded: ") + reasonOf(signature));
        QFile package(m_swap.download());
        if (!package.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return refuse(QStringLiteral("%1 cannot be written: %2").arg(package.fileName(), package.errorString()));
        const BoundedGet::Outcome downloaded = BoundedGet::run(
            network, requestOf(server + QLatin1StringView(packagePath)), {Package::largestSize, deadline, m_options.idleTimeoutMs}, &package);
        package.close();
        if (!downloaded.ok())
            return refuse(QStringLiteral("the package could not be downloaded: ") + reasonOf(downloaded));
        // Nothing downloaded is unpacked before its signature verifies.
        if (!signedByTrustedKey(package.fileName(), signature.body))
            return refuse(QStringLiteral("the package's signature does not verify (%1 bytes downloaded)").arg(package.size()));

        QString error;
        // Staging is emptied first, so leftovers of an earlier run cannot take part in the build
        // check.
        if (!m_swap.discard(m_swap.staging(), error) || !Package::unpack(package.fileName(), m_swap.staging(), error))
            return refuse(QStringLiteral("the package cannot be unpacked: ") + error);
        QFile::remove(package.fileName());
        const QString fault = InstalledFolder::faultOfBuild(m_swap.staging());
        if (!fault.isEmpty())
            return refuse(QStringLiteral("the package is no whole build: ") + fault);
        const QDateTime offered = InstalledFolder::buildDate(m_swap.staging());
        // A build with the same date counts as not newer and is refused.
        if (!VersionDate::isNewer(offered, installed))
            return refuse(QStringLiteral("the package's build %1 is not newer than the installed build %2")
                              .arg(offered.toString(Qt::ISODate), installed.toString(Qt::ISODate)));
        return installAndStart(offered, installed);
    }

private:
    QString program() const { return QDir(m_folder).filePath(QLatin1StringView(InstalledFolder::programName)); }

    // The program was told to end before the updater started; it may first have to ask its user
    // about unsaved typing, so the updater waits for it rather than ending it.
    bool waitForProgramToEnd()
    {
        return waitFor(m_options.exitWaitMs, [this] { return Processes::running(program()).isEmpty(); });
    }

    QString downloadServer() const
    {
        // The first config.txt that exists decides. If it names no server, the program folder's
        // file is not consulted.
        for (const QString &folder : {m_options.workingFolder, m_folder}) {
            const QString path = QDir(folder).filePath(QLatin1StringView(Config::fileName));
            if (!QFileInfo::exists(path))
                continue;
            QString server = Config::readUpdateFile(path).download.trimmed();
            while (server.endsWith(u'/'))
                server.chop(1);
            return server;
        }
        return {};
    }

    QString reasonOf(const BoundedGet::Outcome &outcome) const
    {
        // A deadline failure is reported with the allowed time; any other failure uses the
        // outcome's own reason.
        if (outcome.failure == BoundedGet::Failure::TooSlow)
            return QStringLiteral("the download was not complete within the %1 s allowed").arg(m_options.downloadDeadlineMs / 1000.0);
        return outcome.reason;
    }

    bool signedByTrustedKey(const QString &packageFile, const QByteArray &signature) const
    {
        // Mapped rather than read: the package need not fit in memory.
        QFile file(packageFile);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const qint64 size = file.size();
        // An empty package is not mapped. An empty array is then checked, which no signature
        // matches.
        const uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
        if (size > 0 && !mapped)
            return false;
        // fromRawData copies nothing, so `package` is valid only while `file` keeps its mapping,
        // within this function.
        const QByteArray package = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size);
        return std::any_of(m_options.trustedKeys.cbegin(), m_options.trustedKeys.cend(),
                           [&](const QByteArray &key) { return Signature::verify(package, signature, key); });
    }

    int refuse(const QString &reason)
    {
        QString ignored;
        // Cleanup errors are ignored, since the refusal is already being reported.
        m_swap.discard(m_swap.staging(), ignored);
        QFile::remove(m_swap.download());
        m_log.write(QStringLiteral("Refused: %1. The installed program is unchanged.").arg(reason));
        qint64 pid = 0;
        if (startProgram(pid))
            m_log.write(QStringLiteral("The installed program started again (process %1).").arg(pid));
        return 1;
    }

    int installAndStart(const QDateTime &offered, const QDateTime &installed)
    {
        QString error;
        // A failed install goes through refuse, which restarts the installed program.
        if (!m_swap.install(offered, installed, error))
            return refuse(QStringLiteral("the new build cannot take the program's place: ") + error);
        m_log.write(QStringLiteral("Build %1 installed in place of build %2, which is kept in %3.")
                        .arg(offered.toString(Qt::ISODate), installed.toString(Qt::ISODate), m_swap.previous()));
        qint64 pid = 0;
        // Success needs both a start and a process still alive after startWaitMs.
        if (startProgram(pid) && keepsRunning(pid)) {
            m_log.write(QStringLiteral("The new program started (process %1).").arg(pid));
            return 0;
        }
        m_log.write(QStringLiteral("The new program did not keep running for %1 ms; rolling back.").arg(m_options.startWaitMs));
        // The builds' order is swapped compared with install: the installed build comes back in
        // place of the offered one.
        if (!m_swap.rollBack(installed, offered, error)) {
            m_log.write(QStringLiteral("The previous build cannot come back (%1); it stays in %2.").arg(error, m_swap.previous()));
            // When the roll-back fails, no program is started.
            return 1;
        }
        m_log.write(QStringLiteral("Build %1 is back; the failed folder is kept in %2.")
                        .arg(installed.toString(Qt::ISODate), m_swap.failed()));
        if (startProgram(pid))
            m_log.write(QStringLiteral("The previous program started again (process %1).").arg(pid));
        return 1;
    }

    bool startProgram(qint64 &pid)
    {
        // The program is started detached, without arguments, in the working folder, so it
        // outlives the updater.
        if (QProcess::startDetached(program(), {}, m_options.workingFolder, &pid))
            return true;
        m_log.write(QStringLiteral("The program %1 could not be started.").arg(program()));
        return false;
    }

    bool keepsRunning(qint64 pid) const
    {
        // keepsRunning is true only when the process is still alive when startWaitMs ends.
        return !waitFor(m_options.startWaitMs, [pid] { return !Processes::isAlive(pid); });
    }

    const UpdaterOptions &m_options;
    const QString m_folder;
    UpdateLog m_log;
    FolderSwap m_swap;
};

} // namespace

int runUpdate(const UpdaterOptions &options)
{
    return Updater(options).run();
}
