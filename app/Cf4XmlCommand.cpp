/*
 * Runs the CF4 XML export or readiness check from the command line, without a window. `requested`
 * scans the raw arguments for either option, so the caller can send the process here before
 * anything else starts. `run` then checks the whole command line and signs in headlessly. It then
 * either lists what the insurer would refuse, or writes the XML file and, with --encrypt, its
 * encrypted attachment. A ConsoleMessages object is installed for the whole sign-in and export, so
 * message-box text goes to the standard error. The exit status is 0 on success, 1 when the claim
 * is refused (with the reasons), and 2 for a bad command line, a failed sign-in or any thrown
 * exception.
 */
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
constexpr auto checkOption = "check-cf4xml";

// Creates one standard-error stream on first use and reuses it for every later message.
QTextStream &errors()
{
    static QTextStream stream(stderr);
    return stream;
}

// Strips carriage returns from the problem description, so each problem prints as a plain line on
// the console.
QString lines(const Cf4Problems &problems)
{
    return Cf4Export::describe(problems).remove(u'\r');
}

} // namespace

namespace Cf4XmlCommand {

// Matches each argument after the program name against the two options exactly as written.
bool requested(int argc, char **argv)
{
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--export-cf4xml") == 0 || std::strcmp(argv[k], "--check-cf4xml") == 0)
            return true;
    }
    return false;
}

int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOptions({{exportOption, QStringLiteral("Write the CF4 XML file FILE."), QStringLiteral("FILE")},
                       {checkOption, QStringLiteral("List what the insurer would refuse in the CF4 XML, for a draft too.")},
                       {"admission", QStringLiteral("The admission's hospital record id."), QStringLiteral("ID")},
                       {"user", QStringLiteral("The user signing in."), QStringLiteral("NAME")},
                       {"password-file", QStringLiteral("A file whose first line is the user's password."), QStringLiteral("F")},
                       {"claim-id", QStringLiteral("The claim number (empty unless given)."), QStringLiteral("NUMBER")},
                       {"transmittal-no", QStringLiteral("The transmittal number (empty unless given)."), QStringLiteral("NUMBER")},
                       {"encrypt", QStringLiteral("Also write FILE.enc, encrypted for the insurer.")},
                       {"padding", QStringLiteral("The padding of FILE.enc: zero (the default) or pkcs7."), QStringLiteral("zero|pkcs7")}});
    // An absent or non-numeric --admission leaves `numeric` false, and the check below then
    // rejects the command line.
    bool numeric = false;
    const bool parsed = parser.parse(arguments);
    const qint64 admission = parser.value("admission").toLongLong(&numeric);
    const bool checking = parser.isSet(checkOption);
    // Without --padding the name "zero" is used; a name that paddingNamed does not accept fails
    // the check below.
    const auto padding = Cf4Attachment::paddingNamed(parser.isSet("padding") ? parser.value("padding") : QStringLiteral("zero"));
    // The comparison `checking == !export.isEmpty()` is true when both modes are given or neither
    // is. For example, --check-cf4xml together with --export-cf4xml FILE gives true == true, so
    // the usage text is printed. An empty FILE counts as no export, and --encrypt is refused in
    // check mode.
    if (!parsed || !numeric || checking == !parser.value(exportOption).isEmpty() || parser.value("user").isEmpty() ||
        parser.value("password-file").isEmpty() || !padding || (checking && parser.isSet("encrypt"))) {
        // The parser's own error text is printed before the usage only when the parse itself
        // failed.
        errors() << (parsed ? QString() : parser.errorText() + u'\n')
                 << "Usage: zud-cf4 --export-cf4xml FILE --admission ID --user NAME --password-file F"
                    " [--claim-id NUMBER] [--transmittal-no NUMBER] [--encrypt [--padding zero|pkcs7]]\n"
                    "       zud-cf4 --check-cf4xml --admission ID --user NAME --password-file F"
                 << Qt::endl;
        return 2;
    }

    // Stays installed until `run` returns, so questions raised while signing in or exporting are
    // answered No on the console.
    HeadlessSignIn::ConsoleMessages messages;
    Tdm_1 dm;
    Session session;
    try {
        // A Refusal is true only when sign-in did not go through. A missing posting right also
        // ends here with status 2.
        if (const auto refused = HeadlessSignIn::signIn(dm, session, parser.value("user"), parser.value("password-file"))) {
            errors() << refused.text << Qt::endl;
            return 2;
        }
        // Built after sign-in, so the claim carries the signed-in user's name from the session.
        const Cf4Claim claim{Cf4Export::configuredCertificationId(), parser.value("claim-id"), parser.value("transmittal-no"),
                             session.username};
        if (checking) {
            // The readiness check writes nothing, and it also works on an unposted draft.
            const Cf4Problems problems = Cf4Export::readiness(dm, admission, claim);
            if (!problems.isEmpty()) {
                errors() << "Not ready for PhilHealth:\n" << lines(problems) << Qt::endl;
                return 1;
            }
            QTextStream(stdout) << "Ready: nothing PhilHealth would refuse in the CF4 XML." << Qt::endl;
            return 0;
        }
        const QString path = parser.value(exportOption);
        // Stays empty unless --encrypt is given; the certificate comes from the configuration and
        // the padding from --padding.
        std::optional<Cf4Export::Attachment> attachment;
        if (parser.isSet("encrypt"))
            attachment = Cf4Export::Attachment{Cf4Export::configuredCertificate(), *padding};
        const Cf4Export::Result result = Cf4Export::run(dm, admission, claim, path, attachment);
        // When nothing was written, result.problems holds the reasons, and the command exits with
        // 1.
        if (!result.written) {
            errors() << "The CF4 XML file was not written:\n" << lines(result.problems) << Qt::endl;
            return 1;
        }
        QTextStream out(stdout);
        out << "Written: " << path << Qt::endl;
        // The attachment path is empty when no encrypted file was written.
        if (!result.attachmentPath.isEmpty())
            out << "Written: " << result.attachmentPath << Qt::endl;
        return 0;
    } catch (const std::exception &failure) { // the database's refusal (DbError) among others
        errors() << QString::fromUtf8(failure.what()) << Qt::endl;
        return 2;
    }
}

} // namespace Cf4XmlCommand
