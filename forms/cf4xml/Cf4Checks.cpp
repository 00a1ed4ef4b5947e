#include "Cf4Checks.h"

#include "Cf4Libraries.h"
#include "Cf4Mapping.h"
#include "SummaryCatalogue.h"
#include "Values.h"

#include <QDate>
#include <QRegularExpression>

namespace {

using Row = Cf4Source::Row;

QString textOf(const Row &row, const QString &column)
{
    return Values::asString(row.value(column));
}

bool ticked(const Row &row, const QString &column)
{
    return textOf(row, column) == u"Y";
}

// How the summary window names the system whose "Essentially normal" box is `column`.
QString headingOf(const QString &normalColumn)
{
    for (const SummaryCatalogue::ExamSystem &system : SummaryCatalogue::examSystems()) {
        if (system.normal.column == normalColumn)
            return system.heading;
    }
    return normalColumn;
}

// "Essentially normal" (or "Awake and alert") ticked together with what contradicts it.
QStringList contradictions(const Row &summary)
{
    QStringList problems;
    for (const Cf4Mapping::ExamSystem &system : Cf4Mapping::examSystems()) {
        if (!ticked(summary, system.normal.column))
            continue;
        const bool finding = std::any_of(system.findings.cbegin(), system.findings.cend(),
                                         [&](const Cf4Mapping::Code &code) { return ticked(summary, code.column); });
        if (finding || !textOf(summary, system.others).trimmed().isEmpty())
            problems << QStringLiteral("%1: \"Essentially normal\" is ticked together with findings.").arg(headingOf(system.normal.column));
    }
    if (ticked(summary, QStringLiteral("GENAWAKE")) && ticked(summary, QStringLiteral("GENALTEREDSENSORIUM")))
        problems << QStringLiteral("GENERAL SURVEY: \"Awake and alert\" is ticked together with \"Altered sensorium\".");
    return problems;
}

// A date attribute of the schema: its name says so.
bool isDateAttribute(const QByteArray &name)
{
    return name.contains("Date") || name.contains("date") || name.endsWith("Dob") || name.endsWith("Bday") ||
           name == "pLastMensPeriod";
}

void checkElement(const Cf4Element &element, QStringList &problems)
{
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
    const Cf4Libraries &libraries = Cf4Libraries::insurer();
    const auto notActive = [&](const QString &library, const QString &id) {
        problems << QStringLiteral("%1 %2: \"%3\" is not an active entry of the insurer's %4 library.")
                        .arg(QString::fromLatin1(element.name), library, id, library);
    };
    for (const auto &[name, value] : element.attributes) {
        if (value.isEmpty())
            continue;
        const QString where = QString::fromLatin1(element.name + ' ' + name);
        if (isDateAttribute(name) && (!isoDate.match(value).hasMatch() || !QDate::fromString(value, Qt::ISODate).isValid()))
            problems << QStringLiteral("%1: the date \"%2\" is not written YYYY-MM-DD.").arg(where, value);
        if (name == "pEffYear" && !year.match(value).hasMatch())
            problems << QStringLiteral("%1: the year \"%2\" does not have four digits.").arg(where, value);
        if (name == "pSignsSymptoms") {
            for (const QString &id : value.split(u';')) {
                if (!libraries.isActive(QStringLiteral("symptoms"), id))
                    notActive(QStringLiteral("symptoms"), id);
            }
        }
        if (element.name != "PEMISC")
            continue;
        for (const Cf4Mapping::ExamSystem &system : Cf4Mapping::examSystems()) {
            if (name == system.idAttribute && !libraries.isActive(system.library, value))
                notActive(system.library, value);
        }
    }
    for (const Cf4Element &child : element.children)
        checkElement(child, problems);
}

} // namespace

namespace Cf4Checks {

QString drugCodeProblem(const Row &line)
{
    const QString code = textOf(line, QStringLiteral("DRUGCODE"));
    const QString name = textOf(line, QStringLiteral("GENERIC"));
    // A line whose code the library lacks has no codes of its entry at all.
    const QStringList parts = Cf4Mapping::drugCodeParts(line);
    const bool inLibrary = std::any_of(parts.cbegin(), parts.cend(), [](const QString &part) { return !part.isEmpty(); });
    if (code.size() != 30 || !inLibrary)
        return QStringLiteral("%1: not yet tagged with a drug code (its code is \"%2\").").arg(name, code);
    if (parts.join(QString()) != code)
        return QStringLiteral("%1: the drug library's codes of \"%2\" (%3) do not make up the drug code.")
            .arg(name, code, parts.join(u' '));
    return {};
}

QStringList ofSource(const Cf4Source &source, const Cf4Claim &claim)
{
    if (!source.summary)
        return {QStringLiteral("This admission has no clinical summary.")};
    const Row &summary = *source.summary;
    if (!ticked(summary, QStringLiteral("CF4POSTED")))
        return {QStringLiteral("The clinical summary is not posted: only a posted summary can be exported.")};

    QStringList problems;
    if (claim.certificationId.trimmed().isEmpty())
        problems << QStringLiteral("The software certification id is not set (the line \"certification:\" of config.txt).");
    if (textOf(source.hospital, QStringLiteral("PHICACCREDITATIONNO")).trimmed().isEmpty())
        problems << QStringLiteral("The hospital's PhilHealth accreditation number is not set in the hospital's record.");
    if (Cf4Mapping::sexCode(textOf(source.admission, QStringLiteral("SEX"))).isEmpty())
        problems << QStringLiteral("The patient's sex is recorded neither as MALE nor as FEMALE on the admission.");
    for (const Row &line : source.medicines) {
        if (const QString problem = drugCodeProblem(line); !problem.isEmpty())
            problems << problem;
    }
    if (!source.medicines.isEmpty()) {
        for (const Cf4Builder::Category &category : Cf4Builder::noMedicineCategories) {
            if (ticked(summary, QString::fromLatin1(category.column)))
                problems << QStringLiteral("\"%1\" (no medicine needed) is ticked, but the medicine record has %2 line(s).")
                                .arg(QString::fromLatin1(category.caption))
                                .arg(source.medicines.size());
        }
    }
    problems << contradictions(summary);
    return problems;
}

QStringList ofDocument(const Cf4Element &root)
{
    QStringList problems;
    checkElement(root, problems);
    return problems;
}

} // namespace Cf4Checks
