#include "Cf4XmlCommand.h"

#include "Cf4Export.h"
#include "HeadlessSignIn.h"
#include "Session.h"
#include "Tdm_1.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <cstring>

namespace {

constexpr auto exportOption = "export-cf4xml";

QTextStream &errors()
{
    static QTextStream stream(stderr);
    return stream;
}

} // namespace

namespace Cf4XmlCommand {

bool requested(int argc, char **argv)
{
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--export-cf4xml") == 0)
            return true;
    }
    return false;
}

int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOptions({{exportOption, QStringLiteral("Write the CF4 XML file FILE."), QStringLiteral("FILE")},
                       {"admission", QStringLiteral("The admission's hospital record id."), QStringLiteral("ID")},
                       {"user", QStringLiteral("The user signing in."), QStringLiteral("NAME")},
                       {"password-file", QStringLiteral("A file whose first line is the user's password."), QStringLiteral("F")},
                       {"claim-id", QStringLiteral("The claim number (empty unless given)."), QStringLiteral("NUMBER")},
                       {"transmittal-no", QStringLiteral("The transmittal number (empty unless given)."), QStringLiteral("NUMBER")}});
    bool numeric = false;
    const bool parsed = parser.parse(arguments);
    const qint64 admission = parser.value("admission").toLongLong(&numeric);
    if (!parsed || !numeric || parser.value(exportOption).isEmpty() || parser.value("user").isEmpty() ||
        parser.value("password-file").isEmpty()) {
        errors() << (parsed ? QString() : parser.errorText() + u'\n')
                 << "Usage: zud-cf4 --export-cf4xml FILE --admission ID --user NAME --password-file F"
                    " [--claim-id NUMBER] [--transmittal-no NUMBER]"
                 << Qt::endl;
        return 2;
    }

    HeadlessSignIn::ConsoleMessages messages;
    Tdm_1 dm;
    Session session;
    try {
        if (const auto refused = HeadlessSignIn::signIn(dm, session, parser.value("user"), parser.value("password-file"))) {
            errors() << refused.text << Qt::endl;
            return 2;
        }
        const QString path = parser.value(exportOption);
        const Cf4Export::Result result =
            Cf4Export::run(dm, admission,
                           {Cf4Export::configuredCertificationId(), parser.value("claim-id"), parser.value("transmittal-no"), session.username},
                           path);
        if (!result.written) {
            errors() << Cf4Export::describe(result.problems, int(result.problems.size())).replace(u'\r', QString()) << Qt::endl;
            return 1;
        }
        QTextStream(stdout) << "Written: " << path << Qt::endl;
        return 0;
    } catch (const std::exception &failure) { // the database's refusal (DbError) among others
        errors() << QString::fromUtf8(failure.what()) << Qt::endl;
        return 2;
    }
}

} // namespace Cf4XmlCommand
