/*
 * Inspects a read admission record for what stops a CF4 file before its values are checked.
 * blocking reports the single reason why nothing can be built. ofRecord lists the drug,
 * no-medicine and contradiction problems, and must be called only after blocking returned empty,
 * because it dereferences the summary. Each problem is first placed with inTab, admission or
 * elsewhere and then given its text, so the message says where it is mended.
 */
#include "Cf4Checks.h"

#include "Cf4Builder.h"
#include "Cf4Mapping.h"
#include "SummaryCatalogue.h"
#include "Values.h"

namespace {

using Row = Cf4Source::Row;
using namespace Cf4Place;

QString textOf(const Row &row, const QString &column)
{
    return Values::asString(row.value(column));
}

// Only an exact "Y" counts as ticked; "y", " Y" or an empty value do not.
bool ticked(const Row &row, const QString &column)
{
    return textOf(row, column) == u"Y";
}

// "Essentially normal" (or "Awake and alert") ticked together with what contradicts it.
Cf4Problems contradictions(const Row &summary)
{
    Cf4Problems problems;
    for (const Cf4Mapping::ExamSystem &system : Cf4Mapping::examSystems()) {
        if (!ticked(summary, system.normal.column))
            continue;
        // A system contradicts its normal tick when any coded finding is ticked or when its
        // free-text others field holds anything besides blanks.
        const bool finding = std::any_of(system.findings.cbegin(), system.findings.cend(),
                                         [&](const Cf4Mapping::Code &code) { return ticked(summary, code.column); });
        if (!finding && textOf(summary, system.others).trimmed().isEmpty())
            continue;
        // The place shown to the user comes from the summary catalogue, matched on the normal
        // column. A mapping system with no catalogue match adds no problem, and one matched by two
        // catalogue entries adds two.
        for (const SummaryCatalogue::ExamSystem &shown : SummaryCatalogue::examSystems()) {
            if (shown.normal.column == system.normal.column) {
                Cf4Problem problem = inTab(shown.tab, shown.heading);
                problem.text = QStringLiteral("\"Essentially normal\" is ticked together with findings");
                problems << problem;
            }
        }
    }
    if (ticked(summary, QStringLiteral("GENAWAKE")) && ticked(summary, QStringLiteral("GENALTEREDSENSORIUM"))) {
        Cf4Problem problem = inTab(ExamA, QStringLiteral("GENERAL SURVEY"));
        problem.text = QStringLiteral("\"Awake and alert\" is ticked together with \"Altered sensorium\"");
        problems << problem;
    }
    return problems;
}

// The drug code of a line is copied as the insurer's library gives it (the library holds codes
// that follow no pattern); a line whose code the library does not know cannot go.
Cf4Problems unknownDrugs(const QList<Row> &medicines)
{
    Cf4Problems problems;
    for (const Row &line : medicines) {
        // A line whose code the library lacks has no codes of its entry at all.
        const QStringList parts = Cf4Mapping::drugCodeParts(line);
        // A line is known when at least one part is non-empty; an empty list of parts counts as
        // unknown, the same as a list whose parts are all empty.
        if (std::any_of(parts.cbegin(), parts.cend(), [](const QString &part) { return !part.isEmpty(); }))
            continue;
        Cf4Problem problem = inTab(Drugs, textOf(line, QStringLiteral("GENERIC")));
        problem.text = QStringLiteral("not yet tagged with a drug code of the insurer's library (its code is \"%1\")")
                           .arg(textOf(line, QStringLiteral("DRUGCODE")));
        problems << problem;
    }
    return problems;
}

Cf4Problem problem(Cf4Problem place, const QString &text)
{
    place.text = text;
    return place;
}

} // namespace

namespace Cf4Checks {

Cf4Problems blocking(const Cf4Source &source, Purpose purpose)
{
    // The checks go in order and stop at the first that fails, so a cancelled admission without a
    // summary reports only the cancellation.
    if (source.admission.isEmpty())
        return {problem(elsewhere({}), QStringLiteral("There is no such admission."))};
    if (ticked(source.admission, QStringLiteral("CANCELLED")))
        return {problem(admission(QStringLiteral("Cancelled")),
                        QStringLiteral("the admission was cancelled: its clinical summary cannot go with a claim"))};
    if (!source.summary)
        return {problem(elsewhere({}), QStringLiteral("This admission has no clinical summary."))};
    // Readiness skips this check so that a draft can be checked while the patient is on the ward.
    if (purpose == Purpose::Export && !ticked(*source.summary, QStringLiteral("CF4POSTED")))
        return {problem(elsewhere({}), QStringLiteral("The clinical summary is not posted: only a posted summary can be exported."))};
    return {};
}

Cf4Problems ofRecord(const Cf4Source &source)
{
    const Row &summary = *source.summary;
    Cf4Problems problems = unknownDrugs(source.medicines);
    // With no medicine lines, a ticked no-medicine category is consistent and is not reported.
    // With, say, 3 lines and OPD ticked, the text ends "has 3 line(s)".
    if (!source.medicines.isEmpty()) {
        for (const Cf4Builder::Category &category : Cf4Builder::noMedicineCategories) {
            if (ticked(summary, QString::fromLatin1(category.column)))
                problems << problem(inTab(Drugs, QString::fromLatin1(category.caption)),
                                    QStringLiteral("ticked (no medicine needed), but the medicine record has %1 line(s)")
                                        .arg(source.medicines.size()));
        }
    }
    return problems + contradictions(summary);
}

} // namespace Cf4Checks
