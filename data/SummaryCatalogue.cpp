#include "SummaryCatalogue.h"

namespace SummaryCatalogue {

const QList<CheckItem> &signs()
{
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
    if (column.isEmpty())
        return false;
    if (normal.column == column)
        return true;
    return std::any_of(findings.cbegin(), findings.cend(), [&](const CheckItem &item) { return item.column == column; });
}

const QList<ExamSystem> &examSystems()
{
    static const QString normal = QStringLiteral("Essentially normal");
    static const QList<ExamSystem> systems = {
        {0, "ABDOMEN", "*ABDOMEN", {"ABDEN", normal},
         {{"ABDRIGIDITY", "Abdominal rigidity"}, {"ABDTENDER", "Abdominal tenderness"},
          {"ABDHYPERACTIVE", "Hyperactive bowel sounds"}, {"ABDMASS", "Palpable mass(es)"},
          {"ABDLYMPANITIC", "Tympanitic/dull abdomen"}, {"ABDUTERINE", "Uterine contraction"}},
         {"ABDHYPERACTIVE", "ABDLYMPANITIC", "ABDMASS", "ABDOMINALBLOATING", "", "ABDOMINALDISTENTION", "ABDOMINALPAIN",
          "ABDOTHERS", "ABDRIGIDITY", "ABDTENDER", "ABDUTERINE", ""},
         "ABDOTHERS", "cxDBMemo103", 3},
        {1, "CHEST/LUNGS", "*CHEST/LUNGS", {"CHESTEN", normal},
         {{"CHESTASYM", "Asymmetrical chest expansion"}, {"CHESTDECREASEDBS", "Decreased breath sounds"},
          {"CHESTWHEEZING", "Wheezes"}, {"CHESTLUMPS", "Lumps over breast(s)"},
          {"CHESTRALES", "Rales/crackles/rhonchi"}, {"CHESTINTER", "Intercostal rib retraction"}},
         {"CHESOTHERS", "CHESTASYM", "CHESTDECREASEDBS", "CHESTINTER", "CHESTLUMPS", "", "CHESTRALES", "CHESTWHEEZING",
          "", "", "", ""},
         "CHESOTHERS", "cxDBMemo101", 2},
        {2, "CVS", "*CVS", {"CVSEN", normal},
         {{"CVSDISPLACED", "Displaced apex beat"}, {"CVSHEAVES", "Heaves and/or thrills"},
          {"CVSPERI", "Pericardial bulge"}, {"CVSIRREG", "Irregular rhythm"},
          {"CVSMUFFLED", "Muffled heart sounds"}, {"CVSMURMUR", "Murmur"}},
         {"CVSBRAD", "CVSDISPLACED", "CVSHEAVES", "CVSIRREG", "CVSMUFFLED", "CVSMURMUR", "CVSOTHERS", "CVSPERI",
          "CVSTACHY", "CVSTHRILLS", "", ""},
         "CVSOTHERS", "cxDBMemo102", 2},
        {3, "GENERAL SURVEY", "*GENERAL SURVEY", {"GENAWAKE", "Awake and alert"},
         {{"GENALTEREDSENSORIUM", "Altered sensorium"}},
         {"GENALTEREDSENSORIUM", "GENALTEREDSENSORIUMTXT", "", "", "", "", "", "", "", "", "", ""},
         "GENALTEREDSENSORIUMTXT", "", 2},
        {4, "GU (IE)", "*GU (IE)", {"GUEN", normal},
         {{"GUBLOOD", "Blood stained in examining finger"}, {"GUDISCHARGE", "Presence of abnormal discharge"},
          {"GUCERVICAL", "Cervical dilatation"}},
         {"GUBLOOD", "GUCERVICAL", "GUDISCHARGE", "GUOTHERS", "", "", "", "", "", "", "", ""},
         "GUOTHERS", "cxDBMemo104", 3},
        {5, "HEENT", "*HEENT", {"HEENTEN", normal},
         {{"HEENABNORMALPR", "Abnormal pupillary reaction"}, {"HEENCERVICALLYMP", "Cervical lympadenopathy"},
          {"HEENDRYMUCUS", "Dry mucus membrane"}, {"HEENTICTERIC", "Icteric sclerae"},
          {"HEENTPALE", "Pale conjunctivae"}, {"HEENTSUNKENEB", "Sunken eyeballs"},
          {"HEENSUNKENFON", "Sunken fontanelle"}},
         {"HEENABNORMALPR", "HEENCERVICALLYMP", "HEENCOUGHDRY", "HEENDRYMUCUS", "HEENOTH", "HEENSUNKENFON",
          "HEENTICTERIC", "HEENTPALE", "HEENTSUNKENEB", "", "", ""},
         "HEENOTH", "cxDBMemo100", 2},
        {6, "NEURO-EXAM", "*NEURO-EXAM", {"NEUROEN", normal},
         {{"NEUROGAIT", "Abnormal gait"}, {"NEUROPOSITION", "Abnormal position sense"},
          {"NEUROSENSATION", "Abnormal/decreased sensation"}, {"NEUROREFLEXES", "Abnormal reflex(es)"},
          {"NEUROPOORMEMORY", "Poor altered memory"}, {"NEUROPOORMUSCLE", "Poor muscle tone/strength"},
          {"NEUROPOORCOORDINATION", "Poor coordination"}},
         {"NEUROGAIT", "NEUROOTHERS", "NEUROPOORCOORDINATION", "NEUROPOORMEMORY", "NEUROPOORMUSCLE", "NEUROPOSITION",
          "NEUROREFLEXES", "NEUROSENSATION", "", "", "", ""},
         "NEUROOTHERS", "cxDBMemo106", 3},
        {7, "SKIN/EXTREMITIES", "*SKIN/EXTREMITIES", {"SKINEN", normal},
         {{"SKINCLUBBING", "Clubbing"}, {"SKINCOLD", "Cold clammy"}, {"SKINCYANOSIS", "Cyanosis/mottled skin"},
          {"SKINEDEMA", "Edema/swelling"}, {"SKINMUSCLES", "Decreased mobility"}, {"SKINPALE", "Pale nailbeds"},
          {"SKINPOOR", "Poor skin turgor"}, {"SKINPETECHIAE", "Rashes/Petechiae"}, {"SKINWEAK", "Weak pulses"}},
         {"SKINCLUBBING", "SKINCOLD", "SKINCYANOSIS", "SKINEDEMA", "SKINMUSCLES", "SKINOTHERS", "SKINPALE",
          "SKINPETECHIAE", "SKINPOOR", "", "SKINSWELLING", "SKINWEAK"},
         "SKINOTHERS", "cxDBMemo105", 3},
    };
    return systems;
}

QList<const ExamSystem *> systemsOfTab(int tab)
{
    const QList<int> order = tab == 2 ? QList<int>{3, 5, 1, 2} : QList<int>{0, 4, 7, 6};
    QList<const ExamSystem *> systems;
    for (int number : order)
        systems << &examSystems()[number];
    return systems;
}

} // namespace SummaryCatalogue
