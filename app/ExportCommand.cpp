#include "ExportCommand.h"

#include "DbError.h"
#include "HeadlessSignIn.h"
#include "ReportFonts.h"
#include "ReportOutput.h"
#include "ReportHolder.h"
#include "ZudApp.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <cstring>
#include <stdexcept>

namespace ExportCommand {
namespace {

const char *const option = "--export-pdf";

enum ExitCode {
    Done = 0,
    Failed = 1,        // the database or the file failed
    Usage = 2,         // the command line is incomplete or names an unknown form
    SignInRefused = 3, // no password, wrong user name or password
    RightMissing = 4,  // the user may not print
    NotFound = 5,      // no such admission
    NoRecord = 6,      // the admission has no record of the form
};

// Why the command stopped.
struct Failure {
    int exitCode;
    QString message;
};

// A form the command prints: the name given after --form, its number of the print panel and what
// its record is called in messages (the CF4 needs no record of its own).
struct Form {
    const char *name;
    int number;
    const char *record;
};
const Form forms[] = {{"cf4", 1, nullptr},
                      {"ds", 2, "discharge summary"},
                      {"medabs", 3, "medical abstract"},
                      {"pcr", 4, "patient's clinical record"},
                      {"ob", 5, "OB history and physical examination"},
                      {"cf3", 6, "CF3"},
                      {"refform", 7, "referral form"},
                      {"refletter", 8, "referral letter"}};

const Form &formNamed(const QString &name)
{
    for (const Form &form : forms) {
        if (name.compare(QLatin1StringView(form.name), Qt::CaseInsensitive) == 0)
            return form;
    }
    QStringList names;
    for (const Form &form : forms)
        names << QString::fromLatin1(form.name);
    throw Failure{Usage, QStringLiteral("Unknown form %1 (known: %2).").arg(name, names.join(u", "))};
}

int exportPdf(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption file(QStringLiteral("export-pdf"), QStringLiteral("The PDF file to write."), QStringLiteral("FILE"));
    const QCommandLineOption admission(QStringLiteral("admission"), QStringLiteral("The admission (hospital record ID)."),
                                       QStringLiteral("ID"));
    const QCommandLineOption form(QStringLiteral("form"), QStringLiteral("The form to print."), QStringLiteral("NAME"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("The user's login name."), QStringLiteral("NAME"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"),
                                          QStringLiteral("A file holding the password; - reads standard input."), QStringLiteral("F"));
    parser.addOptions({file, admission, form, user, passwordFile});
    if (!parser.parse(arguments))
        throw Failure{Usage, parser.errorText()};
    for (const QCommandLineOption &required : {file, admission, form, user, passwordFile}) {
        if (!parser.isSet(required))
            throw Failure{Usage, QStringLiteral("Missing --%1.").arg(required.names().constFirst())};
    }
    bool isNumber = false;
    const qint64 id = parser.value(admission).toLongLong(&isNumber);
    if (!isNumber)
        throw Failure{Usage, QStringLiteral("The admission must be a number: %1.").arg(parser.value(admission))};
    const Form &chosen = formNamed(parser.value(form));

    ReportFonts::registerFonts();
    ZudApp app;
    Tdm_1 &dm = *app.dm_1;
    using Refusal = HeadlessSignIn::Refusal;
    if (const Refusal refused = HeadlessSignIn::signIn(dm, app.session, parser.value(user), parser.value(passwordFile)))
        throw Failure{refused.kind == Refusal::Kind::PostingRight ? RightMissing : SignInRefused, refused.text};
    // The report holder's own connection, as at start-up, and the hospital's record.
    DbSettings settings;
    ZudApp::readConfig(settings);
    app.reportHolder->db_1.open(settings);
    dm.openCompanyInfo();

    // The admission as View Patient positions it; nothing is written.
    if (!dm.findInpatient(id))
        throw Failure{NotFound, QStringLiteral("Admission %1 not found.").arg(id)};
    dm.openAdmission(id);
    dm.openSummary();
    dm.openFormRecords(id, dm.brw_RFA.recordCount() > 0);
    dm.loadDrugRecord(id);
    dm.openReferrals(id);
    app.reportHolder->startNotice();

    // The window saves a form's record when the form is chosen; here nothing is written, so a form
    // the admission has no record of would print blank.
    if (const Dataset *record = dm.printedRecord(chosen.number); record && record->currentRowIsNew())
        throw Failure{NoRecord,
                      QStringLiteral("Admission %1 has no %2 saved; nothing was written.").arg(id).arg(QString::fromLatin1(chosen.record))};

    PagePlan plan;
    if (!app.reportHolder->prepareForm(chosen.number, id, plan))
        throw Failure{Usage, QStringLiteral("The form %1 has no printout yet.").arg(parser.value(form))};
    try {
        ReportOutput::writePdf(plan, parser.value(file));
    } catch (const std::runtime_error &error) {
        throw Failure{Failed, QString::fromLocal8Bit(error.what())};
    }
    QTextStream(stdout) << QStringLiteral("%1: %2 page(s)").arg(parser.value(file)).arg(plan.sheets.size()) << Qt::endl;
    // Boxes whose text goes on on a continuation sheet: whoever files the PDF should know.
    for (const QString &box : std::as_const(plan.continued))
        QTextStream(stderr) << QStringLiteral("Continued: ") << box << Qt::endl;
    return Done;
}

} // namespace

bool requested(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0 || std::strncmp(argv[i], "--export-pdf=", 13) == 0)
            return true;
    }
    return false;
}

int run(const QStringList &arguments)
{
    const HeadlessSignIn::ConsoleMessages messages;
    try {
        return exportPdf(arguments);
    } catch (const Failure &failure) {
        QTextStream(stderr) << failure.message << Qt::endl;
        return failure.exitCode;
    } catch (const DbError &error) {
        QTextStream(stderr) << error.text() << Qt::endl;
        return Failed;
    }
}

} // namespace ExportCommand
