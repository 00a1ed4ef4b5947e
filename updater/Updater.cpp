#include "Updater.h"

#include "Config.h"
#include "Package.h"
#include "Processes.h"
#include "Signature.h"
#include "VersionDate.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {

constexpr auto programName = "zud-cf4";
constexpr auto buildFileName = "zud-build.txt";
constexpr auto logFileName = "zud-updater.log";
constexpr auto packagePath = "/ZUD-ziza/ZUD.zip";
constexpr auto signaturePath = "/ZUD-ziza/ZUD.zip.sig";
constexpr qint64 largestPackage = qint64(1) << 30;
constexpr int pollMs = 100;

// Appends time-stamped lines to the log in the program's folder; while the folder is being
// swapped (and so missing for a moment) lines wait for the next write.
class UpdateLog {
public:
    explicit UpdateLog(const QString &folder) : m_path(QDir(folder).filePath(QLatin1StringView(logFileName))) {}

    void write(const QString &text)
    {
        const QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + text;
        std::fprintf(stderr, "%s\n", qPrintable(line));
        m_pending << line;
        QFile file(m_path);
        if (!file.open(QIODevice::Append | QIODevice::Text))
            return;
        for (const QString &waiting : std::as_const(m_pending))
            file.write(waiting.toUtf8() + '\n');
        m_pending.clear();
    }

private:
    QString m_path;
    QStringList m_pending;
};

struct Download {
    QByteArray body;
    QString error;
};

Download download(QNetworkAccessManager &network, const QUrl &url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("ZUD CF4 updater"));
    QNetworkReply *reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > largestPackage)
            reply->abort();
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return {{}, reply->errorString()};
    return {reply->readAll(), {}};
}

QDateTime buildDateIn(const QString &folder)
{
    QFile file(QDir(folder).filePath(QLatin1StringView(buildFileName)));
    return file.open(QIODevice::ReadOnly) ? VersionDate::parse(file.read(100)) : QDateTime();
}

// Polls until `done` holds or `ms` have passed; returns whether it holds.
template <typename Condition>
bool waitFor(int ms, Condition done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= ms)
            return false;
        QThread::msleep(pollMs);
    }
    return true;
}

class Updater {
public:
    explicit Updater(const UpdaterOptions &options)
        : m_options(options), m_folder(QDir::cleanPath(QDir(options.programFolder).absolutePath())),
          m_staging(m_folder + QStringLiteral(".new")), m_previous(m_folder + QStringLiteral(".previous")),
          m_failed(m_folder + QStringLiteral(".failed")), m_log(m_folder)
    {
    }

    int run()
    {
        m_log.write(QStringLiteral("Update of %1 requested.").arg(m_folder));
        QLockFile lock(m_folder + QStringLiteral(".lock"));
        if (!lock.tryLock(0)) {
            m_log.write(QStringLiteral("Another update of this folder is running; this one stops."));
            return 1;
        }
        if (!waitForProgramToEnd()) {
            m_log.write(QStringLiteral("The program is still running; nothing was changed."));
            return 1;
        }
        if (m_options.trustedKeys.isEmpty())
            return refuse(QStringLiteral("no update key is built into this updater"));
        const QString server = downloadServer();
        if (server.isEmpty())
            return refuse(QStringLiteral("config.txt names no download server (\"download:\")"));

        QNetworkAccessManager network;
        const Download package = download(network, QUrl(server + QLatin1StringView(packagePath)), m_options.timeoutMs);
        if (!package.error.isEmpty())
            return refuse(QStringLiteral("the package could not be downloaded: ") + package.error);
        const Download signature = download(network, QUrl(server + QLatin1StringView(signaturePath)), m_options.timeoutMs);
        if (!signature.error.isEmpty())
            return refuse(QStringLiteral("the package's signature could not be downloaded: ") + signature.error);
        if (!signedByTrustedKey(package.body, signature.body))
            return refuse(QStringLiteral("the package's signature does not verify (%1 bytes downloaded)").arg(package.body.size()));

        const QDateTime installed = buildDateIn(m_folder);
        if (!installed.isValid())
            return refuse(QStringLiteral("the installed build's date cannot be read from %1").arg(QLatin1StringView(buildFileName)));
        QDir(m_staging).removeRecursively();
        QString error;
        if (!Package::unpack(package.body, m_staging, error))
            return refuse(QStringLiteral("the package cannot be unpacked: ") + error);
        const QDateTime offered = buildDateIn(m_staging);
        if (!offered.isValid())
            return refuse(QStringLiteral("the package holds no build date"));
        if (!QFileInfo(QDir(m_staging).filePath(QLatin1StringView(programName))).isExecutable())
            return refuse(QStringLiteral("the package holds no program"));
        if (!VersionDate::isNewer(offered, installed))
            return refuse(QStringLiteral("the package's build %1 is not newer than the installed build %2")
                              .arg(offered.toString(Qt::ISODate), installed.toString(Qt::ISODate)));
        return swapAndStart(offered, installed);
    }

private:
    QString program() const { return QDir(m_folder).filePath(QLatin1StringView(programName)); }

    // The program was told to end before the updater started; give it time, then end it.
    bool waitForProgramToEnd()
    {
        const auto ended = [this] { return Processes::running(program()).isEmpty(); };
        if (waitFor(m_options.exitWaitMs, ended))
            return true;
        KillTask(program());
        return waitFor(5000, ended);
    }

    QString downloadServer() const
    {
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

    bool signedByTrustedKey(const QByteArray &package, const QByteArray &signature) const
    {
        return std::any_of(m_options.trustedKeys.cbegin(), m_options.trustedKeys.cend(),
                           [&](const QByteArray &key) { return Signature::verify(package, signature, key); });
    }

    int refuse(const QString &reason)
    {
        QDir(m_staging).removeRecursively();
        m_log.write(QStringLiteral("Refused: %1. The installed program is unchanged.").arg(reason));
        qint64 pid = 0;
        if (startProgram(pid))
            m_log.write(QStringLiteral("The installed program started again (process %1).").arg(pid));
        return 1;
    }

    int swapAndStart(const QDateTime &offered, const QDateTime &installed)
    {
        carryLocalFiles(m_folder, m_staging);
        if (QFileInfo::exists(m_previous) && !QDir(m_previous).removeRecursively())
            return refuse(QStringLiteral("the folder %1 of an earlier update cannot be removed").arg(m_previous));
        if (!QDir().rename(m_folder, m_previous))
            return refuse(QStringLiteral("the program's folder cannot be renamed to %1").arg(m_previous));
        if (!QDir().rename(m_staging, m_folder)) {
            QDir().rename(m_previous, m_folder);
            return refuse(QStringLiteral("the new folder cannot take the program's place"));
        }
        m_log.write(QStringLiteral("Build %1 installed in place of build %2, which is kept in %3.")
                        .arg(offered.toString(Qt::ISODate), installed.toString(Qt::ISODate), m_previous));
        qint64 pid = 0;
        if (startProgram(pid) && keepsRunning(pid)) {
            m_log.write(QStringLiteral("The new program started (process %1).").arg(pid));
            return 0;
        }
        return rollBack(installed);
    }

    int rollBack(const QDateTime &installed)
    {
        m_log.write(QStringLiteral("The new program did not keep running for %1 ms; rolling back.").arg(m_options.startWaitMs));
        QDir(m_failed).removeRecursively();
        if (!QDir().rename(m_folder, m_failed)) {
            m_log.write(QStringLiteral("The new folder cannot be moved aside; the previous build stays in %1.").arg(m_previous));
            return 1;
        }
        carryLocalFiles(m_failed, m_previous);
        if (!QDir().rename(m_previous, m_folder)) {
            m_log.write(QStringLiteral("The previous folder %1 cannot be moved back.").arg(m_previous));
            return 1;
        }
        m_log.write(QStringLiteral("Build %1 is back; the failed folder is kept in %2.")
                        .arg(installed.toString(Qt::ISODate), m_failed));
        qint64 pid = 0;
        if (startProgram(pid))
            m_log.write(QStringLiteral("The previous program started again (process %1).").arg(pid));
        return 1;
    }

    // What belongs to this workstation rather than to a build goes along with the folder.
    static void carryLocalFiles(const QString &from, const QString &to)
    {
        for (const char *name : {Config::fileName, logFileName}) {
            const QString source = QDir(from).filePath(QLatin1StringView(name));
            if (!QFileInfo::exists(source))
                continue;
            const QString target = QDir(to).filePath(QLatin1StringView(name));
            QFile::remove(target);
            QFile::copy(source, target);
        }
    }

    bool startProgram(qint64 &pid)
    {
        if (QProcess::startDetached(program(), {}, m_options.workingFolder, &pid))
            return true;
        m_log.write(QStringLiteral("The program %1 could not be started.").arg(program()));
        return false;
    }

    bool keepsRunning(qint64 pid) const
    {
        return !waitFor(m_options.startWaitMs, [pid] { return !Processes::isAlive(pid); });
    }

    const UpdaterOptions &m_options;
    const QString m_folder, m_staging, m_previous, m_failed;
    UpdateLog m_log;
};

} // namespace

int runUpdate(const UpdaterOptions &options)
{
    return Updater(options).run();
}
