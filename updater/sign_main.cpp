// zud-sign: makes the key pair of a hospital's update packages, and signs and checks packages.
#include "Package.h"
#include "Signature.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Prints the three accepted forms to stderr; exit code 2 marks a wrong call, as against 1 for a
// step that failed.
int usage()
{
    std::fprintf(stderr, "Usage:\n"
                         "  zud-sign keygen SECRET-KEY-FILE PUBLIC-KEY-FILE\n"
                         "  zud-sign sign SECRET-KEY-FILE PACKAGE          (writes PACKAGE.sig)\n"
                         "  zud-sign verify PUBLIC-KEY-FILE PACKAGE        (reads PACKAGE.sig)\n");
    return 2;
}

// Reports one failed step on stderr with the tool's name in front, and gives exit code 1 for main
// to return.
int fail(const QString &text)
{
    std::fprintf(stderr, "zud-sign: %s\n", qPrintable(text));
    return 1;
}

// Writes the content plus one newline and succeeds only when all content.size()+1 bytes are
// written after the permissions are set. Keygen passes NewOnly, so an existing file makes open
// fail; the default Truncate lets sign replace an earlier PACKAGE.sig.
bool writeFile(const QString &path, const QByteArray &content, QFileDevice::Permissions permissions,
               QIODevice::OpenMode mode = QIODevice::Truncate)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | mode))
        return false;
    // A secret key must not be readable by others even for a moment.
    return file.setPermissions(permissions) && file.write(content + '\n') == content.size() + 1;
}

// ok tells a failed open from an empty file: both give an empty array, but only a failed open
// leaves ok false.
QByteArray readAll(const QString &path, bool &ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    return ok ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Each command takes exactly two paths, so anything but three arguments is a usage error.
    if (arguments.size() != 3)
        return usage();
    const QString &command = arguments[0];
    if (command == u"keygen") {
        // A new pair in place of the hospital's would make every workstation refuse every package
        // signed with it: an existing key is never replaced.
        for (const QString &path : {arguments[1], arguments[2]}) {
            // exists follows links, so a link whose target is missing reports false; isSymLink
            // refuses that name as well.
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                return fail(path + QStringLiteral(" exists; a key is never overwritten (the updaters on the wards trust "
                                                  "the key they were built with). Choose other file names."));
        }
        const Signature::KeyPair keys = Signature::generate();
        if (keys.secretKey.isEmpty())
            return fail(QStringLiteral("no key pair could be made"));
        if (!writeFile(arguments[1], keys.secretKey.toHex(), QFileDevice::ReadOwner | QFileDevice::WriteOwner, QIODevice::NewOnly))
            return fail(QStringLiteral("cannot write ") + arguments[1]);
        if (!writeFile(arguments[2], keys.publicKey.toHex(),
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
                       QIODevice::NewOnly))
            return fail(QStringLiteral("cannot write ") + arguments[2]);
        // The public key goes to stdout as hex, the form in which the updater's main passes its
        // built-in key to Signature::fromHex.
        std::printf("%s\n", keys.publicKey.toHex().constData());
        return 0;
    }
    bool ok = false;
    const QByteArray package = readAll(arguments[2], ok);
    if (!ok)
        return fail(QStringLiteral("cannot read ") + arguments[2]);
    if (command == u"sign") {
        // Refused here, so no package is signed that the updaters would not take. Shifting right
        // by 20 turns bytes into MiB; for example, 2^26 bytes reads as 64.
        if (package.size() > Package::largestSize)
            return fail(QStringLiteral("the package is larger than the updaters take (%1 MiB)").arg(Package::largestSize >> 20));
        const QByteArray signature =
            Signature::sign(package, Signature::readKeyFile(arguments[1], Signature::secretKeyBytes));
        // An empty result from sign is reported as the key file holding no usable secret key.
        if (signature.isEmpty())
            return fail(QStringLiteral("no secret key in ") + arguments[1]);
        if (!writeFile(arguments[2] + QStringLiteral(".sig"), signature,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther))
            return fail(QStringLiteral("cannot write the signature"));
        return 0;
    }
    if (command == u"verify") {
        const QByteArray signature = readAll(arguments[2] + QStringLiteral(".sig"), ok);
        if (Signature::verify(package, signature, Signature::readKeyFile(arguments[1], Signature::publicKeyBytes))) {
            std::printf("The signature verifies.\n");
            return 0;
        }
        return fail(QStringLiteral("the signature does NOT verify"));
    }
    // Any first argument other than the three commands ends here, after the package has already
    // been read.
    return usage();
}
