/*
 * Builds the two-page clinical record report. On the first page items are placed freely: they are
 * laid out from the origin in a 740-wide frame, and the whole list is shifted by 38, 38 at the
 * end. The second page stacks bands. It reuses Cf4Template's system boxes and check helpers but
 * relabels the boxes through pcrLabel, then adds the assessments, the admitting diagnosis, the
 * physicians and a footer with the form code. The dataset names and heading style at namespace
 * scope are shared by both pages.
 */
#include "PcrTemplate.h"

#include "Cf4Template.h"
#include "FormPages.h"
#include "Letterhead.h"
#include "TemplateItems.h"

#include <QHash>

using namespace TemplateItems;

namespace PcrTemplate {
namespace {

// marks (db_RFA) supplies every check mark and the vital signs on page two; pcr supplies the
// histories and the vital signs on page one.
const QString pcr = QStringLiteral("db_PCR"), marks = QStringLiteral("db_RFA"), ipd = QStringLiteral("db_IPD");
const TextStyle heading = style(9, true);

// A caption over a framed box holding `expression` (the caption heads its continuation too).
QList<ReportItem> framed(double x, double y, double width, double height, const QString &caption, const QString &expression)
{
    // The value starts 18 below the caption, 2 inside the frame that begins at y + 16, and is
    // inset 3 at each side.
    ReportItem value = text({x + 3, y + 18, width - 6, height - 4}, expression, style(8));
    value.caption = caption;
    // The value's caption is the heading without colons, e.g. PAST MEDICAL HISTORY: becomes PAST
    // MEDICAL HISTORY.
    value.caption.remove(u':');
    // The block runs from y to y + 16 + height: past medical history at 180 with height 58 ends at
    // 254, and family history starts at 258.
    return {text({x, y, width, 15}, caption, heading), box({x, y + 16, width, height}, Qt::black), value};
}

ReportPage firstPage()
{
    const QString patient = QStringLiteral("db_Patient");
    ReportPage page;
    page.paperMm = FormPages::letter;
    QList<ReportItem> items = Letterhead::items(740);
    // Like every item on this page, it is placed from x 0 and moved by the shift at the end.
    items << text({0, 96, 740, 24}, QStringLiteral("PATIENT'S CLINICAL RECORD"), style(14, true, Qt::AlignHCenter | Qt::AlignTop));
    items << FormPages::underlined(0, 128, 250, QStringLiteral("SURNAME"), field(patient, QStringLiteral("LASTNAME")))
          << FormPages::underlined(262, 128, 250, QStringLiteral("FIRST NAME"), field(patient, QStringLiteral("FIRSTNAME")))
          << FormPages::underlined(524, 128, 90, QStringLiteral("AGE"), field(patient, QStringLiteral("AGEYY")))
          << FormPages::underlined(626, 128, 114, QStringLiteral("SEX"), field(QStringLiteral("db_HospRec"), QStringLiteral("GENDER")))
          << FormPages::underlined(0, 152, 300, QStringLiteral("RM.#"), field(QStringLiteral("ds_Room"), QStringLiteral("ROOM")))
          << FormPages::underlined(312, 152, 428, QStringLiteral("DATE ADMITTED"), field(ipd, QStringLiteral("ADMITTED")));
    items << framed(0, 180, 740, 58, QStringLiteral("PAST MEDICAL HISTORY:"), field(pcr, QStringLiteral("PASTMEDHISTORY")))
          << framed(0, 258, 740, 40, QStringLiteral("FAMILY HISTORY (INDICATE RELATIONSHIP)"), field(pcr, QStringLiteral("FAMHISTORY")))
          << framed(0, 318, 740, 40, QStringLiteral("OB-GYNE/PEDIATRIC/SURGICAL HISTORY"), field(pcr, QStringLiteral("OBSHISTORY")))
          << framed(0, 378, 365, 32, QStringLiteral("NUTRITIONAL STATUS"), field(pcr, QStringLiteral("NUTSTATUS")))
          << framed(375, 378, 365, 32, QStringLiteral("IMMUNIZATIONS"), field(pcr, QStringLiteral("IMMUNIZATIONS")));

    // The review of systems: four columns of nine marks.
    items << text({0, 430, 300, 15}, QStringLiteral("REVIEW OF SYSTEMS:"), heading);
    static const std::pair<const char *, const char *> signs[36] = {
        {"ALTEREDMENTALSENSORIUM", "Altered mental sensorium"}, {"ABDOMINALCRAMP", "Abdominal cramp/pain"},
        {"ANOREXIA", "Ancrexia"},                                {"BLEEDINGGUMS", "Bleeding gums"},
        {"BODYWEAKNESS", "Body weakness"},                       {"BLURREDVISION", "Blurring of vision"},
        {"CHESTPAIN", "Chest pain/discomfort"},                  {"CONSTIPATION", "Constipation"},
        {"COUGH", "Cough"},                                      {"DIARRHEA", "Diarrhea"},
        {"DIZZINESS", "Dizziness"},                              {"DYSPHAGIA", "Dysphagia"},
        {"DYSPNEA", "Dyspnea"},                                  {"DYSURIA", "Dysuria"},
        {"EPISTAXIS", "Epistaxis"},                              {"FEVER", "Fever"},
        {"FREQOFURINATION", "Frequency of urination"},           {"HEADACHE", "Headache"},
        {"HEMATEMESIS", "Hemabemasis"},                          {"HEMATURIA", "Hemaburia"},
        {"HEMOPTYSIS", "Hemoptysis"},                            {"IRRITABILITY", "Irritability"},
        {"JAUNDICE", "Jaudince"},                                {"LOWEREXTREMITYEDEMA", "Lower exremity edema"},
        {"MYALGIA", "Myalgia"},                                  {"ORTHOPNEA", "Orthopness"},
        {"PAIN", "Pain, _____________site"},                     {"PALPITATIONS", "Palpitations"},
        {"SEIZURES", "Setzures"},                                {"SKINRASHES", "Skin rashes"},
        {"STOOLBLOODY", "Stool, bloody/black tarry/mucold"},     {"SWEATS", "Sweating"},
        {"URGENCYOFURINATION", "Urgency"},                       {"VOMITING", "Vomiting"},
        {"WEIGHTLOSS", "Weight loss"},                           {"PERTINENT_OTHERS", "Other_____________________"},
    };
    // i / 9 picks the column, 185 apart, and i % 9 picks the row, 17 apart: PAIN (i = 26) lands in
    // column 2, row 8, at 376, 584.
    for (int i = 0; i < 36; ++i)
        Cf4Template::labelledCheck(items, 6 + (i / 9) * 185, 448 + (i % 9) * 17, field(marks, QLatin1StringView(signs[i].first)),
                                   QString::fromLatin1(signs[i].second));
    // These fill the blanks in the last row's labels. PAIN_SITE sits 44 right of the PAIN mark (x
    // 420), and PERTINENT_OTHERS_STATE sits 48 right of the Other mark (x 609), both at y 584.
    items << text({6 + 2 * 185 + 44, 448 + 8 * 17, 78, 15}, field(marks, QStringLiteral("PAIN_SITE")), style(7, false, Qt::AlignLeft | Qt::AlignVCenter))
          << text({6 + 3 * 185 + 48, 448 + 8 * 17, 130, 15}, field(marks, QStringLiteral("PERTINENT_OTHERS_STATE")),
                  style(7, false, Qt::AlignLeft | Qt::AlignVCenter));

    // The last row of marks ends at 448 + 9 * 17 = 601, so the chief complaint starts below it at
    // 612.
    items << framed(0, 612, 740, 40, QStringLiteral("CHIEF COMPLAINT(S)"), field(pcr, QStringLiteral("CHIEFCOMP")))
          << framed(0, 672, 740, 150, QStringLiteral("BREIF HISTORY OF PRESENT ILLNESS/MEDICO LEGAL CASE:"), field(pcr, QStringLiteral("NOI")));
    items << text({0, 844, 120, 16}, QStringLiteral("VITAL SIGNS:"), heading)
          << FormPages::underlined(110, 844, 150, QStringLiteral("BP"), field(pcr, QStringLiteral("BP")))
          << FormPages::underlined(280, 844, 130, QStringLiteral("HR"), field(pcr, QStringLiteral("HR")))
          << FormPages::underlined(430, 844, 130, QStringLiteral("RR"), field(pcr, QStringLiteral("RR")))
          << FormPages::underlined(580, 844, 160, QStringLiteral("TEMP"), field(pcr, QStringLiteral("TEMP")))
          << FormPages::underlined(110, 870, 150, QStringLiteral("WT"), field(pcr, QStringLiteral("WT")))
          << FormPages::underlined(280, 870, 130, QStringLiteral("HT"), field(pcr, QStringLiteral("HT")))
          << FormPages::underlined(430, 870, 180, QStringLiteral("O2 Saturation"), field(pcr, QStringLiteral("AUTOSATURATION")));
    // Runs after every item has been appended, so the letterhead, particulars, marks and vitals
    // all move together.
    for (ReportItem &item : items)
        item.rect.translate(38, 38);
    page.items = items;
    return page;
}

// A label as the clinical record prints it where it differs from the CF4's continuation page.
QString pcrLabel(const Cf4Template::Box &box)
{
    const auto &[column, label] = box;
    static const QHash<QString, QString> own = {
        {"CHESTASYM", "Asymmetrical chest expansion"}, {"CVSHEAVES", "Heaves and/or thrills"},
        {"GUDISCHARGE", "Presence of abnormal discharge"}, {"SKINPALE", "Pale nailbeds"}};
    const QString name = QString::fromLatin1(column);
    // Any column ending in EN whose CF4 label is Essentially normal takes the clinical record's
    // wording, e.g. HEENTEN. Other columns use own's label if listed there, otherwise the CF4
    // label.
    if (name.endsWith(u"EN") && QLatin1StringView(label) == u"Essentially normal")
        return QStringLiteral("Essentialy Normal");
    return own.value(name, QString::fromLatin1(label));
}

ReportPage secondPage()
{
    const double width = FormPages::letterWidth();
    ReportPage page;
    page.paperMm = FormPages::letter;
    page.marginsMm = {10, 10, 10, 10};
    // The survey band places its title at y 0, the general survey marks at 22 and the vital signs
    // at 42, all within its height of 66.
    QList<ReportItem> survey = {text({0, 0, 300, 16}, QStringLiteral("PHYSICAL EXAMINATION:"), style(10, true)),
                                text({4, 22, 120, 15}, QStringLiteral("GENERAL SURVEY:"), style(8, true))};
    Cf4Template::labelledCheck(survey, 130, 22, field(marks, QStringLiteral("GENAWAKE")), QStringLiteral("Awake and alert"));
    Cf4Template::labelledCheck(survey, 300, 22, field(marks, QStringLiteral("GENALTEREDSENSORIUM")), QStringLiteral("Altered sensorium:"));
    survey << text({420, 22, width - 420, 15}, field(marks, QStringLiteral("GENALTEREDSENSORIUMTXT")))
           << text({4, 42, 90, 15}, QStringLiteral("VITAL SIGNS:"), style(8, true));
    const std::tuple<double, const char *, const char *> vitals[] = {
        {100, "BP:", "VITALBP"}, {250, "HR:", "VITALHR"}, {380, "RR:", "VITALRR"}, {510, "Temp:", "VITALTEMP"}};
    // Each sign prints as a 120-wide underlined field from the marks dataset at its own x.
    for (const auto &[x, caption, column] : vitals)
        survey << FormPages::underlined(x, 42, 120, QString::fromLatin1(caption), field(marks, QLatin1StringView(column)));
    page.bands << FormPages::band(66, survey);

    // HEENT is built here with its own boxes and placed first; continuedSystems() supplies the
    // rest, whose order must follow captions.
    QList<Cf4Template::System> systems = {{"HEENT:", "HEENOTH",
                                           {{"HEENTEN", "Essentially normal"},
                                            {"HEENTICTERIC", "Icteric sclerae"},
                                            {"HEENABNORMALPR", "Abnormal pupillary reaction"},
                                            {"HEENTPALE", "Pale conjuctivae"},
                                            {"HEENCERVICALLYMP", "Cervical lymphadenopathy"},
                                            {"HEENTSUNKENEB", "Sunken eyeballs"},
                                            {"HEENDRYMUCUS", "Dry mucous membrane"},
                                            {"HEENSUNKENFON", "Sunken fontanelle"}}}};
    systems << Cf4Template::continuedSystems();
    const char *const captions[] = {"HEENT:", "CHEST/LUNGS:", "CVS:", "ABDOMEN:", "GU (IE):", "SKIN/EXTREMITIES:", "NEURO-EXAM:"};
    // captions has seven entries and is indexed by i, so systems may hold at most seven. Each
    // system yields a band of labelled boxes followed by a band for its others column.
    for (int i = 0; i < systems.size(); ++i)
        page.bands << Cf4Template::systemBand(QString::fromLatin1(captions[i]), systems[i].boxes, 240, pcrLabel)
                   << Cf4Template::othersBand(systems[i].others, width);

    // A 40-high band: the caption at y 8, then a growing field indented 24 at y 24.
    const auto assessed = [width](const QString &caption, const QString &expression) {
        return FormPages::band(40, {text({4, 8, width, 15}, caption, style(8, true)), growing({24, 24, width - 24, 15}, expression)});
    };
    page.bands << assessed(QStringLiteral("PAIN ASSESSMENT (IF APPLICABLE)"), field(pcr, QStringLiteral("PAINASSESS")))
               << assessed(QStringLiteral("NUEROLOGIC EXAM (IF APPLICABLE)"), field(pcr, QStringLiteral("NEUROEXAM")))
               << assessed(QStringLiteral("ADMITTING DIAGNOSIS:"), field(QStringLiteral("db_MedAbs1"), QStringLiteral("IMPRESSION")));
    // Three signature rows 28 apart, at y 12, 40 and 68, fit the 92-high band.
    QList<ReportItem> signatures =
        FormPages::underlined(4, 12, width - 4, QStringLiteral("ADMITTING PHYSICIAN:"), field(QStringLiteral("db_RFA1"), QStringLiteral("ZUDNAME")), 300);
    signatures << FormPages::underlined(4, 40, width - 4, QStringLiteral("ATTENDING PHYSICIAN'S NAME & SIGNATURE:"),
                                        field(ipd, QStringLiteral("ATNDGPHYSNAME")), 300)
               << FormPages::underlined(4, 68, width - 4, QStringLiteral("DATE DISCHARGED:"), field(ipd, QStringLiteral("DATE")), 300);
    page.bands << FormPages::band(92, signatures);
    // A page footer band carrying only the form code.
    page.bands << FormPages::band(20, {text({0, 4, 200, 14}, QStringLiteral("F-ER-16.00"), style(7))}, Band::Role::PageFooter);
    return page;
}

} // namespace

ReportTemplate make()
{
    ReportTemplate report;
    report.name = QStringLiteral("frp_PCR");
    report.datasets = {"db_HospRec", "db_IPD", "db_MedAbs1", "db_Patient", "db_PCR", "db_RFA", "db_RFA1", "db_User", "ds_Room", "db_HCI"};
    report.sheetHeader = FormPages::sheetHeader(FormPages::letterWidth());
    // Page one is built before page two, and they print in that order.
    report.pages = {firstPage(), secondPage()};
    return report;
}

} // namespace PcrTemplate
