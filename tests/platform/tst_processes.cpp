#include "Processes.h"
#include "TerminationSignal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <unistd.h>

// Set in the copy of this test that calls KillTask on itself.
constexpr char callerVariable[] = "ZUD_TEST_KILLTASK_CALLER";

// The sleepers' names carry this run's process id ("zud-fake" becomes "zud-fake4711", in the
// case it is written in): ending every process of a file name must not reach the sleepers of
// another run of this test on the machine.
QString ownNames(QString text)
{
    static const QRegularExpression fake(QStringLiteral("(zud-fake)"), QRegularExpression::CaseInsensitiveOption);
    return text.replace(fake, QStringLiteral("\\1%1").arg(QCoreApplication::applicationPid()));
}

// Copies of a harmless program (sleep) under names and folders of our choosing, each started
// by the test and ended by it at the end.
class Sleepers {
public:
    Sleepers()
    {
        // Readable and runnable by every user, for the process of another user.
        QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
    }
    ~Sleepers()
    {
        for (const auto &process : m_processes) {
            process->kill();
            process->waitForFinished(2000);
        }
    }

    // Starts a copy at `relativePath`; `user` other than -1 runs it as that user.
    QProcess *start(const QString &relativePath, int user = -1)
    {
        const QString path = this->path(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile::setPermissions(QFileInfo(path).path(), QFile::permissions(m_dir.path()));
        if (!QFileInfo::exists(path))
            QFile::copy(QStandardPaths::findExecutable("sleep"), path);
        auto process = std::make_unique<QProcess>();
        if (user != -1)
            process->setChildProcessModifier([user] {
                if (::setgid(user) != 0 || ::setuid(user) != 0)
                    ::_exit(127);
            });
        process->start(path, {"30"});
        process->waitForStarted();
        m_processes.push_back(std::move(process));
        // Until the new process has exec'd, /proc shows it as a copy of this test.
        QTest::qWait(100);
        return m_processes.back().get();
    }
    QString path(const QString &relativePath) const { return m_dir.filePath(ownNames(relativePath)); }
    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

class TestProcesses : public QObject {
    Q_OBJECT
private slots:
    void killTaskMatchesFileNameOrWholePath_data();
    void killTaskMatchesFileNameOrWholePath();
    void killTaskLeavesTheCallingProcess();
    void killTaskLeavesOtherUsersAlone();
    void runningFindsCopiesOfOneFile();
    void terminationSignalReachesTheEventLoop();
};

void TestProcesses::killTaskMatchesFileNameOrWholePath_data()
{
    QTest::addColumn<QString>("name"); // "@" stands for the test's folder
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<bool>("result");
    // a/zud-fake, b/zud-fake, a/zud-fake-helper, a/xzud-fake, A/zud-fake, a/ZUD-FAKE
    QTest::addColumn<QList<bool>>("ended");

    // Names and paths match as the file system matches them: case counts.
    QTest::newRow("file name") << "zud-fake" << false << true << QList<bool>{true, true, false, false, true, false};
    QTest::newRow("file name, other case") << "ZUD-Fake" << false << false << QList<bool>{false, false, false, false, false, false};
    QTest::newRow("whole path") << "@/a/zud-fake" << false << true << QList<bool>{true, false, false, false, false, false};
    QTest::newRow("whole path, upper case") << "@/a/zud-fake" << true << false << QList<bool>{false, false, false, false, false, false};
    QTest::newRow("path through a link") << "@/link/zud-fake" << false << true << QList<bool>{true, false, false, false, false, false};
    QTest::newRow("path through \"..\"") << "@/b/../a/zud-fake" << false << true << QList<bool>{true, false, false, false, false, false};
    QTest::newRow("no match") << "zud-fak" << false << false << QList<bool>{false, false, false, false, false, false};
    QTest::newRow("path of a file not running") << "@/c/zud-fake" << false << false << QList<bool>{false, false, false, false, false, false};
}

void TestProcesses::killTaskMatchesFileNameOrWholePath()
{
    QFETCH(QString, name);
    QFETCH(bool, upperCase);
    QFETCH(bool, result);
    QFETCH(QList<bool>, ended);

    Sleepers sleepers;
    const QList<QProcess *> processes = {sleepers.start("a/zud-fake"),        sleepers.start("b/zud-fake"),
                                         sleepers.start("a/zud-fake-helper"), sleepers.start("a/xzud-fake"),
                                         sleepers.start("A/zud-fake"),        sleepers.start("a/ZUD-FAKE")};
    QVERIFY(QFile::link(sleepers.root() + "/a", sleepers.root() + "/link"));
    name = ownNames(name.replace("@", sleepers.root()));
    if (upperCase)
        name = name.toUpper();
    QCOMPARE(KillTask(name), result);
    for (int i = 0; i < processes.size(); ++i) {
        const bool finished = processes[i]->waitForFinished(ended[i] ? 3000 : 300);
        QVERIFY2(finished == ended[i], qPrintable(processes[i]->program()));
        if (ended[i])
            QCOMPARE(processes[i]->exitStatus(), QProcess::CrashExit); // ended by the signal
    }
}

// Run as a copy of this test under a name no other process has: asking to end every process of
// its own file name (every other run of this test too, if it were this test's name) or of its own
// path must leave the caller alive.
void TestProcesses::killTaskLeavesTheCallingProcess()
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("zud-self-%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess caller;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(callerVariable), QStringLiteral("1"));
    caller.setProcessEnvironment(environment);
    caller.start(copy, {});
    QVERIFY(caller.waitForFinished(10000));
    QCOMPARE(caller.exitStatus(), QProcess::NormalExit); // not ended by its own signal
    QCOMPARE(caller.exitCode(), 0);                       // and both asks found nothing to end
}

void TestProcesses::killTaskLeavesOtherUsersAlone()
{
    if (::getuid() != 0)
        QSKIP("starting a process as another user needs root");
    Sleepers sleepers;
    constexpr int nobody = 65534;
    QProcess *theirs = sleepers.start("zud-fake", nobody);
    QCOMPARE(theirs->state(), QProcess::Running);
    QProcess *ours = sleepers.start("b/zud-fake");
    QVERIFY(KillTask(ownNames("zud-fake")));
    QVERIFY(ours->waitForFinished(3000));
    QVERIFY(!theirs->waitForFinished(300));
    QVERIFY(!KillTask(sleepers.path("zud-fake")));
    QVERIFY(!theirs->waitForFinished(300));
}

void TestProcesses::runningFindsCopiesOfOneFile()
{
    Sleepers sleepers;
    QProcess *first = sleepers.start("a/zud-fake");
    QProcess *second = sleepers.start("a/zud-fake");
    sleepers.start("b/zud-fake");
    const qint64 firstPid = first->processId(), secondPid = second->processId();
    QList<qint64> found = Processes::running(sleepers.path("a/zud-fake"));
    std::sort(found.begin(), found.end());
    QCOMPARE(found, (QList<qint64>{std::min(firstPid, secondPid), std::max(firstPid, secondPid)}));

    first->kill();
    QVERIFY(first->waitForFinished(3000));
    QVERIFY(!Processes::isAlive(firstPid));
    QVERIFY(Processes::isAlive(secondPid));
}

void TestProcesses::terminationSignalReachesTheEventLoop()
{
    // Without the handler the signal would end this test at once.
    QObject context;
    int calls = 0;
    handleTerminationSignal(&context, [&calls] { ++calls; });
    QCOMPARE(::raise(SIGTERM), 0);
    QTRY_COMPARE(calls, 1);
    QCOMPARE(::raise(SIGTERM), 0);
    QTRY_COMPARE(calls, 2);
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(callerVariable)) {
        const QString self = QCoreApplication::applicationFilePath();
        const bool ended = KillTask(self) || KillTask(QFileInfo(self).fileName());
        return ended || !Processes::isAlive(QCoreApplication::applicationPid()) ? 1 : 0;
    }
    TestProcesses test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_processes.moc"
