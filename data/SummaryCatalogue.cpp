/*
 * Holds the summary's check-box tables as function-local statics, each built on its first call and
 * returned by reference, so references and the pointers systemsOfTab hands out stay valid for the
 * rest of the program. signs and pastConditions are flat lists whose order is the order of the
 * boxes. examSystems gives each body system its column-0 box, its finding boxes with their places
 * in the tab order, the twelve other column names of its row, and its others text and memo.
 * systemsOfTab picks a tab's four systems by indexing examSystems with their numbers.
 */
#include "SummaryCatalogue.h"

namespace SummaryCatalogue {

const QList<CheckItem> &signs()
{
    // Each entry sets only column and caption, so tabOrder stays -1 and the list's own order is
    // the tab order. Captions need not repeat the column's words (SWEATS is "Sweating",
    // URGENCYOFURINATION is "Urgency"), so a window takes them from here.
    static const QList<CheckItem> list = {
        {"ALTEREDMENTALSENSORIUM", "Altered Mental Sensorium"},
        {"ABDOMINALCRAMP", "Abdominal cramp/pain"},
        {"ANOREXIA", "Anorexia"},
        {"BLEEDINGGUMS", "Bleeding gums"},
        {"BODYWEAKNESS", "Body weakness"},
        {"BLURREDVISION", "Blurring of vision"},
        {"CHESTPAIN", "Chest pain/discomfort"},
        {"CONSTIPATION", "Constipation"},
        {"COUGH", "Cough"},
        {"DIARRHEA", "Diarrhea"},
        {"DIZZINESS", "Dizziness"},
        {"DYSPNEA", "Dyspnea"},
        {"DYSURIA", "Dysuria"},
        {"EPISTAXIS", "Epistaxis"},
        {"FEVER", "Fever"},
        {"FREQOFURINATION", "Frequency of urination"},
        {"HEADACHE", "Headache"},
        {"DYSPHAGIA", "Dysphagia"},
        {"HEMATEMESIS", "Hematemesis"},
        {"HEMATURIA", "Hematuria"},
        {"HEMOPTYSIS", "Hemoptysis"},
        {"IRRITABILITY", "Irritability"},
        {"JAUNDICE", "Jaundice"},
        {"LOWEREXTREMITYEDEMA", "Lower extremity edema"},
        {"MYALGIA", "Myalgia"},
        {"ORTHOPNEA", "Orthopnea"},
        {"PAIN", "Pain"},
        {"PALPITATIONS", "Palpitations"},
        {"SEIZURES", "Seizures"},
        {"SKINRASHES", "Skin rashes"},
        {"STOOLBLOODY", "Stool, bloody/black tarry/mucoid"},
        {"SWEATS", "Sweating"},
        {"URGENCYOFURINATION", "Urgency"},
        {"VOMITING", "Vomiting"},
        {"WEIGHTLOSS", "Weight loss"},
        {"PERTINENT_OTHERS", "Others"},
    };
    return list;
}

const QList<PastCondition> &pastConditions()
{
    // The third text is what the history text gets, and it is not always the caption in capitals:
    // the nose/throat entry shortens it to "NOSE/THROAT PROB.". The history is therefore built
    // from historyText, not from caption.
    static const QList<PastCondition> list = {
        {"PMH_ASTHMA", "Asthma", "ASTHMA"},
        {"PMH_CANCERTUMOR", "Cancer/Tumors", "CANCER/TUMORS"},
        {"PMH_CHRONICCOUGH", "Chronic Cough", "CHRONIC COUGH"},
        {"PMH_DIABETES", "Diabetes Mellitus", "DIABETES"},
        {"PMH_ENDOCRINE", "Endocrine Disorders", "ENDOCRINE DISORDERS"},
        {"PMH_EYEPROBLEMS", "Eye Problems", "EYE PROBLEMS"},
        {"PMH_FAINTINGSPELLS", "Fainting Spells", "FAINTING SPELLS"},
        {"PMH_FREQHEADACHES", "Frequent Headaches", "FREQUENT HEADACHES"},
        {"PMH_HEARTPROBLEMS", "Heart Problems", "HEART PROBLEMS"},
        {"PMH_HERNIA", "Hernia", "HERNIA"},
        {"PMH_HIGHCHOLES", "High Cholesterol", "HIGH CHOLESTEROL"},
        {"PMH_HIGHBLOOD", "High Blood Pressure", "HIGH BLOOD PRESSURE"},
        {"PMH_JOINTPAINS", "Joint Pains", "JOINT PAINS"},
        {"PMH_KIDNEYPROBLEMS", "Kidney Problems", "KIDNEY PROBLEMS"},
        {"PMH_MALARIA", "Malaria", "MALARIA"},
        {"PMH_MENTALDISORDER", "Mental Disorders", "MENTAL DISORDERS"},
        {"PMH_NOSETHROAT", "Nose/Throat Problems", "NOSE/THROAT PROB."},
        {"PMH_OPERATIONS", "Operations (Prev.)", "OPERATIONS (PREV.)"},
        {"PMH_OTHERLUND", "Other Lund Diseases", "OTHER LUND DISEASES"},
        {"PMH_STOMACHPAINS", "Stomach Pains", "STOMACH PAINS"},
        {"PMH_RHEUMATIC", "Rheumatic Fever", "RHEUMATIC FEVER"},
        {"PMH_SEXUALLYTRANS", "Sexually Trans. D.", "SEXUALLY TRANS. D."},
        {"PMH_TUBERCULOSIS", "Tuberculosis", "TUBERCULOSIS"},
        {"PMH_TYPHOIDFEVER", "Typhoid Fever", "TYPHOID FEVER"},
    };
    return list;
}

bool ExamSystem::hasBox(const QString &column) const
{
    // The empty name is refused before any comparison, so an empty column is never a box.
    if (column.isEmpty())
        return false;
    if (normal.column == column)
        return true;
    // Looks only at the column-0 box and the findings, never at `row` or `others`: for the abdomen
    // "ABDRIGIDITY" is a box, while "ABDOTHERS" and "ABDOMINALBLOATING" are not. The search is
    // linear over at most nine findings (skin has the most).
    return std::any_of(findings.cbegin(), findings.cend(), [&](const CheckItem &item) { return item.column == column; });
}

const QList<ExamSystem> &examSystems()
{
    // Each box carries its place in the tab's order (tab 2: the vital signs take 0 to 7, the BP
    // status 52; tab 3 starts at 1).
    static const QString normal = QStringLiteral("Essentially normal");
    // Each entry gives, in ExamSystem's member order: number, heading, missing item, column-0 box,
    // findings, twelve row names, others column, memo, tab, and the others memo's tab order. Each
    // number equals the entry's place here, which systemsOfTab relies on. The empty strings in
    // `row` hold the later names at their column positions, so none may be dropped. Tab orders do
    // not always follow the list: GU's blood box takes 8 before its normal box's 9, and its
    // cervical box takes 29, after the neuro boxes end at 28. The general survey's normal box (49)
    // follows its finding (47) and its text box (48).
    static const QList<ExamSystem> systems = {
        {0, "ABDOMEN", "*ABDOMEN", {"ABDEN", normal, 1},
         {{"ABDRIGIDITY", "Abdominal rigidity", 2}, {"ABDTENDER", "Abdominal tenderness", 3},
          {"ABDHYPERACTIVE", "Hyperactive bowel sounds", 4}, {"ABDMASS", "Palpable mass(es)", 5},
          {"ABDLYMPANITIC", "Tympanitic/dull abdomen", 6}, {"ABDUTERINE", "Uterine contraction", 7}},
         {"ABDHYPERACTIVE", "ABDLYMPANITIC", "ABDMASS", "ABDOMINALBLOATING", "", "ABDOMINALDISTENTION", "ABDOMINALPAIN",
          "ABDOTHERS", "ABDRIGIDITY", "ABDTENDER", "ABDUTERINE", ""},
         "ABDOTHERS", "abdomenOthersMemo", 3, 37},
        {1, "CHEST/LUNGS", "*CHEST/LUNGS", {"CHESTEN", normal, 16},
         {{"CHESTASYM", "Asymmetrical chest expansion", 17}, {"CHESTDECREASEDBS", "Decreased breath sounds", 18},
          {"CHESTWHEEZING", "Wheezes", 19}, {"CHESTLUMPS", "Lumps over breast(s)", 20},
          {"CHESTRALES", "Rales/crackles/rhonchi", 21}, {"CHESTINTER", "Intercostal rib retraction", 22}},
         {"CHESOTHERS", "CHESTASYM", "CHESTDECREASEDBS", "CHESTINTER", "CHESTLUMPS", "", "CHESTRALES", "CHESTWHEEZING",
          "", "", "", ""},
         "CHESOTHERS", "chestOthersMemo", 2, 44},
        {2, "CVS", "*CVS", {"CVSEN", normal, 23},
         {{"CVSDISPLACED", "Displaced apex beat", 24}, {"CVSHEAVES", "Heaves and/or thrills", 25},
          {"CVSPERI", "Pericardial bulge", 26}, {"CVSIRREG", "Irregular rhythm", 27},
          {"CVSMUFFLED", "Muffled heart sounds", 28}, {"CVSMURMUR", "Murmur", 29}},
         {"CVSBRAD", "CVSDISPLACED", "CVSHEAVES", "CVSIRREG", "CVSMUFFLED", "CVSMURMUR", "CVSOTHERS", "CVSPERI",
          "CVSTACHY", "CVSTHRILLS", "", ""},
         "CVSOTHERS", "heartOthersMemo", 2, 45},
        {3, "GENERAL SURVEY", "*GENERAL SURVEY", {"GENAWAKE", "Awake and alert", 49},
         {{"GENALTEREDSENSORIUM", "Altered sensorium", 47}},
         {"GENALTEREDSENSORIUM", "GENALTEREDSENSORIUMTXT", "", "", "", "", "", "", "", "", "", ""},
         "GENALTEREDSENSORIUMTXT", "", 2, 48},
        {4, "GU (IE)", "*GU (IE)", {"GUEN", normal, 9},
         {{"GUBLOOD", "Blood stained in examining finger", 8}, {"GUDISCHARGE", "Presence of abnormal discharge", 10},
          {"GUCERVICAL", "Cervical dilatation", 29}},
         {"GUBLOOD", "GUCERVICAL", "GUDISCHARGE", "GUOTHERS", "", "", "", "", "", "", "", ""},
         "GUOTHERS", "genitourinaryOthersMemo", 3, 38},
        {5, "HEENT", "*HEENT", {"HEENTEN", normal, 8},
         {{"HEENABNORMALPR", "Abnormal pupillary reaction", 9}, {"HEENCERVICALLYMP", "Cervical lympadenopathy", 10},
          {"HEENDRYMUCUS", "Dry mucus membrane", 11}, {"HEENTICTERIC", "Icteric sclerae", 12},
          {"HEENTPALE", "Pale conjunctivae", 13}, {"HEENTSUNKENEB", "Sunken eyeballs", 14},
          {"HEENSUNKENFON", "Sunken fontanelle", 15}},
         {"HEENABNORMALPR", "HEENCERVICALLYMP", "HEENCOUGHDRY", "HEENDRYMUCUS", "HEENOTH", "HEENSUNKENFON",
          "HEENTICTERIC", "HEENTPALE", "HEENTSUNKENEB", "", "", ""},
         "HEENOTH", "heentOthersMemo", 2, 43},
        {6, "NEURO-EXAM", "*NEURO-EXAM", {"NEUROEN", normal, 21},
         {{"NEUROGAIT", "Abnormal gait", 22}, {"NEUROPOSITION", "Abnormal position sense", 23},
          {"NEUROSENSATION", "Abnormal/decreased sensation", 24}, {"NEUROREFLEXES", "Abnormal reflex(es)", 25},
          {"NEUROPOORMEMORY", "Poor altered memory", 26}, {"NEUROPOORMUSCLE", "Poor muscle tone/strength", 27},
          {"NEUROPOORCOORDINATION", "Poor coordination", 28}},
         {"NEUROGAIT", "NEUROOTHERS", "NEUROPOORCOORDINATION", "NEUROPOORMEMORY", "NEUROPOORMUSCLE", "NEUROPOSITION",
          "NEUROREFLEXES", "NEUROSENSATION", "", "", "", ""},
         "NEUROOTHERS", "neuroOthersMemo", 3, 40},
        {7, "SKIN/EXTREMITIES", "*SKIN/EXTREMITIES", {"SKINEN", normal, 11},
         {{"SKINCLUBBING", "Clubbing", 12}, {"SKINCOLD", "Cold clammy", 13}, {"SKINCYANOSIS", "Cyanosis/mottled skin", 14},
          {"SKINEDEMA", "Edema/swelling", 15}, {"SKINMUSCLES", "Decreased mobility", 16}, {"SKINPALE", "Pale nailbeds", 17},
          {"SKINPOOR", "Poor skin turgor", 18}, {"SKINPETECHIAE", "Rashes/Petechiae", 19}, {"SKINWEAK", "Weak pulses", 20}},
         {"SKINCLUBBING", "SKINCOLD", "SKINCYANOSIS", "SKINEDEMA", "SKINMUSCLES", "SKINOTHERS", "SKINPALE",
          "SKINPETECHIAE", "SKINPOOR", "", "SKINSWELLING", "SKINWEAK"},
         "SKINOTHERS", "skinOthersMemo", 3, 39},
    };
    return systems;
}

// Tab 2 yields systems 3, 5, 1, 2, matching the entries whose tab field is 2. Any other value
// yields tab 3's systems 0, 4, 7, 6. The pointers point into examSystems's static list, so they
// stay valid after the call.
QList<const ExamSystem *> systemsOfTab(int tab)
{
    const QList<int> order = tab == 2 ? QList<int>{3, 5, 1, 2} : QList<int>{0, 4, 7, 6};
    QList<const ExamSystem *> systems;
    for (int number : order)
        systems << &examSystems()[number];
    return systems;
}

} // namespace SummaryCatalogue
