/*
 * Tables and small conversions that turn the clinical summary's columns and the admission's values
 * into what the CF4 file carries. symptoms() and examSystems() build their lists once, as
 * function-local statics, and hand out references to them. sexCode, pin and drugCodeParts each
 * convert one value or one drug row, keeping no state.
 */
#include "Cf4Mapping.h"

#include "Values.h"

namespace Cf4Mapping {

const QList<Code> &symptoms()
{
    // Not sent: 16 "flank or lower back" and 24 "leg cramps or pain", which the summary has no
    // box for, and the deactivated 31, a second "skin rashes".
    static const QList<Code> list = {
        {"ALTEREDMENTALSENSORIUM", "1"}, {"ABDOMINALCRAMP", "2"},       {"ANOREXIA", "3"},       {"BLEEDINGGUMS", "4"},
        {"BODYWEAKNESS", "5"},           {"BLURREDVISION", "6"},        {"CONSTIPATION", "7"},   {"CHESTPAIN", "8"},
        {"COUGH", "9"},                  {"DIARRHEA", "10"},            {"DIZZINESS", "11"},     {"DYSPHAGIA", "12"},
        {"DYSPNEA", "13"},               {"DYSURIA", "14"},             {"EPISTAXIS", "15"},     {"FREQOFURINATION", "17"},
        {"HEADACHE", "18"},              {"HEMATEMESIS", "19"},         {"HEMATURIA", "20"},     {"HEMOPTYSIS", "21"},
        {"IRRITABILITY", "22"},          {"JAUNDICE", "23"},            {"LOWEREXTREMITYEDEMA", "25"},
        {"MYALGIA", "26"},               {"ORTHOPNEA", "27"},           {"PALPITATIONS", "28"},  {"SKINRASHES", "29"},
        {"STOOLBLOODY", "30"},           {"SWEATS", "32"},              {"SEIZURES", "33"},      {"URGENCYOFURINATION", "34"},
        {"VOMITING", "35"},              {"WEIGHTLOSS", "36"},          {"FEVER", "37"},         {"PAIN", painId},
        {"PERTINENT_OTHERS", otherSymptomId},
    };
    return list;
}

const QList<ExamSystem> &examSystems()
{
    // Ids belong to each system's own library, so the same id may stand in two systems: "6" is
    // CHESTEN in chest and NEUROEN in neuro.
    static const QList<ExamSystem> systems = {
        {"skin", "pSkinId", "pSkinRem", {"SKINEN", "1"},
         {{"SKINCLUBBING", "2"}, {"SKINCOLD", "3"}, {"SKINCYANOSIS", "4"}, {"SKINEDEMA", "5"}, {"SKINMUSCLES", "6"},
          {"SKINPALE", "7"}, {"SKINPOOR", "8"}, {"SKINPETECHIAE", "9"}, {"SKINWEAK", "10"}},
         "SKINOTHERS"},
        {"heent", "pHeentId", "pHeentRem", {"HEENTEN", "11"},
         {{"HEENABNORMALPR", "12"}, {"HEENCERVICALLYMP", "13"}, {"HEENDRYMUCUS", "14"}, {"HEENTICTERIC", "15"},
          {"HEENTPALE", "16"}, {"HEENTSUNKENEB", "17"}, {"HEENSUNKENFON", "18"}},
         "HEENOTH"},
        {"chest", "pChestId", "pChestRem", {"CHESTEN", "6"},
         {{"CHESTINTER", "3"}, {"CHESTRALES", "4"}, {"CHESTWHEEZING", "5"}, {"CHESTASYM", "7"}, {"CHESTDECREASEDBS", "8"},
          {"CHESTLUMPS", "10"}},
         "CHESOTHERS"},
        {"heart", "pHeartId", "pHeartRem", {"CVSEN", "5"},
         {{"CVSHEAVES", "3"}, {"CVSMURMUR", "4"}, {"CVSDISPLACED", "6"}, {"CVSIRREG", "7"}, {"CVSMUFFLED", "8"},
          {"CVSPERI", "9"}},
         "CVSOTHERS"},
        {"abdomen", "pAbdomenId", "pAbdomenRem", {"ABDEN", "7"},
         {{"ABDRIGIDITY", "8"}, {"ABDTENDER", "9"}, {"ABDHYPERACTIVE", "10"}, {"ABDMASS", "11"}, {"ABDLYMPANITIC", "12"},
          {"ABDUTERINE", "13"}},
         "ABDOTHERS"},
        {"neuro", "pNeuroId", "pNeuroRem", {"NEUROEN", "6"},
         {{"NEUROGAIT", "7"}, {"NEUROPOSITION", "8"}, {"NEUROSENSATION", "9"}, {"NEUROREFLEXES", "10"},
          {"NEUROPOORMEMORY", "11"}, {"NEUROPOORMUSCLE", "12"}, {"NEUROPOORCOORDINATION", "13"}},
         "NEUROOTHERS"},
        {"gu", "pGuId", "pGuRem", {"GUEN", "1"}, {{"GUBLOOD", "2"}, {"GUCERVICAL", "3"}, {"GUDISCHARGE", "4"}},
         "GUOTHERS"},
    };
    return systems;
}

QString sexCode(const QString &sex)
{
    // Trimmed and upper-cased before comparing, so " female " gives "F"; any other word gives an
    // empty code, which the sex rule of Cf4Rules reports as missing.
    const QString word = sex.trimmed().toUpper();
    return word == u"MALE" ? QStringLiteral("M") : word == u"FEMALE" ? QStringLiteral("F") : QString();
}

QString pin(const QString &typed)
{
    // Only dashes and blanks go; any other character, such as a dot, stays and makes the Digits
    // rule of Cf4Rules refuse the number.
    QString digits = typed;
    digits.remove(u'-');
    digits.remove(u' ');
    return digits;
}

QStringList drugCodeParts(const Cf4Source::Row &line)
{
    QStringList parts;
    // The column order here fixes the order of the six parts returned.
    for (const char *column : {"GENCODE", "SALTCODE", "STRENGTHCODE", "FORMCODE", "UNITCODE", "PACKAGECODE"}) {
        QString part = Values::asString(line.value(QLatin1StringView(column))).trimmed();
        // An empty part is never treated as a number, so it stays empty instead of becoming
        // "00000".
        const bool number = !part.isEmpty() && std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c.isDigit(); });
        // Only all-digit parts shorter than five are padded: "12" becomes "00012", while "AB1" and
        // "123456" are returned unchanged.
        if (number && part.size() < 5)
            part = part.rightJustified(5, u'0');
        parts << part;
    }
    return parts;
}

} // namespace Cf4Mapping
