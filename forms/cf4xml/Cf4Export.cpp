/*
 * Drives one export. prepare reads the admission through the data module and runs the checks, the
 * builder, the rules and the schema writer in turn, keeping the XML only when no stage reported a
 * problem. run then optionally seals that XML for the insurer and hands both byte arrays to
 * writeBoth, which commits them through temporary save files. readiness reuses prepare with the
 * draft-tolerant purpose and discards the XML.
 */
#include "Cf4Export.h"

#include "Cf4Checks.h"
#include "Cf4Rules.h"
#include "Cf4Schema.h"
#include "Config.h"
#include "Tdm_1.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace Cf4Export {

namespace {

const QString attachmentSetting = QStringLiteral("config.txt › the line \"insurer-certificate:\"");

Cf4Problem problem(const QString &place, const QString &text)
{
    return {-1, place, text};
}

struct Prepared {
    Cf4Problems problems;
    QByteArray xml; // the file, when there are no problems
};

Prepared prepare(Tdm_1 &dm, qint64 refid, const Cf4Claim &claim, Cf4Checks::Purpose purpose)
{
    Prepared prepared;
    const Cf4Source source = dm.readCf4Source(refid);
    prepared.problems = Cf4Checks::blocking(source, purpose);
    // A blocking problem means there is no record to build from, so the later stages never run.
    if (!prepared.problems.isEmpty())
        return prepared;
    prepared.problems = Cf4Checks::ofRecord(source);
    // The document is built and checked even when ofRecord found problems, so one message lists
    // every problem of the record at once.
    const Cf4Element document = Cf4Builder::build(source, claim);
    prepared.problems << Cf4Rules::check(document);
    const Cf4Schema::Written written = Cf4Schema::insurer().write(document);
    for (const QString &error : written.errors)
        prepared.problems << problem({}, QStringLiteral("Not as the insurer's schema wants it: %1").arg(error));
    if (prepared.problems.isEmpty())
        prepared.xml = written.xml;
    return prepared;
}

QString cannotWrite(const QSaveFile &file)
{
    return QStringLiteral("The file %1 cannot be written: %2").arg(file.fileName(), file.errorString());
}

bool fill(QSaveFile &file, const QByteArray &bytes)
{
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes the file and, when there is one, its encrypted copy: both or neither. Each goes to a
// temporary file first; the copy takes its place before the file does (a copy older than its file
// would send stale data), and goes again when the file cannot follow. Returns what failed.
QString writeBoth(const QString &path, const QByteArray &xml, const QString &copyPath, const QByteArray &envelope)
{
    QSaveFile file(path);
    QSaveFile copy(copyPath);
    // Nothing is committed yet: returning here drops the temporary file and leaves any existing
    // file untouched.
    if (!fill(file, xml))
        return cannotWrite(file);
    if (envelope.isEmpty()) {
        // A copy of an earlier export would no longer match the file.
        QFile::remove(copyPath);
    } else if (!fill(copy, envelope) || !copy.commit()) {
        return cannotWrite(copy);
    }
    // The copy is committed before this point, so when the file's commit fails the fresh copy is
    // removed rather than left describing a file that was not replaced.
    if (!file.commit()) {
        if (!envelope.isEmpty())
            QFile::remove(copyPath);
        return cannotWrite(file);
    }
    return {};
}

} // namespace

Result run(Tdm_1 &dm, qint64 refid, const Cf4Claim &claim, const QString &path, const std::optional<Attachment> &attachment)
{
    Result result;
    Prepared prepared = prepare(dm, refid, claim, Cf4Checks::Purpose::Export);
    result.problems = prepared.problems;
    if (!result.problems.isEmpty())
        return result;

    QByteArray envelope;
    if (attachment) {
        // An attachment requested without a certificate is refused before anything is written.
        if (attachment->certificate.isEmpty()) {
            result.problems << problem(attachmentSetting, QStringLiteral("the insurer's certificate is not set"));
            return result;
        }
        const Cf4Attachment::Envelope sealed =
            Cf4Attachment::encrypt(prepared.xml, QStringLiteral("text/xml"), Cf4Attachment::PublicKey::fromFile(attachment->certificate),
                                   attachment->padding);
        if (!sealed.error.isEmpty()) {
            result.problems << problem(attachmentSetting, sealed.error);
            return result;
        }
        envelope = sealed.json;
    }
    // The copy path is derived even without an attachment, so writeBoth can remove a stale copy
    // beside the file; for example, "CF4-12.xml" pairs with "CF4-12.xml.enc".
    const QString copyPath = path + QStringLiteral(".enc");
    if (const QString failure = writeBoth(path, prepared.xml, copyPath, envelope); !failure.isEmpty()) {
        result.problems << problem({}, failure);
        return result;
    }
    result.written = true;
    if (attachment)
        result.attachmentPath = copyPath;
    return result;
}

Cf4Problems readiness(Tdm_1 &dm, qint64 refid, const Cf4Claim &claim)
{
    return prepare(dm, refid, claim, Cf4Checks::Purpose::Readiness).problems;
}

QString configuredCertificationId()
{
    return Config::readClaimFile(QString::fromLatin1(Config::fileName)).certification.trimmed();
}

QString configuredCertificate()
{
    const QString file = Config::readClaimFile(QString::fromLatin1(Config::fileName)).insurerCertificate.trimmed();
    // A relative name is resolved against the folder of the config file; an absolute name comes
    // back unchanged from QDir::filePath.
    return file.isEmpty() ? QString() : QFileInfo(QString::fromLatin1(Config::fileName)).absoluteDir().filePath(file);
}

QString describe(const Cf4Problems &problems)
{
    QStringList lines;
    for (const Cf4Problem &problem : problems)
        lines << QStringLiteral("- ") + problem.line();
    // Each problem becomes a line starting with "- ", and the lines are joined with CRLF, as the
    // dialog's message texts are.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace Cf4Export
