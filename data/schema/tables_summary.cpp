/*
 * Describes the single table HIS_PHICCF4, which ties to an admission through a float
 * HOSPITALRECORDID and is indexed on it. Most columns are check-box flags written as Y or N into
 * fixed one-character columns, generated in groups by ofType() from one unnamed model. The rest
 * are stamps, posting and record-holder fields, free texts and vital signs. The groups follow the
 * form's sections: history, signs and symptoms, vital signs, examination per body system, the
 * drugs tab, and flags the row only carries.
 */
#include "Catalogue.h"

namespace Catalogue {

// Returns a list of one table, which Schema::tables() appends after the company, admission and
// user areas. The local summaryFlag model fixes the type and width of every flag group, and
// ofType() replaces its name with each listed one, so only the fixedFlag shape carries over.
// Changing the model changes every group built from it at once, while single columns such as
// OBAPPLICABLE or BPSTATUS are declared on their own. The str({}, 10) and str({}, 100) models work
// the same way for the GRAVIDITY to LIVING run and the OBGYN_ run.
QList<TableDef> summaryTables()
{
    // The summary's check boxes write "Y"/"N" into fixed one-character columns.
    const FieldDef summaryFlag = fixedFlag({});
    // table() puts the identity ID column first and then expands each ofType() run in place, so
    // the column order is exactly the listing order below: ID, then HOSPITALRECORDID through
    // VITALSATURATION. Reordering or inserting an entry therefore moves every later column in the
    // generated DDL and in fieldsOf(), and keyColumn() returns ID. The single index list yields
    // one index named IX_HIS_PHICCF4_HOSPITALRECORDID. TableDef::column() returns the first
    // case-insensitive match, so a name repeated across groups would hide the later column.
    return {
        table("HIS_PHICCF4", Key::Identity64,
              {
                  // Stamps, posting, the chosen physician user and the record holder.
                  flt("HOSPITALRECORDID"), // the admission's ID, kept as a float
                  int32("CREATEDBY"),
                  dateTime("CREATEDDATETIME"),
                  int32("UPDATEDBY"),
                  dateTime("UPDATEDDATETIME"),
                  fixedFlag("CF4POSTED"),
                  int32("CF4POSTEDBY"),
                  dateTime("CF4POSTEDDATETIME"),
                  str("UNPOSTREMARKS", 500),
                  int32("ZUDID"),
                  str("ZUDNAME", 100),
                  int32("RECORDHOLDERID"),
                  str("RECORDHOLDERNAME", 50),
                  str("RECORDHOLDERIP", 25),
                  dateTime("RECORDHOLDERTIME"),

                  // Reason for admission and history.
                  text("HISTORYOFPRESENTILLNESS"),
                  ofType(summaryFlag,
                         {"PMH_ASTHMA",         "PMH_CANCERTUMOR",    "PMH_CHRONICCOUGH",
                          "PMH_DIABETES",       "PMH_ENDOCRINE",      "PMH_EYEPROBLEMS",
                          "PMH_FAINTINGSPELLS", "PMH_FREQHEADACHES",  "PMH_HEARTPROBLEMS",
                          "PMH_HERNIA",         "PMH_HIGHCHOLES",     "PMH_HIGHBLOOD",
                          "PMH_JOINTPAINS",     "PMH_KIDNEYPROBLEMS", "PMH_MALARIA",
                          "PMH_MENTALDISORDER", "PMH_NOSETHROAT",     "PMH_OPERATIONS",
                          "PMH_OTHERLUND",      "PMH_STOMACHPAINS",   "PMH_RHEUMATIC",
                          "PMH_SEXUALLYTRANS",  "PMH_TUBERCULOSIS",   "PMH_TYPHOIDFEVER",
                          "PMH_OTHERS"}),
                  str("PMH_OTHERSTEXT", 500),
                  str("PERTINENTMEDHISTORY", 2000),
                  fixedFlag("OBAPPLICABLE"),
                  ofType(str({}, 10), {"GRAVIDITY", "PARITY", "FULLTERM", "PREMATURE", "ABORTION", "LIVING"}),
                  dateTime("LMP"),

                  // Pertinent signs and symptoms.
                  ofType(summaryFlag,
                         {"ALTEREDMENTALSENSORIUM", "ABDOMINALCRAMP",     "ANOREXIA",
                          "BLEEDINGGUMS",           "BODYWEAKNESS",       "BLURREDVISION",
                          "CHESTPAIN",              "CONSTIPATION",       "COUGH",
                          "DIARRHEA",               "DIZZINESS",          "DYSPHAGIA",
                          "DYSPNEA",                "DYSURIA",            "EPISTAXIS",
                          "FEVER",                  "FREQOFURINATION",    "HEADACHE",
                          "HEMATURIA",              "HEMATEMESIS",        "HEMOPTYSIS",
                          "IRRITABILITY",           "JAUNDICE",           "LOWEREXTREMITYEDEMA",
                          "MYALGIA",                "ORTHOPNEA",          "PALPITATIONS",
                          "SEIZURES",               "SKINRASHES",         "STOOLBLOODY",
                          "SWEATS",                 "URGENCYOFURINATION", "VOMITING",
                          "WEIGHTLOSS",             "PAIN",               "PERTINENT_OTHERS"}),
                  str("PAIN_SITE", 100),
                  str("PERTINENT_OTHERS_STATE", 100),
                  str("PAINOTH", 100),

                  // Vital signs and general survey.
                  str("SYSTOLIC", 10),
                  str("DIALOTIC", 10),
                  str("SYSTOLICBP", 10),
                  str("DIASTOLICBP", 10),
                  fixedFlag("BPSTATUS"), // "W", "N" or "P"
                  fixedStr("VITALHR", 100),
                  str("VITALRR", 100),
                  str("VITALTEMP", 100),
                  flt("HEIGHT"),
                  flt("WEIGHT"),
                  flt("AUTOSATURATION"),
                  fixedFlag("GENAWAKE"),
                  fixedFlag("GENALTEREDSENSORIUM"),
                  str("GENALTEREDSENSORIUMTXT", 200),

                  // Physical examination: per system the essentially-normal flag, the findings
                  // and an others text.
                  ofType(summaryFlag,
                         {"HEENTEN", "HEENTPALE", "HEENTICTERIC", "HEENTSUNKENEB", "HEENABNORMALPR",
                          "HEENCERVICALLYMP", "HEENDRYMUCUS", "HEENSUNKENFON"}),
                  text("HEENOTH"),
                  ofType(summaryFlag,
                         {"CHESTEN", "CHESTASYM", "CHESTINTER", "CHESTWHEEZING", "CHESTRALES",
                          "CHESTLUMPS", "CHESTDECREASEDBS"}),
                  text("CHESOTHERS"),
                  ofType(summaryFlag,
                         {"CVSEN", "CVSIRREG", "CVSPERI", "CVSDISPLACED", "CVSHEAVES", "CVSMURMUR",
                          "CVSMUFFLED"}),
                  text("CVSOTHERS"),
                  ofType(summaryFlag,
                         {"ABDEN", "ABDRIGIDITY", "ABDMASS", "ABDLYMPANITIC", "ABDUTERINE",
                          "ABDTENDER", "ABDHYPERACTIVE"}),
                  text("ABDOTHERS"),
                  ofType(summaryFlag, {"GUEN", "GUDISCHARGE", "GUCERVICAL", "GUBLOOD"}),
                  text("GUOTHERS"),
                  ofType(summaryFlag,
                         {"SKINEN", "SKINPOOR", "SKINWEAK", "SKINMUSCLES", "SKINCYANOSIS",
                          "SKINPALE", "SKINCOLD", "SKINEDEMA", "SKINCLUBBING", "SKINPETECHIAE"}),
                  text("SKINOTHERS"),
                  ofType(summaryFlag,
                         {"NEUROEN", "NEUROGAIT", "NEUROPOSITION", "NEUROSENSATION",
                          "NEUROPOORMEMORY", "NEUROPOORMUSCLE", "NEUROPOORCOORDINATION",
                          "NEUROREFLEXES"}),
                  text("NEUROOTHERS"),
                  fixedFlag("SKINDECMO"),

                  // Drugs tab.
                  ofType(summaryFlag, {"OPD", "NB", "WB", "NOMEDS"}),

                  // Carried by the row and written back unchanged; no control fills them.
                  ofType(summaryFlag,
                         {"BLOODYSTOOLS",      "MUCOIDSTOOLS",        "BLACKTARRYSTOOLS",
                          "LOWEREXTREMITYCRAMPS", "CALFLEGPAIN",      "CHANGEINBOWELHABITS",
                          "CHILLS",            "NAUSEA",              "INCSLEEPINGTIME",
                          "INCIRRITABILITY",   "DROWSINESS",          "NAPEPAIN",
                          "WEAKNESS",          "FATIGUE",             "LETHARGIC",
                          "SPUTUM",            "SYNCOPE",             "SHORTNESSOFBREATH",
                          "WHEEZING",          "FLANKPAIN",           "EPIGASTRICPAIN",
                          "HYPOGASTRIC",       "RUQPAIN",             "ABDOMINALPAIN",
                          "LOWERBACKPAIN",     "ABDOMINALBLOATING",   "ABDOMINALDISTENTION",
                          "ANEMIA",            "BREATHLESSNESS",      "COUGHPROD",
                          "LEGCRAMPS",         "PHOTOPHOBIA",         "STOOLWATERY",
                          "HEENCOUGHDRY",      "CVSTACHY",            "CVSBRAD",
                          "CVSTHRILLS",        "SKINSWELLING"}),
                  str("OTHERS", 200),
                  str("OBGYNHISTORY", 255),
                  str("VITALCR", 100),
                  str("VITALBP", 100),
                  ofType(str({}, 100),
                         {"OBGYN_G", "OBGYN_P", "OBGYN_1", "OBGYN_2", "OBGYN_3", "OBGYN_4", "OBGYN_LMP"}),
                  flag("OBGYN_NA"),
                  str("VITALWEIGHT", 20),
                  str("VITALSATURATION", 20),
              },
              {{"HOSPITALRECORDID"}}),
    };
}

} // namespace Catalogue
