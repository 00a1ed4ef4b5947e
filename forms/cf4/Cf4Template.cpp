/*
 * Builds frp_CF4 as four pages in a fixed order: page 1 and its continuation, then the
 * long-diagnosis page 3 and its continuation, page 4. Cf4Print::chooseLayout shows one of the two
 * pairs. Pages 1 and 3 share one builder that places items at fixed coordinates over a registered
 * drawing, shifting everything from the date rows down on page 3. Pages 2 and 4 are instead a
 * stack of bands: titles, system check grids, and two dataset-driven lists with their own heads.
 * make() registers the drawings before the pages name them as backgrounds.
 */
#include "Cf4Template.h"

#include "Cf4Picture.h"
#include "FormPages.h"
#include "TemplateItems.h"

using namespace TemplateItems;

namespace Cf4Template {

// Page 1's drawing is registered and referenced under these names, which sit outside the anonymous
// namespace.
const QString picture = QStringLiteral("cf4-page1");
const QString longPicture = QStringLiteral("cf4-page1-long");

namespace {

const QSizeF legal13 = {215.9, 330.2}; // 8.5 × 13 inches
const QColor light(191, 191, 191);
const QColor shade(217, 217, 217);
constexpr double width = 775; // of the banded pages' rows

// summary (db_RFA1) supplies the history fields and obstetric score; marks (db_RFA) supplies the
// check marks and examination values.
const QString patient = QStringLiteral("db_Patient"), hci = QStringLiteral("db_HCI"), ipd = QStringLiteral("db_IPD"),
              summary = QStringLiteral("db_RFA1"), marks = QStringLiteral("db_RFA");

// Used for the one-character digit boxes and the obstetric score.
const TextStyle centred = style(8, false, Qt::AlignHCenter | Qt::AlignVCenter);

// Page 1, or with `longDiagnosis` page 3: its diagnosis boxes twice as tall, everything under them
// lower by as much, and the HEENT others line left to page 4.
ReportPage firstPage(bool longDiagnosis)
{
    // The shift is 0 on page 1 and 46 on page 3, matching the drawing's moved lower part.
    const double shift = longDiagnosis ? Cf4Picture::longDiagnosisShift : 0;
    // Only points at or below lowerPartTop move: the diagnosis at y = 337 stays put, while the
    // admission row at 390 goes to 436 on page 3.
    const auto at = [shift](double y) { return y >= Cf4Picture::lowerPartTop ? y + shift : y; };
    ReportPage page;
    page.paperMm = legal13;
    // Ten millimetre margins give the printable origin the drawing is measured from.
    page.marginsMm = {10, 10, 10, 10};
    page.background = longDiagnosis ? longPicture : picture;
    QList<ReportItem> &items = page.items;
    // Every item passes through at(), so no caller adds the shift by hand.
    const auto put = [&](double x, double y, double w, double h, const QString &dataset, const QString &name,
                         const TextStyle &look = {}) { items << text({x, at(y), w, h}, field(dataset, name), look); };
    const auto tick = [&](double x, double y, const QString &dataset, const QString &name) {
        items << check(x, at(y), field(dataset, name));
    };

    // The HCI name, accreditation number, address and zip code, on two rows at y = 157 and y =
    // 200.
    put(15, 157, 412, 19, hci, "HOSPITAL");
    put(446, 157, 284, 19, hci, "PHICACCREDITATIONNO");
    put(15, 200, 560, 19, hci, "ADDRESS");
    put(596, 200, 134, 19, hci, "ZIPCODE");

    // Names are centred and top-aligned in their boxes.
    const TextStyle name = style(8, false, Qt::AlignHCenter | Qt::AlignTop);
    put(13, 250, 147, 19, patient, "LASTNAME", name);
    put(165, 250, 147, 19, patient, "FIRSTNAME", name);
    put(317, 250, 120, 19, patient, "MIDDLENAME", name);
    put(446, 250, 142, 19, patient, "PHICPATIDNO");
    put(596, 250, 44, 19, patient, "AGEYY", name);
    // Sex is two marks, SEXM and SEXF, one above the other.
    tick(650, 254, patient, "SEXM");
    tick(650, 272, patient, "SEXF");
    put(13, 301, 717, 19, patient, "CHIEFCOMPLAINT");
    // 45 on page 1 and 91 on page 3, so the diagnoses fill the taller boxes of the long drawing.
    const double diagnosisHeight = Cf4Picture::diagnosisHeight + shift;
    // The diagnoses use a 7-point font, smaller than the fields around them.
    put(8, 337, 250, diagnosisHeight, patient, "ADMITINGDIAGNOSIS", style(7));
    put(264, 337, 250, diagnosisHeight, patient, "PRINCIPALDIAGNOSIS", style(7));
    put(560, 337, 166, 19, patient, "ICDCODE1");
    put(560, 362, 166, 19, patient, "ICDCODE2");

    // Date and time one character a box: month, day, year, hour, minutes, then AM or PM.
    const double boxes[] = {121, 136, 158, 173, 195, 210, 225, 240, 341, 356, 378, 393};
    // Twelve 15-wide boxes; with the prefix they name columns such as ADMH1 or DISMIN2.
    const char *const parts[] = {"M1", "M2", "D1", "D2", "Y1", "Y2", "Y3", "Y4", "H1", "H2", "MIN1", "MIN2"};
    // Both rows lie below lowerPartTop, so on page 3 they move down with everything under them.
    for (const auto &[prefix, y] : {std::pair{"ADM", 390.0}, std::pair{"DIS", 416.0}}) {
        for (int i = 0; i < 12; ++i)
            put(boxes[i], y, 15, 15, patient, QLatin1StringView(prefix) + QLatin1StringView(parts[i]), centred);
        // AM and PM each get a mark: ADMAM/ADMPM or DISAM/DISPM.
        tick(418, y, patient, QLatin1StringView(prefix) + QStringLiteral("AM"));
        tick(461, y, patient, QLatin1StringView(prefix) + QStringLiteral("PM"));
    }

    put(13, 472, 692, 113, summary, "HISTORYOFPRESENTILLNESS");
    put(13, 600, 692, 64, summary, "PERTINENTMEDHISTORY");
    // The x of each 30-wide centred box of the obstetric score, on the line at y = 672.
    const std::pair<double, const char *> obScore[] = {{126, "GRAVIDITY"}, {170, "PARITY"},   {220, "FULLTERM"},
                                                        {264, "PREMATURE"}, {308, "ABORTION"}, {352, "LIVING"}};
    for (const auto &[x, column] : obScore)
        put(x, 672, 30, 15, summary, QLatin1StringView(column), centred);
    put(424, 672, 110, 15, summary, "LMP");
    tick(560, 672, summary, "OBGYN_NAY");

    // Signs and symptoms: four columns of nine.
    static const char *const signs[4][9] = {
        {"ALTEREDMENTALSENSORIUM", "ABDOMINALCRAMP", "ANOREXIA", "BLEEDINGGUMS", "BODYWEAKNESS", "BLURREDVISION",
         "CHESTPAIN", "CONSTIPATION", "COUGH"},
        {"DIARRHEA", "DIZZINESS", "DYSPHAGIA", "DYSPNEA", "DYSURIA", "EPISTAXIS", "FEVER", "FREQOFURINATION", "HEADACHE"},
        {"HEMATEMESIS", "HEMATURIA", "HEMOPTYSIS", "IRRITABILITY", "JAUNDICE", "LOWEREXTREMITYEDEMA", "MYALGIA",
         "ORTHOPNEA", "PAIN"},
        {"PALPITATIONS", "SEIZURES", "SKINRASHES", "STOOLBLOODY", "SWEATS", "URGENCYOFURINATION", "VOMITING",
         "WEIGHTLOSS", "PERTINENT_OTHERS"},
    };
    // Marks go column by column, with signs[c][r] at x = signColumns[c], y = signTop + r ×
    // signRowStep; e.g. PAIN, column 2 row 8, sits at x = 329, y = 915 before the shift.
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 9; ++row)
            tick(Cf4Picture::signColumns[column], Cf4Picture::signTop + row * Cf4Picture::signRowStep, marks,
                 QLatin1StringView(signs[column][row]));
    }
    // The ninth row holds PAIN and PERTINENT_OTHERS, so the pain site and the others text share
    // that row beside them.
    const double lastSignRow = Cf4Picture::signTop + 8 * Cf4Picture::signRowStep;
    put(390, lastSignRow, 88, 15, marks, "PAIN_SITE");
    put(536, lastSignRow, 194, 15, marks, "PERTINENT_OTHERS_STATE");

    // Referral: two marks for no and yes, then the reason and the originating HCI.
    tick(19, 956, ipd, "TRANSNO");
    tick(70, 956, ipd, "TRANSYES");
    put(180, 956, 550, 15, ipd, "TRANSREASON");
    put(190, 977, 540, 15, ipd, "NAMEREFHCI");

    put(76, 1014, 70, 15, marks, "Height");
    put(218, 1014, 70, 15, marks, "Weight");
    tick(100, 1035, marks, "GENAWAKE");
    tick(200, 1035, marks, "GENALTEREDSENSORIUM");
    put(300, 1035, 430, 15, marks, "GENALTEREDSENSORIUMTXT");
    const std::pair<double, const char *> vitals[] = {{94, "VITALBP"}, {190, "VITALHR"}, {266, "VITALRR"}, {350, "VITALTEMP"}};
    // Blood pressure gets a 70-wide blank; the other vitals get 50.
    for (const auto &[x, column] : vitals)
        put(x, 1056, x == 94 ? 70 : 50, 15, marks, QLatin1StringView(column));
    put(500, 1056, 50, 15, marks, "Saturation");
    static const char *const heent[4][2] = {{"HEENTEN", "HEENTICTERIC"},
                                            {"HEENABNORMALPR", "HEENTPALE"},
                                            {"HEENCERVICALLYMP", "HEENTSUNKENEB"},
                                            {"HEENDRYMUCUS", "HEENSUNKENFON"}};
    const double heentColumns[] = {76, 240, 404, 568};
    // Four columns of two marks each, in rows 1078 and 1099.
    for (int column = 0; column < 4; ++column) {
        tick(heentColumns[column], 1078, marks, QLatin1StringView(heent[column][0]));
        tick(heentColumns[column], 1099, marks, QLatin1StringView(heent[column][1]));
    }
    // Page 3's drawing has no others line here; page 4 prints HEENOTH in its first band instead.
    if (!longDiagnosis)
        put(159, 1126, 166, 15, marks, "HEENOTH");
    // Pairs printed columns with readable labels for caption().
    caption(items, {{"HOSPITAL", "1. Name of HCI"}, {"ADDRESS", "2. Address of HCI"}, {"LASTNAME", "Patient's last name"},
                    {"FIRSTNAME", "Patient's first name"}, {"MIDDLENAME", "Patient's middle name"},
                    {"CHIEFCOMPLAINT", "2. Chief Complaint"}, {"ADMITINGDIAGNOSIS", "3. Admitting Diagnosis"},
                    {"PRINCIPALDIAGNOSIS", "4. Discharge Diagnosis"}, {"HISTORYOFPRESENTILLNESS", "1. History of Present Illness"},
                    {"PERTINENTMEDHISTORY", "2. Pertinent Past Medical History"}, {"LMP", "LMP"},
                    {"PAIN_SITE", "Pain (site)"}, {"PERTINENT_OTHERS_STATE", "Signs and Symptoms: Others"},
                    {"TRANSREASON", "Reason for referral"}, {"NAMEREFHCI", "Name of originating HCI"},
                    {"GENALTEREDSENSORIUMTXT", "General Survey: Altered sensorium"}, {"VITALBP", "Blood pressure"},
                    {"VITALHR", "Heart rate"}, {"VITALRR", "Respiratory rate"}, {"VITALTEMP", "Temperature"},
                    {"HEENOTH", "HEENT: Others"}});
    return page;
}

// A plain band of fixed height; callers set the role and dataset where needed.
Band titleBand(double height, const QList<ReportItem> &items)
{
    Band band;
    band.height = height;
    band.items = items;
    return band;
}

// A shaded heading across the page.
QList<ReportItem> heading(double y, const QString &caption)
{
    // The box spans the full 775 width; the caption is inset 4 units.
    return {box({0, y, width, 18}, Qt::black, shade), text({4, y, width - 4, 18}, caption, style(9, true, Qt::AlignLeft | Qt::AlignVCenter))};
}

// A column head of a list.
ReportItem columnHead(double x, double y, double w, const QString &caption)
{
    ReportItem item = text({x, y, w, 16}, caption, style(8, true, Qt::AlignHCenter | Qt::AlignVCenter));
    item.frame = light;
    return item;
}

// A cell of a list's row: grows with its text, as tall as the row's tallest cell.
ReportItem cell(double x, double w, const QString &expression, const TextStyle &look)
{
    // Starts at y = 0, the top of its band, 14 tall, and is framed in the light grey of the list's
    // grid.
    ReportItem item = growing({x, 0, w, 14}, expression, look, true);
    item.frame = light;
    return item;
}

// Page 2, or with `heentOthers` page 4 (which begins with the HEENT others line of page 1).
ReportPage continuedPage(bool heentOthers)
{
    ReportPage page;
    page.paperMm = legal13;
    // Five millimetre margins, half those of the drawn pages.
    page.marginsMm = {5, 5, 5, 5};
    // Page 4 is framed in black and page 2 in light grey.
    page.frame = heentOthers ? QColor(Qt::black) : light;
    QList<Band> &bands = page.bands;
    // On page 4, the HEENT others text from page 1 opens the page, before the examination title.
    if (heentOthers)
        bands << othersBand("HEENOTH");
    Band examination = titleBand(22, {text({4, 4, 771, 16}, QStringLiteral("5. Physical Examination continued (Pertinent Findings per System)"),
                                           style(9, true))});
    examination.keepWithNext = true;
    bands << examination;
    // Each system yields a check band of its boxes, followed by a band for its others text.
    for (const System &system : continuedSystems())
        bands << systemBand(QString::fromLatin1(system.caption), system.boxes) << othersBand(system.others);

    // The course in the ward: its heads again on every further sheet.
    Band orderHeads = titleBand(40, heading(6, QStringLiteral("IV. COURSE IN THE WARD (Attach photocopy of laboratory/imaging results)"))
                                        << columnHead(0, 24, 185, QStringLiteral("DATE"))
                                        << columnHead(185, 24, 590, QStringLiteral("DESCRIPTION")));
    // A Header band: the title at y = 6 and the 16-tall column heads at y = 24, so the band is 40
    // high.
    orderHeads.role = Band::Role::Header;
    // One 14-high row per record; its two cells, 185 and 590 wide, add up to the full 775.
    Band orders = titleBand(14, {cell(0, 185, field(QStringLiteral("db_DocOrderCont"), QStringLiteral("DATETIME")), style(9)),
                                 cell(185, 590, field(QStringLiteral("db_DocOrderCont"), QStringLiteral("DESCRIPTION")), style(9))});
    orders.role = Band::Role::Master;
    // Naming the dataset ties this Master band to db_DocOrderCont, one of make()'s datasets.
    orders.dataset = QStringLiteral("db_DocOrderCont");
    bands << orderHeads << orders;

    // A fixed band holding the surgical procedure title and an empty 22-high box to write in.
    bands << titleBand(52, {text({0, 10, width, 16}, QStringLiteral("SURGICAL PROCECURE/RVS CODE (Attach photocopy of OR Technique)"),
                                 style(8, true, Qt::AlignLeft | Qt::AlignVCenter)),
                            box({0, 26, width, 22}, light)});
    // The heads sit at y = 20 and the notice line at y = 38, so the band is 56 high; the notice
    // reads NOTICE from frxDBDataset1.
    Band drugHeads = titleBand(56, heading(0, QStringLiteral("V. DRUGS/MEDICINES"))
                                       << columnHead(0, 20, 185, QStringLiteral("GENERIC NAME"))
                                       << columnHead(185, 20, 480, QStringLiteral("QUANTITY/DOSAGE/ROUTE"))
                                       << columnHead(665, 20, 110, QStringLiteral("TOTAL COST"))
                                       << text({0, 38, width, 16}, field(QStringLiteral("frxDBDataset1"), QStringLiteral("NOTICE")),
                                               style(8, true, Qt::AlignHCenter | Qt::AlignVCenter)));
    drugHeads.role = Band::Role::Header;
    const QString drugs = QStringLiteral("db_Drugs");
    // Three cells, 185, 480 and 110 wide, again 775 together; the total cost is right-aligned.
    Band drugLines = titleBand(14, {cell(0, 185, field(drugs, QStringLiteral("GENERIC")), style(8)),
                                    cell(185, 480, field(drugs, QStringLiteral("MEDICINE")), style(8)),
                                    cell(665, 110, field(drugs, QStringLiteral("TOTALCOST")), style(8, false, Qt::AlignRight | Qt::AlignTop))});
    drugLines.role = Band::Role::Master;
    drugLines.dataset = drugs;
    bands << drugHeads << drugLines;

    QList<ReportItem> outcome = heading(10, QStringLiteral("VI. OUTCOME OF PATIENTS"));
    const std::pair<double, const char *> outcomes[] = {
        {20, "IMPROVED"}, {160, "HAMA"}, {280, "EXPIRED"}, {410, "ABSCONDED"}, {560, "TRANSFERRED"}};
    // Each outcome's label is its own column name.
    for (const auto &[x, column] : outcomes)
        labelledCheck(outcome, x, 34, field(patient, QLatin1StringView(column)), QString::fromLatin1(column));
    // A zero-height box draws the line for the reason.
    outcome << text({20, 56, 100, 15}, QStringLiteral("Specify Reason :")) << box({120, 70, 655, 0}, Qt::black);
    bands << titleBand(76, outcome);

    QList<ReportItem> certification = heading(4, QStringLiteral("VII. CERTIFICATION OF HEALTH CARE PROFESSIONAL"));
    certification << QList<ReportItem>{
        text({4, 26, 500, 15}, QStringLiteral("Certification of Attending Health Care Professional:"), style(8, true)),
        text({4, 42, 771, 15}, QStringLiteral("I certify that the above information given in this form, including all attachments, are true and correct.")),
        text({40, 76, 380, 18}, field(ipd, QStringLiteral("ATNDGPHYSNAME")), style(9, true, Qt::AlignHCenter | Qt::AlignBottom)),
        box({40, 95, 380, 0}, Qt::black),
        text({40, 97, 380, 14}, QStringLiteral("Signature over Printed Name of Attending Health Care Professional"),
             style(7, false, Qt::AlignHCenter | Qt::AlignTop)),
    };
    // The x and column of each black-framed digit box of the discharge date (month, day, year), on
    // the same row as the physician's name.
    const std::pair<double, const char *> signedDate[] = {{480, "DISM1"}, {495, "DISM2"}, {520, "DISD1"}, {535, "DISD2"},
                                                          {560, "DISY1"}, {575, "DISY2"}, {590, "DISY3"}, {605, "DISY4"}};
    for (const auto &[x, column] : signedDate) {
        ReportItem digit = text({x, 78, 15, 15}, field(patient, QLatin1StringView(column)), centred);
        digit.frame = Qt::black;
        certification << digit;
    }
    const TextStyle caption = style(7, false, Qt::AlignHCenter | Qt::AlignTop);
    // Captions under the boxes: month at 480, day at 520, and year at 560 spanning its four boxes.
    certification << text({480, 95, 30, 12}, QStringLiteral("month"), caption) << text({520, 95, 30, 12}, QStringLiteral("day"), caption)
                  << text({560, 95, 60, 12}, QStringLiteral("year"), caption)
                  << text({480, 108, 140, 14}, QStringLiteral("Date Signed"), style(8, true, Qt::AlignHCenter | Qt::AlignTop));
    // 126 high, just past the Date Signed caption ending at 122.
    bands << titleBand(126, certification);
    return page;
}

} // namespace

// An empty square with the mark of `expression` in it, and its label beside.
void labelledCheck(QList<ReportItem> &items, double x, double y, const QString &expression, const QString &label)
{
    // Draws an 11-unit square inset 2 from (x, y), puts the mark at (x, y) itself, and places the
    // label 18 to the right.
    items << box({x + 2, y + 2, 11, 11}, Qt::black) << check(x, y, expression)
          << text({x + 18, y, 230, 15}, label, style(8, false, Qt::AlignLeft | Qt::AlignVCenter));
}

Band systemBand(const QString &caption, const QList<Box> &boxes, double columnStep, const Relabel &relabel)
{
    // The caption row is 18 high; the boxes start below it.
    QList<ReportItem> items = {text({4, 2, 300, 15}, caption, style(8, true))};
    // Three boxes per row: box i sits in column i % 3 at x = 24 + column × columnStep, and in row
    // i / 3, 17 apart from y = 18. A relabel function, when given, supplies the label instead of
    // the box's own text.
    for (int i = 0; i < boxes.size(); ++i)
        labelledCheck(items, 24 + (i % 3) * columnStep, 18 + (i / 3) * 17, field(marks, QLatin1StringView(boxes[i].first)),
                      relabel ? relabel(boxes[i]) : QString::fromLatin1(boxes[i].second));
    // The height is the caption row plus the rows rounded up plus 2: seven boxes give (7 + 2) / 3
    // = 3 rows, so 18 + 51 + 2 = 71.
    return titleBand(18 + (boxes.size() + 2) / 3 * 17 + 2, items);
}

Band othersBand(const char *column, double width)
{
    // "Others:" followed by a growing field from x = 76 to width, which reads the column from
    // db_RFA.
    return titleBand(17, {text({24, 1, 50, 15}, QStringLiteral("Others:")),
                          growing({76, 1, width - 76, 15}, field(marks, QLatin1StringView(column)))});
}

const QList<System> &continuedSystems()
{
    // Built once, on the first call, and returned by reference, so pages 2 and 4 read the same
    // list. Each entry is a caption, its others column, and its boxes as column-and-label pairs.
    static const QList<System> systems = {
        {"CHEST/LUNGS:", "CHESOTHERS",
         {{"CHESTEN", "Essentially normal"},
          {"CHESTLUMPS", "Lump/s over breast(s)"},
          {"CHESTASYM", "Assymetrical chest expansion"},
          {"CHESTRALES", "Rales/crackles/rhonchi"},
          {"CHESTDECREASEDBS", "Decreased breath sounds"},
          {"CHESTINTER", "Intercostal rib/clavicular retraction"},
          {"CHESTWHEEZING", "Wheezes"}}},
        {"CVS:", "CVSOTHERS",
         {{"CVSEN", "Essentially normal"},
          {"CVSIRREG", "Irregular rhythm"},
          {"CVSDISPLACED", "Displaced apex beat"},
          {"CVSMUFFLED", "Muffled heart sounds"},
          {"CVSHEAVES", "Heaves and/or chills"},
          {"CVSMURMUR", "Murmur"},
          {"CVSPERI", "Pericardial bulge"}}},
        {"ABDOMEN:", "ABDOTHERS",
         {{"ABDEN", "Essentially normal"},
          {"ABDMASS", "Palpable mass(es)"},
          {"ABDRIGIDITY", "Abdominal rigidity"},
          {"ABDLYMPANITIC", "Tympanitic/dull abdomen"},
          {"ABDTENDER", "Abdomen tenderness"},
          {"ABDUTERINE", "Uterine contraction"},
          {"ABDHYPERACTIVE", "Hyperactive bowel sounds"}}},
        {"GU (IE)", "GUOTHERS",
         {{"GUEN", "Essentially normal"},
          {"GUBLOOD", "Blood stained in exam finger"},
          {"GUCERVICAL", "Cervical dilatation"},
          {"GUDISCHARGE", "Presence of abdominal discharge"}}},
        {"SKIN/EXTREMITIES:", "SKINOTHERS",
         {{"SKINEN", "Essentially normal"},
          {"SKINEDEMA", "Edema/swelling"},
          {"SKINPETECHIAE", "Rashes/petechiae"},
          {"SKINCLUBBING", "Clubbing"},
          {"SKINMUSCLES", "Decreased mobility"},
          {"SKINWEAK", "Weak pulses"},
          {"SKINCOLD", "Cold clammy skin"},
          {"SKINPALE", "Pail nailbeds"},
          {"SKINCYANOSIS", "Cyanosis/mottled skin"},
          {"SKINPOOR", "Poor skin turgor"}}},
        {"NEURO-EXAM", "NEUROOTHERS",
         {{"NEUROEN", "Essentially normal"},
          {"NEUROREFLEXES", "Abnormal reflex(es)"},
          {"NEUROGAIT", "Abnormal gait"},
          {"NEUROPOORMEMORY", "Poor/altered memory"},
          {"NEUROPOSITION", "Abnormal position sense"},
          {"NEUROPOORMUSCLE", "Poor muscle tone/strength"},
          {"NEUROSENSATION", "Abnormal/decreased sensation"},
          {"NEUROPOORCOORDINATION", "Poor coordination"}}},
    };
    return systems;
}


ReportTemplate make()
{
    // Registering first makes both names available before the pages refer to them; later calls do
    // nothing further.
    Cf4Picture::registerPictures(picture, longPicture);
    ReportTemplate report;
    report.name = QStringLiteral("frp_CF4");
    report.datasets = {"db_DocOrder", "db_DocOrderCont", "db_Drugs", "db_DrugsCont", "db_HCI",
                       "db_IPD",      "db_Patient",      "db_RFA",   "db_RFA1",      "frxDBDataset1"};
    // This order is what the indices Normal, NormalContinued, LongDiagnosis and
    // LongDiagnosisContinued select in Cf4Print::chooseLayout.
    report.pages = {firstPage(false), continuedPage(false), firstPage(true), continuedPage(true)};
    // Uses the same 740-wide sheet header as the CF3 printout.
    report.sheetHeader = FormPages::sheetHeader(740);
    return report;
}

} // namespace Cf4Template
