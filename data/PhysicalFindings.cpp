/*
 * Holds the physical examination groups as a fixed, ordered table and turns a set of ticked
 * summary columns into the text that the OB history and the medical abstract store. Each group
 * pairs a heading label and a target column with its finding columns. Both text builders walk the
 * table in its declared order and ask the caller's predicate which columns are ticked. A ticked
 * finding with an empty caption still counts, but adds only its separator.
 */
#include "PhysicalFindings.h"

namespace PhysicalFindings {

const QList<Group> &groups()
{
    // A function-local static: it is built on the first call, and the same list is returned every
    // time after that. Groups run in label order, and seven of the eight start with their
    // essentially-normal column, which puts that caption first in the text.
    static const QList<Group> all = {
        {"ABDOMINAL: ",
         "ABDOMEN",
         {{"ABDEN", "Essentially normal"},
          {"ABDHYPERACTIVE", "Hyperactive bowel sounds"},
          {"ABDLYMPANITIC", "Tympanitic/dull abdomen"},
          {"ABDMASS", "Palpable mass(es)"},
          {"ABDOMINALBLOATING", ""},
          {"ABDOMINALDISTENTION", ""},
          {"ABDOMINALPAIN", ""},
          {"ABDOTHERS", ""},
          {"ABDRIGIDITY", "Abdominal rigidity"},
          {"ABDTENDER", "Abdominal tenderness"},
          {"ABDUTERINE", "Uterine contraction"}}},
        {"CHEST/LUNGS: ",
         "CHEST",
         {{"CHESTEN", "Essentially normal"},
          {"CHESOTHERS", ""},
          {"CHESTASYM", ""},
          {"CHESTDECREASEDBS", "Decreased breath sounds"},
          {"CHESTINTER", "Intercostal rib retraction"},
          {"CHESTLUMPS", "Lumps over breast(s)"},
          {"CHESTRALES", "Rales/crackles/rhonchi"},
          {"CHESTWHEEZING", "Wheezes"}}},
        {"CVS: ",
         "CVS",
         {{"CVSEN", "Essentially normal"},
          {"CVSBRAD", ""},
          {"CVSDISPLACED", "Displaced apex beat"},
          {"CVSHEAVES", "Heaves and/or thrills"},
          {"CVSIRREG", "Irregular rhythm"},
          {"CVSMUFFLED", "Muffled heart sounds"},
          {"CVSMURMUR", "Murmur"},
          {"CVSOTHERS", ""},
          {"CVSPERI", "Pericardial bulge"},
          {"CVSTACHY", ""},
          {"CVSTHRILLS", ""}}},
        {"GENERAL SURVEY: ",
         "GENSURVEY",
         {{"GENAWAKE", "Awake and alert"}, {"GENALTEREDSENSORIUM", "Altered sensorium"}, {"GENALTEREDSENSORIUMTXT", ""}}},
        {"GU (IE): ",
         "GENITOURINARY",
         {{"GUEN", "Essentially normal"},
          {"GUBLOOD", "Blood stained in examining finger"},
          {"GUCERVICAL", "Cervical dilatation"},
          {"GUDISCHARGE", "Presence of abnormal discharge"},
          {"GUOTHERS", ""}}},
        {"HEENT: ",
         "HEENT",
         {{"HEENTEN", "Essentially normal"},
          {"HEENABNORMALPR", "Abnormal pupillary reaction"},
          {"HEENCERVICALLYMP", "Cervical lympadenopathy"},
          {"HEENCOUGHDRY", ""},
          {"HEENDRYMUCUS", "Dry mucus membrane"},
          {"HEENOTH", ""},
          {"HEENSUNKENFON", "Sunken fontanelle"},
          {"HEENTICTERIC", "Icteric sclerae"},
          {"HEENTPALE", "Pale conjunctivae"},
          {"HEENTSUNKENEB", "Sunken eyeballs"}}},
        {"NEURO-EXAM: ",
         "NEURO",
         {{"NEUROEN", "Essentially normal"},
          {"NEUROGAIT", "Abdominal gait"},
          {"NEUROOTHERS", ""},
          {"NEUROPOORCOORDINATION", "Poor coordination"},
          {"NEUROPOORMEMORY", "Poor altered memory"},
          {"NEUROPOORMUSCLE", "Poor muscle tone/strength"},
          {"NEUROPOSITION", "Abnormal position sense"},
          {"NEUROREFLEXES", "Abnormal reflex(es)"},
          {"NEUROSENSATION", "Abnormal/decreased sensation"}}},
        {"SKIN: ",
         "SKIN",
         {{"SKINEN", "Essentially normal"},
          {"SKINCLUBBING", "Clubbing"},
          {"SKINCOLD", "Cold clammy"},
          {"SKINCYANOSIS", "Cyanosis/mottled skin"},
          {"SKINEDEMA", "Edema/swelling"},
          {"SKINMUSCLES", "Decreased mobility"},
          {"SKINOTHERS", ""},
          {"SKINPALE", "Pale nailbeds"},
          {"SKINPETECHIAE", "Rashes/Petechiae"},
          {"SKINPOOR", "Poor skin turgor"},
          {"SKINSWELLING", ""},
          {"SKINWEAK", "Weak pulses"}}},
    };
    return all;
}

// Concatenates the caption of each ticked column in table order, each followed by ";", and is
// empty when nothing in the group is ticked. With ABDEN and ABDOTHERS ticked it gives Essentially
// normal;;
QString obFindings(const Group &group, const IsFound &found)
{
    QString text;
    for (const Finding &finding : group.findings) {
        // The predicate is asked once for each column of the group, so it must answer for every
        // column name listed there.
        if (found(finding.column))
            text += QLatin1StringView(finding.caption) + u';';
    }
    return text;
}

// Builds one line per group that has at least one ticked column, in table order. An empty result
// therefore means no column at all was ticked. With only CVSMURMUR ticked, the text is CVS:
// Murmur; followed by CR LF.
QString assessment(const IsFound &found)
{
    QString text;
    for (const Group &group : groups()) {
        const QString findings = obFindings(group, found);
        // A ticked column without a caption still yields ";", so its group gets a line such as
        // SKIN: ; even though no caption is shown.
        if (!findings.isEmpty())
            text += QLatin1StringView(group.label) + findings + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace PhysicalFindings
