#include "Cf4Export.h"

#include "Cf4Checks.h"
#include "Cf4Schema.h"
#include "Config.h"
#include "Tdm_1.h"

#include <QSaveFile>

namespace Cf4Export {

Result run(Tdm_1 &dm, qint64 refid, const Cf4Claim &claim, const QString &path)
{
    Result result;
    const Cf4Source source = dm.readCf4Source(refid);
    result.problems = Cf4Checks::ofSource(source, claim);
    if (!result.problems.isEmpty())
        return result;
    const Cf4Element document = Cf4Builder::build(source, claim);
    result.problems = Cf4Checks::ofDocument(document);
    const Cf4Schema::Written written = Cf4Schema::insurer().write(document);
    for (const QString &error : written.errors)
        result.problems << QStringLiteral("Not as the insurer's schema wants it: %1").arg(error);
    if (!result.problems.isEmpty())
        return result;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(written.xml) != written.xml.size() || !file.commit()) {
        result.problems << QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString());
        return result;
    }
    result.written = true;
    return result;
}

QString configuredCertificationId()
{
    return Config::readClaimFile(QString::fromLatin1(Config::fileName)).certification.trimmed();
}

QString describe(const QStringList &problems, int most)
{
    QStringList lines;
    for (qsizetype k = 0; k < problems.size() && k < most; ++k)
        lines << QStringLiteral("- ") + problems[k];
    if (problems.size() > most)
        lines << QStringLiteral("(and %1 more)").arg(problems.size() - most);
    return QStringLiteral("The CF4 XML file was not written:\r\n\r\n") + lines.join(QStringLiteral("\r\n"));
}

} // namespace Cf4Export
