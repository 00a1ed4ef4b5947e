/*
 * Builds the ICD catalogue. HIS_ICDCODE first receives a hand-written list of codes, then every
 * generated chapter code not already present. The returned IcdCatalogue maps each code to the id
 * insert() returned and to its description. Because the hand-written list goes first and later
 * duplicates are skipped, its descriptions win over generated ones for the same code. Finally
 * HIS_PHICCASELIST gets one row per distinct case rate code; each such code must already be in the
 * catalogue, or a std::logic_error is thrown.
 */
#include "IcdCatalogue.h"

#include "TableWriter.h"

#include <stdexcept>

namespace {

// A hand-written code with its description, kept as C strings until written.
struct IcdCode {
    const char *code;
    const char *description;
};

// Common diagnoses with their own descriptions. They are written first, so entries here, such as
// A09 and A09.0, keep these texts and ids over the generated ones.
const IcdCode icdCodes[] = {
    {"A00.9", "Cholera, unspecified"},
    {"A01.0", "Typhoid fever"},
    {"A02.0", "Salmonella enteritis"},
    {"A03.9", "Shigellosis, unspecified"},
    {"A06.0", "Acute amoebic dysentery"},
    {"A08.4", "Viral intestinal infection, unspecified"},
    {"A09", "Diarrhoea and gastroenteritis of presumed infectious origin"},
    {"A09.0", "Other and unspecified gastroenteritis and colitis of infectious origin"},
    {"A09.9", "Gastroenteritis and colitis of unspecified origin"},
    {"A15.0", "Tuberculosis of lung, confirmed by sputum microscopy with or without culture"},
    {"A16.2", "Tuberculosis of lung, without mention of bacteriological or histological confirmation"},
    {"A27.0", "Leptospirosis icterohaemorrhagica"},
    {"A27.9", "Leptospirosis, unspecified"},
    {"A33", "Tetanus neonatorum"},
    {"A35", "Other tetanus"},
    {"A37.9", "Whooping cough, unspecified"},
    {"A39.0", "Meningococcal meningitis"},
    {"A41.9", "Sepsis, unspecified"},
    {"A46", "Erysipelas"},
    {"A49.9", "Bacterial infection, unspecified"},
    {"A82.9", "Rabies, unspecified"},
    {"A90", "Dengue fever [classical dengue]"},
    {"A91", "Dengue haemorrhagic fever"},
    {"A92.0", "Chikungunya virus disease"},
    {"B01.9", "Varicella without complication"},
    {"B05.9", "Measles without complication"},
    {"B15.9", "Hepatitis A without hepatic coma"},
    {"B16.9", "Acute hepatitis B without delta-agent and without hepatic coma"},
    {"B24", "Unspecified human immunodeficiency virus [HIV] disease"},
    {"B34.9", "Viral infection, unspecified"},
    {"B37.0", "Candidal stomatitis"},
    {"B50.9", "Plasmodium falciparum malaria, unspecified"},
    {"B54", "Unspecified malaria"},
    {"B65.2", "Schistosomiasis due to Schistosoma japonicum"},
    {"B77.9", "Ascariasis, unspecified"},
    {"B86", "Scabies"},
    {"C18.9", "Malignant neoplasm: Colon, unspecified"},
    {"C22.0", "Liver cell carcinoma"},
    {"C34.9", "Malignant neoplasm: Bronchus or lung, unspecified"},
    {"C50.9", "Malignant neoplasm: Breast, unspecified"},
    {"C53.9", "Malignant neoplasm: Cervix uteri, unspecified"},
    {"D25.9", "Leiomyoma of uterus, unspecified"},
    {"D50.9", "Iron deficiency anaemia, unspecified"},
    {"D64.9", "Anaemia, unspecified"},
    {"D69.6", "Thrombocytopenia, unspecified"},
    {"E03.9", "Hypothyroidism, unspecified"},
    {"E05.9", "Thyrotoxicosis, unspecified"},
    {"E10.9", "Insulin-dependent diabetes mellitus without complications"},
    {"E11.1", "Non-insulin-dependent diabetes mellitus with ketoacidosis"},
    {"E11.5", "Non-insulin-dependent diabetes mellitus with peripheral circulatory complications"},
    {"E11.9", "Non-insulin-dependent diabetes mellitus without complications"},
    {"E16.2", "Hypoglycaemia, unspecified"},
    {"E43", "Unspecified severe protein-energy malnutrition"},
    {"E44.0", "Moderate protein-energy malnutrition"},
    {"E78.5", "Hyperlipidaemia, unspecified"},
    {"E86", "Volume depletion"},
    {"E87.1", "Hypo-osmolality and hyponatraemia"},
    {"E87.2", "Acidosis"},
    {"E87.6", "Hypokalaemia"},
    {"F10.3", "Mental and behavioural disorders due to use of alcohol: withdrawal state"},
    {"F20.9", "Schizophrenia, unspecified"},
    {"F32.9", "Depressive episode, unspecified"},
    {"G03.9", "Meningitis, unspecified"},
    {"G40.9", "Epilepsy, unspecified"},
    {"G41.9", "Status epilepticus, unspecified"},
    {"G45.9", "Transient cerebral ischaemic attack, unspecified"},
    {"G51.0", "Bell's palsy"},
    {"H10.9", "Conjunctivitis, unspecified"},
    {"H66.9", "Otitis media, unspecified"},
    {"H81.1", "Benign paroxysmal vertigo"},
    {"I10", "Essential (primary) hypertension"},
    {"I11.9", "Hypertensive heart disease without (congestive) heart failure"},
    {"I20.0", "Unstable angina"},
    {"I21.9", "Acute myocardial infarction, unspecified"},
    {"I25.1", "Atherosclerotic heart disease"},
    {"I48.9", "Atrial fibrillation and atrial flutter, unspecified"},
    {"I50.0", "Congestive heart failure"},
    {"I50.9", "Heart failure, unspecified"},
    {"I61.9", "Intracerebral haemorrhage, unspecified"},
    {"I63.9", "Cerebral infarction, unspecified"},
    {"I64", "Stroke, not specified as haemorrhage or infarction"},
    {"I83.9", "Varicose veins of lower extremities without ulcer or inflammation"},
    {"I95.9", "Hypotension, unspecified"},
    {"J00", "Acute nasopharyngitis [common cold]"},
    {"J02.9", "Acute pharyngitis, unspecified"},
    {"J03.9", "Acute tonsillitis, unspecified"},
    {"J06.9", "Acute upper respiratory infection, unspecified"},
    {"J11.1", "Influenza with other respiratory manifestations, virus not identified"},
    {"J15.9", "Bacterial pneumonia, unspecified"},
    {"J18.0", "Bronchopneumonia, unspecified"},
    {"J18.9", "Pneumonia, unspecified"},
    {"J20.9", "Acute bronchitis, unspecified"},
    {"J21.9", "Acute bronchiolitis, unspecified"},
    {"J44.1", "Chronic obstructive pulmonary disease with acute exacerbation, unspecified"},
    {"J44.9", "Chronic obstructive pulmonary disease, unspecified"},
    {"J45.0", "Predominantly allergic asthma"},
    {"J45.9", "Asthma, unspecified"},
    {"J46", "Status asthmaticus"},
    {"J81", "Pulmonary oedema"},
    {"J90", "Pleural effusion, not elsewhere classified"},
    {"J93.9", "Pneumothorax, unspecified"},
    {"J96.0", "Acute respiratory failure"},
    {"K02.9", "Dental caries, unspecified"},
    {"K21.9", "Gastro-oesophageal reflux disease without oesophagitis"},
    {"K25.9", "Gastric ulcer, unspecified as acute or chronic, without haemorrhage or perforation"},
    {"K27.9", "Peptic ulcer, site unspecified, unspecified as acute or chronic, without haemorrhage or perforation"},
    {"K29.7", "Gastritis, unspecified"},
    {"K30", "Functional dyspepsia"},
    {"K35.2", "Acute appendicitis with generalized peritonitis"},
    {"K35.8", "Acute appendicitis, other and unspecified"},
    {"K35.9", "Acute appendicitis, unspecified"},
    {"K37", "Unspecified appendicitis"},
    {"K40.9", "Unilateral or unspecified inguinal hernia, without obstruction or gangrene"},
    {"K52.9", "Noninfective gastroenteritis and colitis, unspecified"},
    {"K56.6", "Other and unspecified intestinal obstruction"},
    {"K59.0", "Constipation"},
    {"K64.9", "Haemorrhoids, unspecified"},
    {"K74.6", "Other and unspecified cirrhosis of liver"},
    {"K76.0", "Fatty (change of) liver, not elsewhere classified"},
    {"K80.2", "Calculus of gallbladder without cholecystitis"},
    {"K81.0", "Acute cholecystitis"},
    {"K85.9", "Acute pancreatitis, unspecified"},
    {"K92.2", "Gastrointestinal haemorrhage, unspecified"},
    {"L02.4", "Cutaneous abscess, furuncle and carbuncle of limb"},
    {"L03.1", "Cellulitis of other parts of limb"},
    {"L08.9", "Local infection of skin and subcutaneous tissue, unspecified"},
    {"L50.9", "Urticaria, unspecified"},
    {"M10.9", "Gout, unspecified"},
    {"M19.9", "Arthrosis, unspecified"},
    {"M54.5", "Low back pain"},
    {"M79.1", "Myalgia"},
    {"M81.9", "Osteoporosis, unspecified"},
    {"N04.9", "Nephrotic syndrome: Unspecified"},
    {"N10", "Acute tubulo-interstitial nephritis"},
    {"N17.9", "Acute renal failure, unspecified"},
    {"N18.5", "Chronic kidney disease, stage 5"},
    {"N20.0", "Calculus of kidney"},
    {"N20.1", "Calculus of ureter"},
    {"N30.0", "Acute cystitis"},
    {"N39.0", "Urinary tract infection, site not specified"},
    {"N40", "Hyperplasia of prostate"},
    {"N45.9", "Orchitis, epididymitis and epididymo-orchitis without abscess"},
    {"N70.9", "Salpingitis and oophoritis, unspecified"},
    {"N73.9", "Female pelvic inflammatory disease, unspecified"},
    {"N83.2", "Other and unspecified ovarian cysts"},
    {"N92.0", "Excessive and frequent menstruation with regular cycle"},
    {"O02.1", "Missed abortion"},
    {"O03.9", "Spontaneous abortion: Complete or unspecified, without complication"},
    {"O06.4", "Unspecified abortion: Incomplete, without complication"},
    {"O13", "Gestational [pregnancy-induced] hypertension without significant proteinuria"},
    {"O14.1", "Severe pre-eclampsia"},
    {"O15.0", "Eclampsia in pregnancy"},
    {"O20.0", "Threatened abortion"},
    {"O21.0", "Mild hyperemesis gravidarum"},
    {"O24.4", "Diabetes mellitus arising in pregnancy"},
    {"O42.0", "Premature rupture of membranes, onset of labour within 24 hours"},
    {"O47.0", "False labour before 37 completed weeks of gestation"},
    {"O60.0", "Preterm labour without delivery"},
    {"O72.1", "Other immediate postpartum haemorrhage"},
    {"O80", "Single spontaneous delivery"},
    {"O80.0", "Spontaneous vertex delivery"},
    {"O80.9", "Single spontaneous delivery, unspecified"},
    {"O82.0", "Delivery by elective caesarean section"},
    {"O82.1", "Delivery by emergency caesarean section"},
    {"O99.0", "Anaemia complicating pregnancy, childbirth and the puerperium"},
    {"P07.3", "Other preterm infants"},
    {"P22.1", "Transient tachypnoea of newborn"},
    {"P36.9", "Bacterial sepsis of newborn, unspecified"},
    {"P59.9", "Neonatal jaundice, unspecified"},
    {"Q21.0", "Ventricular septal defect"},
    {"R05", "Cough"},
    {"R06.0", "Dyspnoea"},
    {"R10.4", "Other and unspecified abdominal pain"},
    {"R11", "Nausea and vomiting"},
    {"R40.2", "Coma, unspecified"},
    {"R42", "Dizziness and giddiness"},
    {"R50.9", "Fever, unspecified"},
    {"R51", "Headache"},
    {"R53", "Malaise and fatigue"},
    {"R55", "Syncope and collapse"},
    {"R56.0", "Febrile convulsions"},
    {"R57.1", "Hypovolaemic shock"},
    {"R63.4", "Abnormal weight loss"},
    {"S06.0", "Concussion"},
    {"S09.9", "Unspecified injury of head"},
    {"S52.5", "Fracture of lower end of radius"},
    {"S72.0", "Fracture of neck of femur"},
    {"S82.2", "Fracture of shaft of tibia"},
    {"T14.1", "Open wound of unspecified body region"},
    {"T30.0", "Burn of unspecified body region, unspecified degree"},
    {"T51.0", "Toxic effect: Ethanol"},
    {"T60.0", "Toxic effect: Organophosphate and carbamate insecticides"},
    {"T63.0", "Toxic effect: Snake venom"},
    {"T75.1", "Drowning and nonfatal submersion"},
    {"T78.4", "Allergy, unspecified"},
    {"U07.1", "COVID-19, virus identified"},
    {"U07.2", "COVID-19, virus not identified"},
    {"Z30.2", "Sterilization"},
    {"Z34.9", "Supervision of normal pregnancy, unspecified"},
    {"Z38.0", "Singleton, born in hospital"},
    {"Z49.1", "Extracorporeal dialysis"},
    {"Z51.1", "Chemotherapy session for neoplasm"},
};

// A code the catalogue keeps for old records but no longer offers (WHO replaced it in 2016).
const char *const withdrawnCode = "K35.9";

// The chapters of ICD-10 by their ranges of categories, for the rest of the catalogue.
struct Chapter {
    // A range starts at the category made of firstLetter and first and ends at lastLetter and
    // last, both ends included.
    char firstLetter;
    int first;
    char lastLetter;
    int last;
    const char *title;
};
// A range may span letters: {'C', 0, 'D', 48} covers C00 to C99 and then D00 to D48, and {'V', 1,
// 'Y', 98} runs through W and X in between. Ranges sharing a letter, as in D and H, do not
// overlap, and numbers outside every range, such as D49, get no code.
const Chapter chapters[] = {
    {'A', 0, 'B', 99, "Certain infectious and parasitic diseases"},
    {'C', 0, 'D', 48, "Neoplasms"},
    {'D', 50, 'D', 89, "Diseases of the blood and blood-forming organs and certain disorders involving the immune mechanism"},
    {'E', 0, 'E', 90, "Endocrine, nutritional and metabolic diseases"},
    {'F', 0, 'F', 99, "Mental and behavioural disorders"},
    {'G', 0, 'G', 99, "Diseases of the nervous system"},
    {'H', 0, 'H', 59, "Diseases of the eye and adnexa"},
    {'H', 60, 'H', 95, "Diseases of the ear and mastoid process"},
    {'I', 0, 'I', 99, "Diseases of the circulatory system"},
    {'J', 0, 'J', 99, "Diseases of the respiratory system"},
    {'K', 0, 'K', 93, "Diseases of the digestive system"},
    {'L', 0, 'L', 99, "Diseases of the skin and subcutaneous tissue"},
    {'M', 0, 'M', 99, "Diseases of the musculoskeletal system and connective tissue"},
    {'N', 0, 'N', 99, "Diseases of the genitourinary system"},
    {'O', 0, 'O', 99, "Pregnancy, childbirth and the puerperium"},
    {'P', 0, 'P', 96, "Certain conditions originating in the perinatal period"},
    {'Q', 0, 'Q', 99, "Congenital malformations, deformations and chromosomal abnormalities"},
    {'R', 0, 'R', 99, "Symptoms, signs and abnormal clinical and laboratory findings, not elsewhere classified"},
    {'S', 0, 'T', 98, "Injury, poisoning and certain other consequences of external causes"},
    {'U', 0, 'U', 85, "Codes for special purposes"},
    {'V', 1, 'Y', 98, "External causes of morbidity and mortality"},
    {'Z', 0, 'Z', 99, "Factors influencing health status and contact with health services"},
};

// Every category of the chapters with some of its subdivisions (.0, .8 and .9 always, others by
// a fixed rule), described by the chapter: the codes of the hospital's whole range, the same on
// every run.
QList<std::pair<QString, QString>> chapterCodes()
{
    QList<std::pair<QString, QString>> codes;
    for (const Chapter &chapter : chapters) {
        const QString title = QString::fromLatin1(chapter.title);
        // Walks each letter of the range. The start number applies only to the first letter and
        // the end number only to the last, while letters in between run from 00 to 99.
        for (char letter = chapter.firstLetter; letter <= chapter.lastLetter; ++letter) {
            const int from = letter == chapter.firstLetter ? chapter.first : 0;
            const int to = letter == chapter.lastLetter ? chapter.last : 99;
            for (int number = from; number <= to; ++number) {
                // Numbers are padded to two digits, so letter 'A' with number 5 gives A05.
                const QString category = QStringLiteral("%1%2").arg(QLatin1Char(letter)).arg(number, 2, 10, QLatin1Char('0'));
                // The bare category is always added, described as "<chapter>: category <code>".
                codes.append({category, QStringLiteral("%1: category %2").arg(title, category)});
                for (int digit = 0; digit <= 9; ++digit) {
                    // Subdivisions .0, .8 and .9 are always kept; .1 to .7 are kept only when
                    // ((letter * 100 + number) * 7 + digit * 13) % 10 is below 5. For A00 ('A' is
                    // 65) the base is 45500: digit 1 gives 45513 (3, kept), 2 gives 45526 (6,
                    // skipped) and 4 gives 45552 (2, kept). A00 ends with .0, .1, .4, .7, .8 and
                    // .9.
                    if (digit != 0 && digit < 8 && ((letter * 100 + number) * 7 + digit * 13) % 10 >= 5)
                        continue;
                    // Subdivision 8 reads "other specified", 9 reads "unspecified" and the rest
                    // read "subdivision N".
                    const QString kind = digit == 8   ? QStringLiteral("other specified")
                                         : digit == 9 ? QStringLiteral("unspecified")
                                                      : QStringLiteral("subdivision %1").arg(digit);
                    // The subdivision code appends a dot and the digit to the category, as in
                    // A00.4.
                    codes.append({QStringLiteral("%1.%2").arg(category).arg(digit),
                                  QStringLiteral("%1: category %2, %3").arg(title, category, kind)});
                }
            }
        }
    }
    return codes;
}

} // namespace

IcdCatalogue writeIcdCatalogue(QSqlDatabase &db, const QStringList &caseRateCodes)
{
    IcdCatalogue catalogue;
    TableWriter codes(db, QStringLiteral("HIS_ICDCODE"), {"CODE", "DESCRIPTION", "CANCELLED"});
    for (const IcdCode &entry : icdCodes) {
        const QString code = QString::fromUtf8(entry.code);
        // Only withdrawnCode is flagged as cancelled. Every other hand-written code, and every
        // generated one, is written as not cancelled.
        const bool withdrawn = code == QLatin1String(withdrawnCode);
        const QString description = QString::fromUtf8(entry.description);
        // The id insert() returns is what FormRecordWriter looks up through codeIds to fill ICDID
        // in diagnosis rows.
        catalogue.codeIds.insert(code, codes.insert({code, description, yesNo(withdrawn)}));
        catalogue.descriptions.insert(code, description);
    }
    // Generated codes fill in the rest of each chapter. A code already written from the
    // hand-written list, such as A09.0, is skipped so it keeps its first id and description.
    for (const auto &[code, description] : chapterCodes()) {
        if (!catalogue.codeIds.contains(code)) {
            catalogue.codeIds.insert(code, codes.insert({code, description, yesNo(false)}));
            catalogue.descriptions.insert(code, description);
        }
    }

    // The case list refers to codes by their text, and caseRates maps each code to its case list
    // row id.
    TableWriter caseList(db, QStringLiteral("HIS_PHICCASELIST"), {"ICDCODE"});
    for (const QString &code : caseRateCodes) {
        // A case rate code missing from both lists stops the whole build with std::logic_error
        // naming the code, after the code rows above are already written.
        if (!catalogue.codeIds.contains(code))
            throw std::logic_error("demo: case rate code missing from the ICD catalogue: " + code.toStdString());
        // A code repeated in caseRateCodes is written once and keeps the id of its first row. An
        // empty list leaves the case list table without rows.
        if (!catalogue.caseRates.contains(code))
            catalogue.caseRates.insert(code, caseList.insert({code}));
    }
    return catalogue;
}
