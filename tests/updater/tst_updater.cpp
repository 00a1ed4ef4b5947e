#include "Package.h"
#include "Processes.h"
#include "Signature.h"
#include "TestHttpServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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
// (which build, its process, its folder) and keeps running or ends at once.
void writeProgramFolder(const QString &folder, const QByteArray &name, const QByteArray &build, bool endsAtOnce = false)
{
    writeFile(folder + "/zud-cf4",
              "#!/bin/sh\necho \"" + name + " $$ $(pwd -P)\" >> \"$ZUD_TEST_MARKER\"\n" +
                  (endsAtOnce ? QByteArray("exit 3\n") : QByteArray("exec sleep 60\n")),
              true);
    writeFile(folder + "/zud-build.txt", build + "\n");
    writeFile(folder + "/forms/cf4.txt", "form of build " + name + "\n");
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
        QFile::copy(ZUD_TEST_UPDATER, folder + "/zud-updater");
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

    // Runs the updater in the program's folder, as the program starts it; returns its exit code.
    int runUpdater(const QStringList &arguments = {})
    {
        QProcess updater;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZUD_TEST_MARKER", path("started.txt"));
        updater.setProcessEnvironment(environment);
        updater.setWorkingDirectory(folder);
        const QStringList options = {"--test-key", publicKeyFile(), "--exit-wait-ms", "1000", "--start-wait-ms", "1500"};
        updater.start(folder + "/zud-updater", arguments.isEmpty() ? QStringList{"2"} + options : arguments);
        // The event loop runs meanwhile, so the server answers.
        QSignalSpy finished(&updater, &QProcess::finished);
        if (!finished.wait(60000))
            return -1;
        return updater.exitStatus() == QProcess::NormalExit ? updater.exitCode() : -2;
    }

    // "<build> <pid> <folder>" of every stand-in program started so far.
    QList<QByteArray> startedLines() const
    {
        QList<QByteArray> lines = readFile(m_root.filePath("started.txt")).split('\n');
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

    TestHttpServer server;
    QString folder;
    Signature::KeyPair keys;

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
    QTest::newRow("no program in it") << "no program" << "the package holds no program";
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
    QVERIFY(!QFileInfo::exists(installation.folder + ".new"));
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
    QCOMPARE(installation.runUpdater({"2", "--test-key", installation.publicKeyFile()}), 2);
    QCOMPARE(installation.runUpdater({"1"}), 2);
    QCOMPARE(checksums(installation.folder), before);
    QVERIFY(installation.startedLines().isEmpty());

    // Signed with a key it was not built with: refused.
    QCOMPARE(installation.runUpdater({"2"}), 1);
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
    const QString folder = root.filePath("zud.new");
    QString error;
    QCOMPARE(Package::unpack(zipOf({{"zud-build.txt", newerBuild}, {path, content}}), folder, error), accepted);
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
