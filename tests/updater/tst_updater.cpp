#include "FolderSwap.h"
#include "Package.h"
#include "Processes.h"
#include "Signature.h"
#include "TestHttpServer.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <archive.h>
#include <archive_entry.h>

#include <csignal>

namespace {

constexpr auto installedBuild = "2021-08-25T11:00:00";
constexpr auto newerBuild = "2021-09-01T15:30:00";
constexpr auto logName = "zud-updater.log";

using Checksums = QMap<QString, QByteArray>;

// Every file below `folder` (the updater's log aside): its content's hash and its permissions.
Checksums checksums(const QString &folder)
{
    Checksums sums;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (name == logName)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        sums[name] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex() + ' ' +
                     QByteArray::number(int(file.permissions()), 16);
    }
    return sums;
}

void writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program folder as the package would hold it: a stand-in program that notes its start
// (which build, its process, its folder) and keeps running or ends at once, the updater, and the
// list of the build's files.
void writeProgramFolder(const QString &folder, const QByteArray &name, const QByteArray &build, bool endsAtOnce = false)
{
    writeFile(folder + "/zud-cf4",
              "#!/bin/sh\necho \"" + name + " $$ $(pwd -P)\" >> \"$ZUD_TEST_MARKER\"\n" +
                  (endsAtOnce ? QByteArray("exit 3\n") : QByteArray("exec sleep 60\n")),
              true);
    writeFile(folder + "/zud-build.txt", build + "\n");
    writeFile(folder + "/forms/cf4.txt", "form of build " + name + "\n");
    QFile::remove(folder + "/zud-updater");
    QVERIFY(QFile::copy(ZUD_TEST_UPDATER, folder + "/zud-updater"));
    writeFile(folder + "/zud-files.txt", "forms/cf4.txt\nzud-build.txt\nzud-cf4\nzud-updater\n");
}

// The most resident memory process `pid` has had so far, in KiB (0 once it has ended).
qint64 peakMemoryKiB(qint64 pid)
{
    const QByteArray status = readFile(QStringLiteral("/proc/%1/status").arg(pid));
    const qsizetype start = status.indexOf("VmHWM:");
    return start < 0 ? 0 : status.mid(start + 6, status.indexOf('\n', start) - start - 6).simplified().split(' ').value(0).toLongLong();
}

QByteArray zipFolder(const QString &folder)
{
    QTemporaryDir out;
    QProcess zip;
    zip.setWorkingDirectory(folder);
    zip.start("zip", {"-q", "-r", "-X", out.filePath("p.zip"), "."});
    if (!zip.waitForFinished(30000) || zip.exitCode() != 0)
        return {};
    return readFile(out.filePath("p.zip"));
}

// An installed program folder with its updater (the tests' build of it), a download server named
// in its config.txt, and a key pair the updater is told to trust.
class Installation {
public:
    explicit Installation(const QByteArray &build = installedBuild)
    {
        folder = m_root.filePath("zud");
        writeProgramFolder(folder, "old", build);
        writeFile(folder + "/config.txt", "server:HOSPITAL-DB01\ndb:HISDB\ndownload:" + server.url().toUtf8() + "\n");
        keys = Signature::generate();
        writeFile(publicKeyFile(), keys.publicKey.toHex());
    }
    ~Installation()
    {
        // End the stand-in programs the updater started for this test, by their process ids.
        for (const QByteArray &line : startedLines()) {
            const pid_t pid = line.split(' ').value(1).toInt();
            if (pid > 0)
                ::kill(pid, SIGTERM);
        }
    }

    QString publicKeyFile() const { return m_root.filePath("test.pub"); }
    QString path(const QString &name) const { return m_root.filePath(name); }

    void publish(const QByteArray &package, const QByteArray &signature)
    {
        server.resources["/ZUD-ziza/ZUD.zip"] = {package};
        server.resources["/ZUD-ziza/ZUD.zip.sig"] = {signature};
    }
    // A package of a program folder made by `write`, signed with the trusted key.
    void publishFolder(const QByteArray &name, const QByteArray &build, bool endsAtOnce = false)
    {
        const QString source = m_root.filePath("package-" + name);
        writeProgramFolder(source, name, build, endsAtOnce);
        const QByteArray package = zipFolder(source);
        publish(package, Signature::sign(package, keys.secretKey));
    }

    // Runs the updater in the program's folder, as the program starts it, with the tests' key and
    // waits and `options`; returns its exit code, -2 when it was killed.
    int runUpdater(const QStringList &options = {})
    {
        return run(QStringList{"2", "--test-key", publicKeyFile(), "--exit-wait-ms", "1000", "--start-wait-ms", "1500"} + options);
    }
    int run(const QStringList &arguments)
    {
        QProcess updater;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZUD_TEST_MARKER", markerFile());
        updater.setProcessEnvironment(environment);
        updater.setWorkingDirectory(folder);
        // Its memory is read while it runs, the last reading shortly before it ends.
        QTimer memory;
        QObject::connect(&memory, &QTimer::timeout, &updater, [&] {
            peakMemory = std::max(peakMemory, peakMemoryKiB(updater.processId()));
        });
        QObject::connect(&updater, &QProcess::started, &memory, [&memory] { memory.start(20); });
        QSignalSpy finished(&updater, &QProcess::finished);
        peakMemory = 0;
        updater.start(folder + "/zud-updater", arguments);
        // The event loop runs meanwhile, so the server answers.
        if (!finished.wait(60000))
            return -1;
        return updater.exitStatus() == QProcess::NormalExit ? updater.exitCode() : -2;
    }
    QString markerFile() const { return m_root.filePath("started.txt"); }

    // "<build> <pid> <folder>" of every stand-in program started so far.
    QList<QByteArray> startedLines() const
    {
        QList<QByteArray> lines = readFile(markerFile()).split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }
    QStringList startedBuilds() const
    {
        QStringList builds;
        for (const QByteArray &line : startedLines())
            builds << QString::fromUtf8(line.split(' ').value(0));
        return builds;
    }
    QString log() const { return QString::fromUtf8(readFile(folder + "/" + logName)); }
    // What an update may leave beside the folder while it works, found there now.
    QStringList leftovers() const
    {
        QStringList found;
        for (const char *suffix : {".new", ".journal", ".download", ".discard"}) {
            if (QFileInfo::exists(folder + suffix))
                found << suffix;
        }
        return found;
    }

    TestHttpServer server;
    QString folder;
    Signature::KeyPair keys;
    qint64 peakMemory = 0; // of the last updater run, KiB

private:
    QTemporaryDir m_root;
};

// A zip archive written entry by entry: (path, content); a content starting with "->" is a link.
QByteArray zipOf(const QList<std::pair<QByteArray, QByteArray>> &entries)
{
    QByteArray buffer(1 << 20, '\0');
    size_t used = 0;
    archive *out = archive_write_new();
    archive_write_set_format_zip(out);
    archive_write_open_memory(out, buffer.data(), size_t(buffer.size()), &used);
    for (const auto &[path, content] : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, path.constData());
        if (content.startsWith("->")) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, content.mid(2).constData());
            archive_entry_set_perm(entry, 0777);
            archive_write_header(out, entry);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, content.size());
            archive_write_header(out, entry);
            archive_write_data(out, content.constData(), size_t(content.size()));
        }
        archive_entry_free(entry);
    }
    archive_write_close(out);
    archive_write_free(out);
    buffer.truncate(qsizetype(used));
    return buffer;
}

} // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private slots:
    void goodPackageReplacesTheFolderAndStarts();
    void refusedPackageLeavesTheFolderAsItWas_data();
    void refusedPackageLeavesTheFolderAsItWas();
    void newProgramThatEndsAtOnceIsRolledBack();
    void productionUpdaterTrustsOnlyItsBuiltInKey();
    void unpackTakesOnlyPlainFilesInside_data();
    void unpackTakesOnlyPlainFilesInside();
    void downloadIsBoundedInSizeAndTime_data();
    void downloadIsBoundedInSizeAndTime();
    void stoppedSwapIsCompletedOrUndone_data();
    void stoppedSwapIsCompletedOrUndone();
    void workstationFilesGoAlongAcrossTwoUpdates_data();
    void workstationFilesGoAlongAcrossTwoUpdates();
    void folderHoldingAFileOfNoBuildIsNotUpdated();
    void updaterWaitsForTheProgramWithoutEndingIt_data();
    void updaterWaitsForTheProgramWithoutEndingIt();
    void keygenNeverOverwritesAKey_data();
    void keygenNeverOverwritesAKey();
    void packageScriptMakesWhatTheUpdaterInstalls();
};

void TestUpdater::goodPackageReplacesTheFolderAndStarts()
{
    Installation installation;
    const Checksums before = checksums(installation.folder);
    installation.publishFolder("new", newerBuild);

    QCOMPARE(installation.runUpdater(), 0);
    QTRY_COMPARE(installation.startedBuilds(), QStringList{"new"});
    // Started in the folder the program was started in, which now holds the new build.
    QCOMPARE(installation.startedLines()[0].split(' ').value(2), QDir(installation.folder).canonicalPath().toUtf8());

    Checksums expected = checksums(installation.path("package-new"));
    expected["config.txt"] = before["config.txt"]; // the workstation's settings go along
    QCOMPARE(checksums(installation.folder), expected);
    QCOMPARE(checksums(installation.folder + ".previous"), before);
    QVERIFY(!QFileInfo::exists(installation.folder + ".new"));
    const QString log = installation.log();
    QVERIFY2(log.contains("requested") && log.contains("Build 2021-09-01T15:30:00 installed") &&
                 log.contains("The new program started"),
             qPrintable(log));
}

void TestUpdater::refusedPackageLeavesTheFolderAsItWas_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("reason");

    QTest::newRow("signed with another key") << "other key" << "the package's signature does not verify";
    QTest::newRow("changed after signing") << "changed" << "the package's signature does not verify";
    QTest::newRow("truncated download") << "truncated download" << "the package could not be downloaded";
    QTest::newRow("truncated archive, signed as it is") << "truncated archive" << "the package cannot be unpacked";
    QTest::newRow("older build") << "older" << "the package's build 2021-08-01T09:00:00 is not newer than the installed build 2021-08-25T11:00:00";
    QTest::newRow("same build") << "same" << "the package's build 2021-08-25T11:00:00 is not newer than the installed build 2021-08-25T11:00:00";
    QTest::newRow("no signature published") << "no signature" << "the package's signature could not be downloaded";
    QTest::newRow("no program in it") << "no program" << "the package is no whole build: it holds no program zud-cf4";
    QTest::newRow("no updater in it") << "no updater" << "the package is no whole build: it holds no program zud-updater";
    QTest::newRow("a file its list does not name")
        << "unlisted file" << "the package is no whole build: its list of files does not name notes.txt";
    QTest::newRow("no list of its files") << "no list" << "the package is no whole build: it holds no list of its files (zud-files.txt)";
}

void TestUpdater::refusedPackageLeavesTheFolderAsItWas()
{
    QFETCH(QString, package);
    QFETCH(QString, reason);

    Installation installation;
    const Checksums before = checksums(installation.folder);
    const QString source = installation.path("package");
    writeProgramFolder(source, "new", package == "older" ? "2021-08-01T09:00:00" : package == "same" ? installedBuild : newerBuild);
    if (package == "no program")
        QVERIFY(QFile::remove(source + "/zud-cf4"));
    if (package == "no updater")
        QVERIFY(QFile::remove(source + "/zud-updater"));
    if (package == "unlisted file")
        writeFile(source + "/notes.txt", "not part of the build\n");
    if (package == "no list")
        QVERIFY(QFile::remove(source + "/zud-files.txt"));
    QByteArray zip = zipFolder(source);
    QVERIFY(!zip.isEmpty());
    QByteArray signature = Signature::sign(zip, installation.keys.secretKey);
    if (package == "other key") {
        signature = Signature::sign(zip, Signature::generate().secretKey);
    } else if (package == "changed") {
        zip[zip.size() / 2] = char(zip[zip.size() / 2] ^ 0x20);
    } else if (package == "truncated archive") {
        zip.truncate(zip.size() / 2);
        signature = Signature::sign(zip, installation.keys.secretKey);
    }
    installation.publish(zip, signature);
    if (package == "truncated download")
        installation.server.resources["/ZUD-ziza/ZUD.zip"].sendBytes = zip.size() / 2;
    if (package == "no signature")
        installation.server.resources.remove("/ZUD-ziza/ZUD.zip.sig");

    QCOMPARE(installation.runUpdater(), 1);
    QCOMPARE(checksums(installation.folder), before);
    QCOMPARE(installation.leftovers(), QStringList{});
    QVERIFY(!QFileInfo::exists(installation.folder + ".previous"));
    const QString log = installation.log();
    QVERIFY2(log.contains("Refused: " + reason) && log.contains("The installed program is unchanged."), qPrintable(log));
    // The installed program starts again.
    QTRY_COMPARE(installation.startedBuilds(), QStringList{"old"});
}

void TestUpdater::newProgramThatEndsAtOnceIsRolledBack()
{
    Installation installation;
    const Checksums before = checksums(installation.folder);
    installation.publishFolder("broken", newerBuild, true);

    QCOMPARE(installation.runUpdater(), 1);
    QTRY_COMPARE(installation.startedBuilds(), (QStringList{"broken", "old"}));
    QCOMPARE(checksums(installation.folder), before);
    QVERIFY(QFileInfo::exists(installation.folder + ".failed/zud-cf4"));
    QVERIFY(!QFileInfo::exists(installation.folder + ".previous"));
    // The log tells the whole story, in the folder that is back.
    const QString log = installation.log();
    QVERIFY2(log.contains("installed in place") && log.contains("rolling back") &&
                 log.contains("Build 2021-08-25T11:00:00 is back") && log.contains("previous program started again"),
             qPrintable(log));
}

void TestUpdater::productionUpdaterTrustsOnlyItsBuiltInKey()
{
    Installation installation;
    QFile::remove(installation.folder + "/zud-updater");
    QVERIFY(QFile::copy(ZUD_UPDATER, installation.folder + "/zud-updater"));
    const Checksums before = checksums(installation.folder);
    installation.publishFolder("new", newerBuild);

    // A key file on the command line is no option of the program the workstations run.
    QCOMPARE(installation.run({"2", "--test-key", installation.publicKeyFile()}), 2);
    QCOMPARE(installation.run({"1"}), 2);
    QCOMPARE(checksums(installation.folder), before);
    QVERIFY(installation.startedLines().isEmpty());

    // Signed with a key it was not built with: refused.
    QCOMPARE(installation.run({"2"}), 1);
    QCOMPARE(checksums(installation.folder), before);
    QVERIFY2(installation.log().contains(QRegularExpression("Refused: (no update key is built into this updater|the "
                                                            "package's signature does not verify)")),
             qPrintable(installation.log()));
    QTRY_COMPARE(installation.startedBuilds(), QStringList{"old"});
}

void TestUpdater::unpackTakesOnlyPlainFilesInside_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("file in a folder") << QByteArray("forms/cf4.txt") << QByteArray("form") << true;
    QTest::newRow("parent folder") << QByteArray("../escaped.txt") << QByteArray("out") << false;
    QTest::newRow("parent folder inside") << QByteArray("forms/../../escaped.txt") << QByteArray("out") << false;
    QTest::newRow("absolute path") << QByteArray("/tmp/zud-escaped.txt") << QByteArray("out") << false;
    QTest::newRow("link") << QByteArray("config.txt") << QByteArray("->/etc/passwd") << false;
}

void TestUpdater::unpackTakesOnlyPlainFilesInside()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, content);
    QFETCH(bool, accepted);

    QTemporaryDir root;
    const QString folder = root.filePath("zud.new"), package = root.filePath("zud.download");
    writeFile(package, zipOf({{"zud-build.txt", newerBuild}, {path, content}}));
    QString error;
    QCOMPARE(Package::unpack(package, folder, error), accepted);
    if (accepted) {
        QCOMPARE(readFile(folder + "/" + path), content);
        QCOMPARE(readFile(folder + "/zud-build.txt"), QByteArray(newerBuild));
    } else {
        QVERIFY2(error.contains(QString::fromUtf8(path)), qPrintable(error));
        QVERIFY(!QFileInfo::exists(root.filePath("escaped.txt")));
        QVERIFY(!QFileInfo::exists("/tmp/zud-escaped.txt"));
        QVERIFY(!QFileInfo(folder + "/config.txt").isSymLink());
    }
}

void TestUpdater::downloadIsBoundedInSizeAndTime_data()
{
    QTest::addColumn<QString>("server"); // what the download server does
    QTest::addColumn<QString>("reason");

    const QString tooLarge = "the package could not be downloaded: the answer is larger than 256 MiB";
    const QString tooSlow = "the package could not be downloaded: the download was not complete within the 4 s allowed";
    QTest::newRow("package over 256 MiB, its length announced") << "announced" << tooLarge;
    QTest::newRow("package over 256 MiB, its length untold") << "untold" << tooLarge;
    QTest::newRow("signature over 1 KiB") << "long signature"
                                          << "the package's signature could not be downloaded: the answer is larger than 1 KiB";
    QTest::newRow("a byte every 2 s") << "trickle" << tooSlow;
    QTest::newRow("stops mid-package") << "stall" << tooSlow;
}

void TestUpdater::downloadIsBoundedInSizeAndTime()
{
    QFETCH(QString, server);
    QFETCH(QString, reason);

    Installation installation;
    const Checksums before = checksums(installation.folder);
    installation.publishFolder("new", newerBuild);
    TestHttpServer::Resource &package = installation.server.resources["/ZUD-ziza/ZUD.zip"];
    if (server == "announced" || server == "untold") {
        package.madeUpBytes = Package::largestSize + (1 << 20);
        package.announceLength = server == "announced";
    } else if (server == "long signature") {
        installation.server.resources["/ZUD-ziza/ZUD.zip.sig"].body += QByteArray(1024, ' ');
    } else if (server == "trickle") {
        package.byteEveryMs = 2000;
    } else if (server == "stall") {
        package.sendBytes = package.body.size() / 2;
        package.thenStall = true;
    }

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(installation.runUpdater({"--download-deadline-ms", "4000"}), 1);
    // Ended by the deadline or the size, not by the server: the slow one would need hours.
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    if (server == "untold") // the server did send more than the updater takes
        QVERIFY(installation.server.madeUpBytesSent["/ZUD-ziza/ZUD.zip"] > Package::largestSize);
    // The updater's memory stays flat whatever the server sends.
    if (server == "untold")
        QVERIFY(installation.peakMemory > 0); // it was measured
#ifndef __SANITIZE_ADDRESS__ // (which keeps freed memory back on purpose)
    QVERIFY2(installation.peakMemory < 64 * 1024, qPrintable(QString("the updater's memory reached %1 KiB").arg(installation.peakMemory)));
#endif
    QCOMPARE(checksums(installation.folder), before);
    QCOMPARE(installation.leftovers(), QStringList{});
    const QString log = installation.log();
    QVERIFY2(log.contains("Refused: " + reason + ". The installed program is unchanged."), qPrintable(log));
    QTRY_COMPARE(installation.startedBuilds(), QStringList{"old"});
}

void TestUpdater::stoppedSwapIsCompletedOrUndone_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("byStart"); // recovered by the program's start rather than the next updater

    // Each change: journal written, aside folder discarded, workstation files carried, folders
    // exchanged, aside folder discarded again, the one that went out put aside, journal removed.
    for (const char *change : {"install", "rollback"}) {
        for (int step = 1; step <= 7; ++step) {
            for (const bool byStart : {false, true})
                QTest::addRow("%s:%d, then %s", change, step, byStart ? "the program's start" : "the next updater")
                    << QString(change) << step << byStart;
        }
    }
}

void TestUpdater::stoppedSwapIsCompletedOrUndone()
{
    QFETCH(QString, change);
    QFETCH(int, step);
    QFETCH(bool, byStart);
    const bool install = change == "install", exchanged = step >= 4;

    Installation installation;
    const Checksums old = checksums(installation.folder);
    // A roll-back follows a new program that ends at once.
    installation.publishFolder("new", newerBuild, !install);
    Checksums incoming = checksums(installation.path("package-new"));
    incoming["config.txt"] = old["config.txt"];

    QCOMPARE(installation.runUpdater({"--stop-after", QString("%1:%2").arg(change).arg(step)}), -2);
    // At every step the folder holds one whole build.
    QCOMPARE(checksums(installation.folder), install == exchanged ? incoming : old);

    if (byStart) {
        qputenv("ZUD_TEST_MARKER", installation.markerFile().toUtf8());
        const bool restarted = finishStoppedUpdate(installation.folder + "/zud-cf4", {}, installation.folder);
        // A roll-back stopped before its exchange is done again, and the build it brings back runs.
        QCOMPARE(restarted, !install && !exchanged);
        if (restarted)
            QTRY_COMPARE(installation.startedBuilds().value(1), "old");
        QCOMPARE(checksums(installation.folder), install && exchanged ? incoming : old);
        QCOMPARE(checksums(installation.folder + ".previous"), install && exchanged ? old : Checksums());
    } else {
        // The next updater first completes or undoes, then updates as ever: an install that went
        // through finds nothing newer; an undone one is made again; the build that ends at once
        // is rolled back again.
        QCOMPARE(installation.runUpdater(), install && !exchanged ? 0 : 1);
        QCOMPARE(checksums(installation.folder), install ? incoming : old);
        QCOMPARE(checksums(installation.folder + ".previous"), install ? old : Checksums());
        QTRY_COMPARE(installation.startedBuilds().last(), install ? "new" : "old");
    }
    QCOMPARE(checksums(installation.folder + ".failed"), install ? Checksums() : incoming);
    QCOMPARE(installation.leftovers(), QStringList{});
    if (step < 7) // (after the last step there is nothing left to do)
        QVERIFY2(installation.log().contains("A stopped " + change), qPrintable(installation.log()));
}

void TestUpdater::workstationFilesGoAlongAcrossTwoUpdates_data()
{
    QTest::addColumn<bool>("databaseInFolder");

    QTest::newRow("database in the program's folder") << true;
    QTest::newRow("database outside it, as the README sets it up") << false;
}

void TestUpdater::workstationFilesGoAlongAcrossTwoUpdates()
{
    QFETCH(bool, databaseInFolder);

    Installation installation;
    const QString database = databaseInFolder ? installation.folder + "/ward.sqlite" : installation.path("data/ward.sqlite");
    writeFile(installation.folder + "/config.txt", "driver:sqlite\ndb:" + (databaseInFolder ? QByteArray("ward.sqlite") : database.toUtf8()) +
                                                       "\ndownload:" + installation.server.url().toUtf8() + "\n");
    writeFile(database, "summaries typed before the first update");
    writeFile(database + "-wal", "pages not yet in the database");

    installation.publishFolder("second", newerBuild);
    QCOMPARE(installation.runUpdater(), 0);
    QCOMPARE(readFile(database), "summaries typed before the first update");
    QCOMPARE(readFile(database + "-wal"), "pages not yet in the database");
    // Typed while the second build ran.
    writeFile(database, "summaries typed before the second update");
    QVERIFY(QFile::remove(database + "-wal"));
    const QByteArray config = readFile(installation.folder + "/config.txt");
    installation.publishFolder("third", "2021-10-01T08:00:00");
    QCOMPARE(installation.runUpdater(), 0);
    QTRY_COMPARE(installation.startedBuilds(), (QStringList{"second", "third"}));

    // The workstation's files are in the third build's folder, as the second left them.
    QCOMPARE(readFile(installation.folder + "/zud-build.txt"), "2021-10-01T08:00:00\n");
    QCOMPARE(readFile(installation.folder + "/config.txt"), config);
    QCOMPARE(readFile(database), "summaries typed before the second update");
    QVERIFY(!QFileInfo::exists(database + "-wal"));
    // The folder kept beside it is the second build's, with what the second build had.
    QCOMPARE(readFile(installation.folder + ".previous/zud-build.txt"), QByteArray(newerBuild) + "\n");
    if (databaseInFolder)
        QCOMPARE(readFile(installation.folder + ".previous/ward.sqlite"), "summaries typed before the second update");
    else
        QVERIFY(!QFileInfo::exists(installation.folder + "/ward.sqlite") && !QFileInfo::exists(installation.folder + ".previous/ward.sqlite"));
    // One log tells both updates.
    const QString log = installation.log();
    QVERIFY2(log.contains("Build 2021-09-01T15:30:00 installed") && log.contains("Build 2021-10-01T08:00:00 installed"), qPrintable(log));
}

void TestUpdater::folderHoldingAFileOfNoBuildIsNotUpdated()
{
    Installation installation;
    // A database the README would have outside, and a note: neither the build's nor named in config.txt.
    writeFile(installation.folder + "/ward-copy.sqlite", "a copy of the ward's database");
    writeFile(installation.folder + "/forms/notes.txt", "a note");
    const Checksums before = checksums(installation.folder);
    installation.publishFolder("new", newerBuild);

    QCOMPARE(installation.runUpdater(), 1);
    QCOMPARE(checksums(installation.folder), before);
    QVERIFY(!QFileInfo::exists(installation.folder + ".previous"));
    QCOMPARE(installation.leftovers(), QStringList{});
    const QString log = installation.log();
    QVERIFY2(log.contains("Refused: the program's folder holds files that belong to no build: forms/notes.txt, ward-copy.sqlite"),
             qPrintable(log));
    // Nothing was downloaded for an update that could not be made.
    QVERIFY(!installation.server.targets().contains("/ZUD-ziza/ZUD.zip"));
    QTRY_COMPARE(installation.startedBuilds(), QStringList{"old"});
}

void TestUpdater::updaterWaitsForTheProgramWithoutEndingIt_data()
{
    QTest::addColumn<int>("programSeconds"); // how long the program takes to close
    QTest::addColumn<int>("exitWaitMs");

    QTest::newRow("closes while the updater waits") << 3 << 20000;
    QTest::newRow("still open when the wait is over") << 30 << 1500;
}

void TestUpdater::updaterWaitsForTheProgramWithoutEndingIt()
{
    QFETCH(int, programSeconds);
    QFETCH(int, exitWaitMs);
    const bool closes = programSeconds * 1000 < exitWaitMs;

    Installation installation;
    // The program, still closing (asking its user about unsaved typing, say), runs from the folder.
    QFile::remove(installation.folder + "/zud-cf4");
    QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), installation.folder + "/zud-cf4"));
    QProcess program;
    program.start(installation.folder + "/zud-cf4", {QString::number(programSeconds)});
    QVERIFY(program.waitForStarted());
    QTRY_COMPARE(Processes::running(installation.folder + "/zud-cf4"), QList<qint64>{program.processId()});
    const Checksums before = checksums(installation.folder);
    installation.publishFolder("new", newerBuild);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(installation.runUpdater({"--exit-wait-ms", QString::number(exitWaitMs)}), closes ? 0 : 1);
    if (closes) {
        // It was not ended: it closed by itself, and the update came after.
        QCOMPARE(program.state(), QProcess::NotRunning);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(clock.elapsed() >= programSeconds * 1000 - 500, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(installation.startedBuilds(), QStringList{"new"});
    } else {
        // Still running, untouched, and so is its folder.
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(checksums(installation.folder), before);
        QVERIFY2(installation.log().contains("The program is still running after 1.5 s; nothing was changed."), qPrintable(installation.log()));
        QVERIFY(installation.startedLines().isEmpty());
        program.kill();
        program.waitForFinished();
    }
}

void TestUpdater::keygenNeverOverwritesAKey_data()
{
    QTest::addColumn<bool>("secretExists");
    QTest::addColumn<bool>("publicExists");

    QTest::newRow("new files") << false << false;
    QTest::newRow("secret key exists") << true << false;
    QTest::newRow("public key exists") << false << true;
    QTest::newRow("both exist") << true << true;
}

void TestUpdater::keygenNeverOverwritesAKey()
{
    QFETCH(bool, secretExists);
    QFETCH(bool, publicExists);

    QTemporaryDir folder;
    const QString secret = folder.filePath("update.key"), publicKey = folder.filePath("update.pub");
    if (secretExists)
        writeFile(secret, "the hospital's secret key");
    if (publicExists)
        writeFile(publicKey, "the hospital's public key");
    QProcess sign;
    sign.start(ZUD_SIGN, {"keygen", secret, publicKey});
    QVERIFY(sign.waitForFinished(10000));

    if (!secretExists && !publicExists) {
        QCOMPARE(sign.exitCode(), 0);
        QCOMPARE(Signature::readKeyFile(secret, Signature::secretKeyBytes).size(), Signature::secretKeyBytes);
        QCOMPARE(int(QFile::permissions(secret) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther)),
                 0);
        QCOMPARE(Signature::readKeyFile(publicKey, Signature::publicKeyBytes).size(), Signature::publicKeyBytes);
        return;
    }
    QCOMPARE(sign.exitCode(), 1);
    QVERIFY2(sign.readAllStandardError().contains("a key is never overwritten"), "no reason given");
    // What was there is untouched, and nothing was made beside it.
    QCOMPARE(readFile(secret), secretExists ? QByteArray("the hospital's secret key") : QByteArray());
    QCOMPARE(readFile(publicKey), publicExists ? QByteArray("the hospital's public key") : QByteArray());
    QCOMPARE(QFileInfo::exists(secret), secretExists);
    QCOMPARE(QFileInfo::exists(publicKey), publicExists);
}

void TestUpdater::packageScriptMakesWhatTheUpdaterInstalls()
{
    // A workstation with a build older than any, to which the script's package of this build goes.
    Installation installation("2000-01-01T00:00:00");
    const QString secretKey = installation.path("test.key");
    writeFile(secretKey, installation.keys.secretKey.toHex());
    const QString out = installation.path("out");

    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(ZUD_SOURCE_DIR "/scripts/package-update.sh", {"--keep-date", ZUD_BUILD_DIR, secretKey, out});
    QVERIFY(script.waitForFinished(300000));
    QCOMPARE(script.exitCode(), 0);
    const QByteArray package = readFile(out + "/ZUD.zip");
    QVERIFY(Signature::verify(package, readFile(out + "/ZUD.zip.sig"), installation.keys.publicKey));
    QCOMPARE(readFile(out + "/version.txt"), readFile(ZUD_BUILD_DIR "/app/zud-build.txt"));

    installation.publish(package, readFile(out + "/ZUD.zip.sig"));
    QCOMPARE(installation.runUpdater(), 0);
    for (const char *name : {"zud-cf4", "zud-updater", "zud-build.txt", "config.txt"})
        QVERIFY2(QFileInfo::exists(installation.folder + "/" + name), name);
    QVERIFY(QFileInfo(installation.folder + "/zud-cf4").isExecutable());

    // The real program runs; end it (by its process id, from the log) as its user would be asked to.
    const QRegularExpressionMatch started =
        QRegularExpression("The new program started \\(process (\\d+)\\)").match(installation.log());
    QVERIFY2(started.hasMatch(), qPrintable(installation.log()));
    const pid_t pid = started.captured(1).toInt();
    QCOMPARE(Processes::running(installation.folder + "/zud-cf4"), QList<qint64>{pid});
    ::kill(pid, SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(!Processes::isAlive(pid), 5000);
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
