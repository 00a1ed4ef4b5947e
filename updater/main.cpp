// zud-updater: started by the program, from its own folder, with the one parameter "2" (the
// product's number on the servers), after which the program ends.
#include "Signature.h"
#include "Updater.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstdio>

namespace {

// The hospital's public key, built in when the updater is built.
constexpr auto builtInKey = ZUD_UPDATE_PUBLIC_KEY;

int usage()
{
    std::fprintf(stderr, "Usage: zud-updater 2\n"
                         "Started by ZUD CF4 when the user chooses to update; replaces the program's folder\n"
                         "with the signed package of the download server named in config.txt.\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);

    UpdaterOptions options;
    options.programFolder = QCoreApplication::applicationDirPath();
    options.workingFolder = QDir::currentPath();
    const QByteArray key = Signature::fromHex(builtInKey, Signature::publicKeyBytes);
    if (!key.isEmpty())
        options.trustedKeys << key;
#ifdef ZUD_UPDATER_TEST_OPTIONS
    // A build for the tests only: a second trusted key from a file, shorter waits, and a stop (as
    // by a kill) after a step of the folder exchange ("install:4").
    while (arguments.size() >= 3 && arguments[1].startsWith(u"--")) {
        const QString option = arguments.takeAt(1), value = arguments.takeAt(1);
        if (option == u"--test-key")
            options.trustedKeys << Signature::readKeyFile(value, Signature::publicKeyBytes);
        else if (option == u"--exit-wait-ms")
            options.exitWaitMs = value.toInt();
        else if (option == u"--start-wait-ms")
            options.startWaitMs = value.toInt();
        else if (option == u"--idle-timeout-ms")
            options.idleTimeoutMs = value.toInt();
        else if (option == u"--download-deadline-ms")
            options.downloadDeadlineMs = value.toInt();
        else if (option == u"--stop-after")
            options.afterStep = [value](const QString &change, int step) {
                if (value == change + u':' + QString::number(step))
                    ::raise(SIGKILL);
            };
        else
            return usage();
    }
#endif
    if (arguments != QStringList{QStringLiteral("2")})
        return usage();
    return runUpdate(options);
}
