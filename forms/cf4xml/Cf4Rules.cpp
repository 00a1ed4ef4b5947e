/*
 * Holds the insurer's rules for each CF4 element attribute and checks a built element tree against
 * them. fixedRules lists the per-attribute rules, examinationRules adds two for each body system
 * from the mapping, and all() joins them once. check() walks the tree from the root: for each
 * element it takes every attribute the schema declares plus any it holds, reports characters XML
 * cannot carry, and applies the attribute's rule through problemOf. It then checks the
 * OnceAmongSiblings rules over each name among the element's children and recurses into them.
 * Problems are gathered without duplicates, each placed in a tab and box or elsewhere.
 */
#include "Cf4Rules.h"

#include "Cf4Libraries.h"
#include "Cf4Mapping.h"
#include "Cf4Schema.h"
#include "SummaryCatalogue.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace Cf4Rules {

namespace {

using namespace Cf4Place;
using Kind = Requirement::Kind;

// A fixed English locale so counts in messages group the same way on every workstation: 2000 is
// written "2,000".
const QLocale english(QLocale::English);

// No condition is needed; an empty missing text makes missing() fall back to the generic message.
Requirement always(const QString &missing = {})
{
    return {Kind::Always, {}, missing};
}

// Required when the element's own `attribute` holds `value`.
Requirement whenOwn(const QByteArray &attribute, const QString &value, const QString &missing)
{
    // The lambda captures by value because it is kept in the rule long after this call; the
    // compare is exact, so "y" does not satisfy "Y".
    return {Kind::When, [=](const Cf4Element &element, const Cf4Element &) { return element.value(attribute) == value; }, missing};
}

// Required when the list of signs ticks `id`.
Requirement whenSign(const QString &id, const QString &missing)
{
    // Splits the signs list on ';' and looks for the whole id, so "38" is found in "1;38" but not
    // in "1;138".
    return {Kind::When,
            [=](const Cf4Element &element, const Cf4Element &) { return element.value("pSignsSymptoms").split(u';').contains(id); },
            missing};
}

// Required when a sibling element `sibling` gives `attribute` the value `value`.
Requirement whenSibling(const QByteArray &sibling, const QByteArray &attribute, const QString &value, const QString &missing = {})
{
    // Looks through all the parent's children, the element itself included; a root element has an
    // empty parent and so never meets such a requirement.
    return {Kind::When,
            [=](const Cf4Element &, const Cf4Element &parent) {
                return std::any_of(parent.children.cbegin(), parent.children.cend(),
                                   [&](const Cf4Element &child) { return child.name == sibling && child.value(attribute) == value; });
            },
            missing};
}

QString onAdmission(const char *item)
{
    // Only the place text is kept; the rule's box is this string.
    return admission(QString::fromLatin1(item)).place;
}

const QString certification = QStringLiteral("config.txt › the line \"certification:\"");
const QString drugsLibrary = QStringLiteral("Drug library (pharmacy) › code of the drug");

// A rule with an empty element applies to its attribute on any element that has no rule of its own
// for it. What size limits depends on the format: UTF-8 bytes for text and library ids, the exact
// count for Digits, the most digits for WholeNumber and the most characters for Number.
QList<Rule> fixedRules()
{
    const QString obHistory = QStringLiteral("OB/GYN History › ");
    const QString vitals = QStringLiteral("VITAL SIGNS › ");
    // Shared by the six PREGHIST counts: they are required only while a sibling MENSHIST says its
    // history applies with exactly "Y".
    const Requirement obApplies = whenSibling("MENSHIST", "pIsApplicable", QStringLiteral("Y"));
    const QStringList yesNo = {"Y", "N"};
    // find() returns the first rule naming an element, so a second rule here for the same element
    // and attribute would never be used.
    return {
        {.element = "EPCB",
         .attribute = "pUsername",
         .box = certification,
         .size = 30,
         .required = always(QStringLiteral("the software certification id is not set"))},
        {.element = "EPCB",
         .attribute = "pHciAccreNo",
         .box = QStringLiteral("Hospital record › PhilHealth accreditation number"),
         .size = 9,
         .required = always(QStringLiteral("not set in the hospital's record"))},
        {.element = "EPCB",
         .attribute = "pCertificationId",
         .box = certification,
         .size = 21,
         .required = always(QStringLiteral("the software certification id is not set"))},

        {.attribute = "pHciCaseNo", .box = onAdmission("Case number"), .size = 21, .required = always()},
        {.attribute = "pHciTransNo", .box = onAdmission("Case number"), .size = 21, .required = always()},
        {.attribute = "pEffYear", .box = QStringLiteral("The workstation's date"), .format = Format::Year, .required = always()},
        {.attribute = "pPatientPin",
         .box = onAdmission("PhilHealth number (PIN) of the patient"),
         .format = Format::Digits,
         .size = 12,
         .required = always(QStringLiteral("neither the patient nor the member has a PhilHealth number"))},
        {.attribute = "pMemPin", .box = onAdmission("PhilHealth number (PIN) of the member"), .format = Format::Digits, .size = 12},
        {.attribute = "pPatientType",
         .box = onAdmission("PhilHealth number (PIN) of the patient"),
         .size = 2,
         .allowed = {"MM", "DD", "NM"}},

        {.element = "ENLISTMENT", .attribute = "pEClaimId", .box = QStringLiteral("Export › Claim number"), .size = 21},
        {.element = "ENLISTMENT", .attribute = "pEClaimsTransmittalId", .box = QStringLiteral("Export › Transmittal number"), .size = 21},
        {.element = "ENLISTMENT",
         .attribute = "pEnlistDate",
         .box = onAdmission("Date admitted"),
         .format = Format::Date,
         .required = always()},
        {.element = "ENLISTMENT", .attribute = "pMemFname", .box = onAdmission("First name"), .size = 30},
        {.element = "ENLISTMENT", .attribute = "pMemMname", .box = onAdmission("Middle name"), .size = 30},
        {.element = "ENLISTMENT", .attribute = "pMemLname", .box = onAdmission("Last name"), .size = 30},
        {.element = "ENLISTMENT", .attribute = "pMemExtname", .box = onAdmission("Suffix"), .size = 30},
        {.element = "ENLISTMENT", .attribute = "pMemDob", .box = onAdmission("Date of birth"), .format = Format::Date},
        {.element = "ENLISTMENT", .attribute = "pPatientFname", .box = onAdmission("First name"), .size = 30, .required = always()},
        {.element = "ENLISTMENT", .attribute = "pPatientMname", .box = onAdmission("Middle name"), .size = 30},
        {.element = "ENLISTMENT", .attribute = "pPatientLname", .box = onAdmission("Last name"), .size = 30, .required = always()},
        {.element = "ENLISTMENT", .attribute = "pPatientExtname", .box = onAdmission("Suffix"), .size = 30},
        {.element = "ENLISTMENT",
         .attribute = "pPatientSex",
         .box = onAdmission("Sex"),
         .size = 1,
         .allowed = {"M", "F"},
         .required = always(QStringLiteral("recorded neither as MALE nor as FEMALE"))},
        {.element = "ENLISTMENT",
         .attribute = "pPatientDob",
         .box = onAdmission("Date of birth"),
         .format = Format::Date,
         .required = always()},
        {.element = "ENLISTMENT", .attribute = "pPatientAddbrgy", .box = onAdmission("Address")},
        {.element = "ENLISTMENT", .attribute = "pPatientAddmun", .box = onAdmission("Address")},
        {.element = "ENLISTMENT", .attribute = "pPatientAddprov", .box = onAdmission("Address")},
        {.element = "ENLISTMENT", .attribute = "pPatientAddzipcode", .box = onAdmission("Address")},
        {.element = "ENLISTMENT",
         .attribute = "pTransDate",
         .box = onAdmission("Date discharged"),
         .format = Format::Date,
         .required = always(QStringLiteral("the patient is not discharged yet"))},
        {.element = "ENLISTMENT",
         .attribute = "pCreatedBy",
         .box = QStringLiteral("Users › name of the user who exports"),
         .size = 30,
         .required = always()},

        {.element = "PROFILE",
         .attribute = "pProfDate",
         .box = onAdmission("Date admitted"),
         .format = Format::Date,
         .required = always()},
        {.element = "OINFO", .attribute = "pPatientAge", .box = onAdmission("Age")},
        {.element = "OINFO", .attribute = "pPatientOccupation", .box = onAdmission("Occupation")},
        {.element = "MHSPECIFIC",
         .attribute = "pSpecificDesc",
         .tab = Reason,
         .box = QStringLiteral("Pertinent Past Medical History"),
         .size = 2000,
         .wordsRequired = true,
         .required = always(QStringLiteral("nothing is ticked"))},
        {.element = "MENSHIST",
         .attribute = "pLastMensPeriod",
         .tab = Reason,
         .box = obHistory + "LAST MENSTRUATION PERIOD",
         .format = Format::Date,
         .required = whenOwn("pIsApplicable", QStringLiteral("Y"), QStringLiteral("empty while the OB/GYN history applies"))},
        {.element = "MENSHIST",
         .attribute = "pIsApplicable",
         .tab = Reason,
         .box = obHistory + "NOT APPLICABLE",
         .size = 1,
         .allowed = yesNo,
         .required = always()},
        {.element = "PREGHIST",
         .attribute = "pPregCnt",
         .tab = Reason,
         .box = obHistory + "GRAVIDITY",
         .format = Format::WholeNumber,
         .size = 2,
         .required = obApplies},
        {.element = "PREGHIST",
         .attribute = "pDeliveryCnt",
         .tab = Reason,
         .box = obHistory + "PARITY",
         .format = Format::WholeNumber,
         .size = 2,
         .required = obApplies},
        {.element = "PREGHIST",
         .attribute = "pFullTermCnt",
         .tab = Reason,
         .box = obHistory + "FULL TERM",
         .format = Format::WholeNumber,
         .size = 2,
         .required = obApplies},
        {.element = "PREGHIST",
         .attribute = "pPrematureCnt",
         .tab = Reason,
         .box = obHistory + "PREMATURE",
         .format = Format::WholeNumber,
         .size = 2,
         .required = obApplies},
        {.element = "PREGHIST",
         .attribute = "pAbortionCnt",
         .tab = Reason,
         .box = obHistory + "ABORTION",
         .format = Format::WholeNumber,
         .size = 2,
         .required = obApplies},
        {.element = "PREGHIST",
         .attribute = "pLivChildrenCnt",
         .tab = Reason,
         .box = obHistory + "LIVING",
         .format = Format::WholeNumber,
         .size = 2,
         .required = obApplies},
        {.element = "PEPERT",
         .attribute = "pSystolic",
         .tab = ExamA,
         .box = vitals + "BP (systolic)",
         .format = Format::Number,
         .required = always()},
        {.element = "PEPERT",
         .attribute = "pDiastolic",
         .tab = ExamA,
         .box = vitals + "BP (diastolic)",
         .format = Format::Number,
         .required = always()},
        {.element = "PEPERT",
         .attribute = "pHr",
         .tab = ExamA,
         .box = vitals + "HR",
         .format = Format::WholeNumber,
         .size = 3,
         .required = always()},
        {.element = "PEPERT",
         .attribute = "pRr",
         .tab = ExamA,
         .box = vitals + "RR",
         .format = Format::WholeNumber,
         .size = 3,
         .required = always()},
        {.element = "PEPERT",
         .attribute = "pTemp",
         .tab = ExamA,
         .box = vitals + "Temp",
         .format = Format::Number,
         .size = 4,
         .required = always()},
        {.element = "PEPERT",
         .attribute = "pHeight",
         .tab = ExamA,
         .box = vitals + "HEIGHT(cm)",
         .format = Format::Number,
         .size = 6,
         .required = always()},
        {.element = "PEPERT",
         .attribute = "pWeight",
         .tab = ExamA,
         .box = vitals + "WEIGHT(kg)",
         .format = Format::Number,
         .size = 6,
         .required = always()},
        {.element = "PEGENSURVEY",
         .attribute = "pGenSurveyId",
         .tab = ExamA,
         .box = QStringLiteral("GENERAL SURVEY"),
         .size = 1,
         .allowed = {"1", "2"},
         .required = always(QStringLiteral("neither \"Awake and alert\" nor \"Altered sensorium\" is ticked"))},
        {.element = "PEGENSURVEY",
         .attribute = "pGenSurveyRem",
         .tab = ExamA,
         .box = QStringLiteral("GENERAL SURVEY › Altered sensorium"),
         .size = 2000,
         .required = whenOwn("pGenSurveyId", QStringLiteral("2"), QStringLiteral("ticked without describing the altered sensorium"))},

        {.element = "SOAP",
         .attribute = "pSoapDate",
         .box = onAdmission("Date admitted"),
         .format = Format::Date,
         .required = always()},

        {.element = "SUBJECTIVE",
         .attribute = "pChiefComplaint",
         .tab = Reason,
         .box = QStringLiteral("Chief Complaint"),
         .size = 2000,
         .wordsRequired = true,
         .required = always()},
        {.element = "SUBJECTIVE",
         .attribute = "pIllnessHistory",
         .tab = Reason,
         .box = QStringLiteral("History of Present Illness"),
         .size = 2000,
         .wordsRequired = true,
         .required = always()},
        {.element = "SUBJECTIVE",
         .attribute = "pOtherComplaint",
         .tab = Signs,
         .box = QStringLiteral("Others"),
         .size = 2000,
         .required = whenSign(QString::fromLatin1(Cf4Mapping::otherSymptomId), QStringLiteral("ticked without saying which"))},
        {.element = "SUBJECTIVE",
         .attribute = "pSignsSymptoms",
         .tab = Signs,
         .format = Format::LibraryIds,
         .size = 2000,
         .library = QStringLiteral("symptoms"),
         .required = always(QStringLiteral("no sign or symptom is ticked"))},
        {.element = "SUBJECTIVE",
         .attribute = "pPainSite",
         .tab = Signs,
         .box = QStringLiteral("Pain"),
         .size = 500,
         .required = whenSign(QString::fromLatin1(Cf4Mapping::painId), QStringLiteral("ticked without the site of the pain"))},

        {.element = "COURSEWARD",
         .attribute = "pDateAction",
         .tab = Orders,
         .format = Format::Date,
         .required = always(QStringLiteral("no validated order with a date; the insurer needs the course in the ward"))},
        {.element = "COURSEWARD",
         .attribute = "pDoctorsAction",
         .tab = Orders,
         .size = 2000,
         .required = {Kind::When, [](const Cf4Element &element, const Cf4Element &) { return !element.value("pDateAction").isEmpty(); },
                      QStringLiteral("the order has no text")}},

        {.element = "MEDICINE", .attribute = "pDrugCode", .tab = Drugs, .box = QStringLiteral("Drug code"), .size = 30},
        {.element = "MEDICINE", .attribute = "pGenericName", .tab = Drugs, .box = QStringLiteral("Generic name"), .size = 500},
        {.element = "MEDICINE", .attribute = "pGenericCode", .box = drugsLibrary, .size = 5},
        {.element = "MEDICINE", .attribute = "pSaltCode", .box = drugsLibrary, .size = 5},
        {.element = "MEDICINE", .attribute = "pStrengthCode", .box = drugsLibrary, .size = 5},
        {.element = "MEDICINE", .attribute = "pFormCode", .box = drugsLibrary, .size = 5},
        {.element = "MEDICINE", .attribute = "pUnitCode", .box = drugsLibrary, .size = 5},
        {.element = "MEDICINE", .attribute = "pPackageCode", .box = drugsLibrary, .size = 5},
        {.element = "MEDICINE", .attribute = "pRoute", .tab = Drugs, .box = QStringLiteral("Route"), .size = 500, .required = always()},
        {.element = "MEDICINE",
         .attribute = "pQuantity",
         .tab = Drugs,
         .box = QStringLiteral("Quantity"),
         .format = Format::Number,
         .required = always()},
        {.element = "MEDICINE", .attribute = "pActualUnitPrice", .tab = Drugs, .box = QStringLiteral("Cost"), .format = Format::Number},
        {.element = "MEDICINE",
         .attribute = "pTotalAmtPrice",
         .tab = Drugs,
         .box = QStringLiteral("Total"),
         .format = Format::Amount,
         .required = always()},
        {.element = "MEDICINE", .attribute = "pInstructionStrength", .tab = Drugs, .box = QStringLiteral("Dosage")},
        {.element = "MEDICINE",
         .attribute = "pInstructionFrequency",
         .tab = Drugs,
         .box = QStringLiteral("Frequency"),
         .size = 50,
         .required = always()},
        {.element = "MEDICINE", .attribute = "pIsApplicable", .tab = Drugs, .size = 1, .allowed = yesNo, .required = always()},
        {.element = "MEDICINE",
         .attribute = "pDateAdded",
         .tab = Drugs,
         .box = QStringLiteral("Date added"),
         .format = Format::Date,
         .required = always()},
    };
}

// The examination's findings and others texts, one rule each per body system.
QList<Rule> examinationRules()
{
    // Two rules for each system: its PEMISC ids attribute and its PESPECIFIC remark attribute.
    QList<Rule> rules;
    for (const Cf4Mapping::ExamSystem &system : Cf4Mapping::examSystems()) {
        const auto &catalogue = SummaryCatalogue::examSystems();
        // The catalogue entry shown in the window is matched by the column of the system's
        // "essentially normal" box; its tab and heading place the problems.
        const auto shown = std::find_if(catalogue.cbegin(), catalogue.cend(), [&](const SummaryCatalogue::ExamSystem &candidate) {
            return candidate.normal.column == system.normal.column;
        });
        // OnceAmongSiblings: one PEMISC sibling with this attribute filled is enough for the
        // system, checked in checkElement rather than in problemOf; the size of 3 bytes applies to
        // each value as a whole.
        rules.append({.element = "PEMISC",
                      .attribute = system.idAttribute,
                      .tab = shown->tab,
                      .box = shown->heading,
                      .format = Format::LibraryIds,
                      .size = 3,
                      .library = system.library,
                      .required = {Kind::OnceAmongSiblings, {}, QStringLiteral("nothing is ticked or written")}});
        // The others remark is required only when some PEMISC sibling sends the system's others id
        // as this system's attribute.
        rules.append({.element = "PESPECIFIC",
                      .attribute = system.remarkAttribute,
                      .tab = shown->tab,
                      .box = shown->heading + QStringLiteral(" › Others"),
                      .size = 2000,
                      .wordsRequired = true,
                      .required = whenSibling("PEMISC", system.idAttribute, QString::fromLatin1(Cf4Mapping::othersId))});
    }
    return rules;
}

bool isDigits(const QString &text)
{
    // Only ASCII 0 to 9 count, unlike QChar::isDigit; an empty text is not digits.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The code of the first character of `text` that XML cannot carry (control characters but tab,
// line feed and carriage return; U+FFFE, U+FFFF; a lone surrogate); -1 when there is none.
int unwritable(const QString &text)
{
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        const char16_t u = c.unicode();
        const bool control = u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r';
        // A high surrogate needs a low one right after it, and a low one a high one right before
        // it; either alone is returned, e.g. 0xD800.
        const bool paired = c.isHighSurrogate()  ? k + 1 < text.size() && text[k + 1].isLowSurrogate()
                            : c.isLowSurrogate() ? k > 0 && text[k - 1].isHighSurrogate()
                                                 : true;
        if (control || u == 0xFFFE || u == 0xFFFF || !paired)
            return u;
    }
    return -1;
}

QString tooLong(const QString &value, int most)
{
    // characters counts UTF-16 units; when it equals the UTF-8 byte count the text is plain ASCII
    // and the message can speak of characters only.
    const qsizetype characters = value.size();
    const qsizetype bytes = value.toUtf8().size();
    // The limit is on bytes: 1,999 ASCII letters and one Ñ make 2,000 characters but 2,001 bytes,
    // so a 2,000 limit takes the second message.
    if (bytes <= most)
        return {};
    if (bytes == characters)
        return QStringLiteral("%1 characters; the insurer takes at most %2").arg(english.toString(characters), english.toString(most));
    return QStringLiteral("%1 characters that take %2 bytes (Ñ and other letters beyond plain ASCII take two or more); "
                          "the insurer takes at most %3 bytes")
        .arg(english.toString(characters), english.toString(bytes), english.toString(most));
}

QString formatProblem(const Rule &rule, const QString &value)
{
    // number allows no sign and no bare leading dot: "36.5" passes, ".5" and "-1" do not.
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d+)?$"));
    // amount needs exactly two decimals and allows a minus: "120.00" passes, "120" and "120.5" do
    // not.
    static const QRegularExpression amount(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    // The pattern only checks the shape; QDate below also refuses a well-shaped but impossible day
    // such as a 30th of February.
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString quoted = u'"' + value + u'"';
    switch (rule.format) {
    case Format::Text:
        // A text rule without a size is not limited.
        if (rule.size > 0)
            return tooLong(value, rule.size);
        return {};
    case Format::Digits:
        // The length must match exactly: a PIN of 11 digits is refused for the 12 required.
        return isDigits(value) && value.size() == rule.size ? QString()
                                                            : QStringLiteral("%1 is not a number of %2 digits").arg(quoted).arg(rule.size);
    case Format::WholeNumber:
        return isDigits(value) && value.size() <= rule.size
                   ? QString()
                   : QStringLiteral("%1 is not a whole number of at most %2 digits (no decimals)").arg(quoted).arg(rule.size);
    case Format::Number:
        if (!number.match(value).hasMatch())
            return QStringLiteral("%1 is not a number").arg(quoted);
        // Counts characters including the dot: with Temp's size of 4, "36.5" passes and "36.55" is
        // refused.
        if (rule.size > 0 && value.size() > rule.size)
            return QStringLiteral("%1 has more than the %2 characters the insurer takes").arg(quoted).arg(rule.size);
        return {};
    case Format::Amount:
        return amount.match(value).hasMatch() ? QString() : QStringLiteral("%1 is not an amount with two decimals").arg(quoted);
    case Format::Date:
        return date.match(value).hasMatch() && QDate::fromString(value, Qt::ISODate).isValid()
                   ? QString()
                   : QStringLiteral("the date %1 is not written YYYY-MM-DD").arg(quoted);
    case Format::Year:
        return value.size() == 4 && isDigits(value) ? QString() : QStringLiteral("the year %1 does not have four digits").arg(quoted);
    case Format::LibraryIds: {
        QStringList inactive;
        // Each ';'-separated id is looked up in the rule's library and every one not active is
        // listed, e.g. "\"16\", \"31\"" for symptoms; only when all pass is the joined list
        // measured against the size.
        for (const QString &id : value.split(u';')) {
            if (!Cf4Libraries::insurer().isActive(rule.library, id))
                inactive << u'"' + id + u'"';
        }
        if (!inactive.isEmpty())
            return QStringLiteral("%1 is not an active entry of the insurer's %2 library")
                .arg(inactive.join(QStringLiteral(", ")), rule.library);
        return tooLong(value, rule.size);
    }
    }
    // Reached only by a format value outside the cases above.
    return {};
}

// What names an element among its like, for the place: a medicine line, a dated order.
QString instanceOf(const Cf4Element &element)
{
    // A medicine line is named by its generic name and a course-in-the-ward entry by its date, so
    // problems of two lines land in two places instead of one.
    if (element.name == "MEDICINE")
        return element.value("pGenericName");
    if (element.name == "COURSEWARD" && !element.value("pDateAction").isEmpty())
        return QStringLiteral("order of ") + element.value("pDateAction");
    return {};
}

Cf4Problem placeOf(const Rule &rule, const Cf4Element &element)
{
    // A rule placed outside the window keeps its box as the whole place, with no instance and no
    // tab.
    if (rule.tab < 0)
        return elsewhere(rule.box);
    const QString instance = instanceOf(element);
    QString box = rule.box;
    if (!instance.isEmpty())
        box = box.isEmpty() ? instance : instance + QStringLiteral(" › ") + box;
    return inTab(rule.tab, box);
}

QString missing(const Rule &rule)
{
    return rule.required.missing.isEmpty() ? QStringLiteral("empty; the insurer requires a value") : rule.required.missing;
}

void add(Cf4Problems &problems, Cf4Problem problem, const QString &text)
{
    problem.text = text;
    // Problems are equal on tab, place and text, so the same problem met again, e.g. a
    // OnceAmongSiblings rule seen from a later element, is listed once.
    if (!problems.contains(problem))
        problems << problem;
}

void checkElement(const Cf4Element &element, const Cf4Element &parent, Cf4Problems &problems)
{
    // Every attribute the schema declares (the builder leaves some out: they go empty), and any
    // the element has besides.
    QList<QByteArray> attributes = Cf4Schema::insurer().attributesOf(element.name);
    for (const auto &[attribute, value] : element.attributes) {
        if (!attributes.contains(attribute))
            attributes << attribute;
    }
    for (const QByteArray &attribute : attributes) {
        const Rule *rule = find(element.name, attribute);
        // An attribute without a rule is still placed, by element and attribute name, so its
        // unwritable character can be reported.
        const Cf4Problem place = rule ? placeOf(*rule, element) : elsewhere(QString::fromLatin1(element.name + ' ' + attribute));
        // Runs for every attribute, with or without a rule; 0x7 is reported as "U+0007".
        if (const int bad = unwritable(element.value(attribute)); bad >= 0) {
            add(problems, place,
                QStringLiteral("holds a control character (U+%1) that the file cannot carry; retype the text without it")
                    .arg(QString::number(bad, 16).toUpper().rightJustified(4, u'0')));
        }
        if (rule) {
            if (const QString text = problemOf(*rule, element, parent); !text.isEmpty())
                add(problems, place, text);
        }
    }
    // A requirement that one of the children of a name meets.
    QSet<QByteArray> seen;
    // Each child name is handled once, at its first child, whose place names the problem; a rule
    // whose element name has no child here is not checked.
    for (const Cf4Element &child : element.children) {
        if (seen.contains(child.name))
            continue;
        seen << child.name;
        for (const Rule &rule : all()) {
            if (rule.element != child.name || rule.required.kind != Kind::OnceAmongSiblings)
                continue;
            // Met when any child of that name has the attribute non-empty; whitespace alone counts
            // as filled here, unlike in problemOf.
            const bool met = std::any_of(element.children.cbegin(), element.children.cend(), [&](const Cf4Element &sibling) {
                return sibling.name == child.name && !sibling.value(rule.attribute).isEmpty();
            });
            if (!met)
                add(problems, placeOf(rule, child), missing(rule));
        }
    }
    // Children are checked after the element's own attributes, so problems come depth-first,
    // parent before child.
    for (const Cf4Element &child : element.children)
        checkElement(child, element, problems);
}

} // namespace

const QList<Rule> &all()
{
    // Built on first use; the fixed rules come before the examination's.
    static const QList<Rule> rules = fixedRules() + examinationRules();
    return rules;
}

const Rule *find(const QByteArray &element, const QByteArray &attribute)
{
    // Remembers the general rule but keeps looking, since a rule naming this element wins wherever
    // it stands; with several general rules the last one is returned.
    const Rule *general = nullptr;
    for (const Rule &rule : all()) {
        if (rule.attribute != attribute)
            continue;
        if (rule.element == element)
            return &rule;
        if (rule.element.isEmpty())
            general = &rule;
    }
    // Null when neither kind matches, e.g. pIsApplicable on an element other than MENSHIST or
    // MEDICINE.
    return general;
}

bool isPlaceholder(const QString &text)
{
    QString word = text.trimmed().toLower();
    // Trailing dots go after trimming and lower-casing, so " N/A. " and "None.." are placeholders
    // while "nil" is not.
    while (word.endsWith(u'.'))
        word.chop(1);
    return word == u"none" || word == u"na" || word == u"n/a" || word == u"not applicable";
}

QString problemOf(const Rule &rule, const Cf4Element &element, const Cf4Element &parent)
{
    const QString value = element.value(rule.attribute);
    // Whitespace alone counts as empty; OnceAmongSiblings rules never report missing here, since
    // checkElement handles them.
    if (value.trimmed().isEmpty()) {
        const bool required =
            rule.required.kind == Kind::Always || (rule.required.kind == Kind::When && rule.required.applies(element, parent));
        return required ? missing(rule) : QString();
    }
    // Checks run in order: emptiness, placeholder words, allowed values, then format, and the
    // first one that fails is the only one reported.
    if (rule.wordsRequired && isPlaceholder(value))
        return QStringLiteral("\"%1\" is not acceptable to the insurer (nor are \"none\", \"NA\", \"N/A\" and \"not applicable\"); "
                              "write what was found")
            .arg(value.trimmed());
    // Compared untrimmed and exactly: " M" or "m" is not among "M", "F".
    if (!rule.allowed.isEmpty() && !rule.allowed.contains(value))
        return QStringLiteral("\"%1\" is none of the values the insurer takes (%2)").arg(value, rule.allowed.join(QStringLiteral(", ")));
    return formatProblem(rule, value);
}

Cf4Problems check(const Cf4Element &root)
{
    Cf4Problems problems;
    // The root is checked with an empty parent element, which has no children for sibling
    // conditions to find.
    checkElement(root, Cf4Element{}, problems);
    return problems;
}

} // namespace Cf4Rules
