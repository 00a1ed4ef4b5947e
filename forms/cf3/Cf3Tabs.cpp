/*
 * Builds the two CF3 form tabs from widgets bound to columns of the data module's qry_CF3 record.
 * PrenatalTab's constructor stacks the results of three builders: history beside risks, with the
 * visit grid below. Each builder creates its widgets through the bound-widget helpers, passing a
 * column name and a caption. DeliveryTab lays out the delivery outcome and the postpartum
 * checklist in its constructor alone. Each tab also keeps one widget as a public member, the
 * orientation button group or the delivery time editor, and binds it here like the rest.
 */
#include "Cf3Tabs.h"

#include "Bindings.h"
#include "Tdm_1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include "DateBox.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Wraps group box creation so every section is parented at once; Qt's parent then owns the box and
// deletes it with the tab.
QGroupBox *group(const QString &title, QWidget *parent)
{
    return new QGroupBox(title, parent);
}

} // namespace

PrenatalTab::PrenatalTab(Tdm_1 &dm, Session &session, QWidget *parent) : FormTab(dm, session, parent)
{
    setObjectName(QStringLiteral("PrenatalTab"));
    // History gets stretch 3 and risks 2, so history takes three fifths of any spare width.
    auto *top = new QHBoxLayout;
    top->addWidget(buildHistory(), 3);
    top->addWidget(buildRisks(), 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildVisits());
    // The trailing stretch takes any extra height, which keeps the sections packed at the top
    // instead of spread apart.
    layout->addStretch(1);
}

QWidget *PrenatalTab::buildHistory()
{
    // Every widget in this panel reads and writes the same qry_CF3 record.
    Dataset &record = m_dm.qry_CF3;
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    // Zero margins, so the panel does not add a second indent inside the tab's own layout.
    column->setContentsMargins(0, 0, 0, 0);
    auto *first = new QHBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("1. Initial Prenatal Consultation")));
    first->addWidget(dateBox(record, "IPC", QStringLiteral("1. Initial Prenatal Consultation")));
    first->addStretch(1);
    column->addLayout(first);

    QGroupBox *clinical = group(QStringLiteral("2. Clinical History and Physical Examination"), panel);
    auto *grid = new QGridLayout(clinical);
    // Each of the first two checks spans all four grid columns (row span 1, column span 4), as do
    // the sub-headings below.
    grid->addWidget(checkBox(record, "CLIN_A", QStringLiteral("a. Vital signs are normal")), 0, 0, 1, 4);
    grid->addWidget(checkBox(record, "CLIN_B", QStringLiteral("b. Ascertain the present Pregnancy is low-Risk")), 1, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("c. Menstrual History")), 2, 0, 1, 4);
    // Row 3 puts two label-and-field pairs side by side across the four columns.
    grid->addWidget(new QLabel(QStringLiteral("LMP")), 3, 0);
    grid->addWidget(dateBox(record, "CLIN_C_LMP", QStringLiteral("LMP")), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Age of Menarche")), 3, 2);
    grid->addWidget(textBox(record, "CLIN_C_AOM", QStringLiteral("Age of Menarche")), 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("d. Obstetric History")), 4, 0, 1, 4);
    // Pairs of column name and caption for the obstetric score; the caption serves both as the
    // label text and as the bound widget's caption.
    const std::pair<const char *, const char *> history[] = {
        {"CLIN_GRAVIDA", "Gravidity"},     {"CLIN_PARITY", "Parity"},     {"CLIN_FULLTERM", "Full Term"},
        {"CLIN_PREMATURE", "Premature"}, {"CLIN_ABORTION", "Abortion"}, {"CLIN_LIVING", "Living"}};
    for (int i = 0; i < 6; ++i) {
        // The six pairs fill three rows of two, in row 5 + i/2 with the label in column (i%2)*2
        // and the box in the next column; e.g. i = 3, Premature, lands in row 6 with its label in
        // column 2 and its box in column 3.
        grid->addWidget(new QLabel(QString::fromLatin1(history[i].second)), 5 + i / 2, (i % 2) * 2);
        grid->addWidget(textBox(record, history[i].first, QString::fromLatin1(history[i].second)), 5 + i / 2, (i % 2) * 2 + 1);
    }
    column->addWidget(clinical);

    QGroupBox *plan = group(QStringLiteral("6. Delivery Plan"), panel);
    auto *planGrid = new QGridLayout(plan);
    planGrid->addWidget(new QLabel(QStringLiteral("a. Orientation to MCP/Availment of Benefits")), 0, 0);
    // The group is stored in the public member, so that member is set only after this builder has
    // run from the constructor.
    orientation = new QButtonGroup(plan);
    orientation->setObjectName(QStringLiteral("DEVORIENTATION"));
    auto *answers = new QHBoxLayout;
    // Button ids 0 and 1 follow the order of the two values passed to bind below, giving the
    // header's YES to "Y" and NO to "N".
    for (const auto &[id, caption] : {std::pair{0, "YES"}, std::pair{1, "NO"}}) {
        auto *button = new QRadioButton(QString::fromLatin1(caption), plan);
        // The object names come out as DEVORIENTATION_YES and DEVORIENTATION_NO.
        button->setObjectName(QStringLiteral("DEVORIENTATION_") + QLatin1StringView(caption));
        orientation->addButton(button, id);
        answers->addWidget(button);
    }
    bind(orientation, {QStringLiteral("Y"), QStringLiteral("N")}, record, QStringLiteral("DEVORIENTATION"));
    planGrid->addLayout(answers, 0, 1);
    planGrid->addWidget(new QLabel(QStringLiteral("b. Expected date of delivery")), 1, 0);
    planGrid->addWidget(dateBox(record, "EXPDATEOFDEL", QStringLiteral("b. Expected date of delivery")), 1, 1);
    column->addWidget(plan);
    // The stretch at the column's foot keeps the groups at the top when the risks column beside it
    // is taller.
    column->addStretch(1);
    return panel;
}

QWidget *PrenatalTab::buildRisks()
{
    Dataset &record = m_dm.qry_CF3;
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    // Nine captions in letter order; the column names are built from the index, so caption i pairs
    // with letter 'A' + i.
    const char *const obstetric[] = {"a. Multiple pregnancy",         "b. Ovarian cyst",           "c. Myoma uteri",
                                     "d. Placenta previa",            "e. History of 3 miscarriages", "f. History of stillbirth",
                                     "g. History of pre-eclampsia",   "h. History of eclampsia",   "i. Premature contraction"};
    QGroupBox *risks = group(QStringLiteral("3. Obstetric risk factors"), panel);
    auto *grid = new QGridLayout(risks);
    for (int i = 0; i < 9; ++i) {
        // The column name is the prefix plus one letter, from OB_A for i = 0 through OB_I for i =
        // 8.
        const QByteArray name = "OB_" + QByteArray(1, char('A' + i));
        // Row i % 5 and column i / 5 fill two columns top to bottom: a to e in column 0, then f to
        // i in rows 0 to 3 of column 1; e.g. i = 6, g, sits in row 1, column 1.
        grid->addWidget(checkBox(record, name.constData(), QString::fromLatin1(obstetric[i])), i % 5, i / 5);
    }
    column->addWidget(risks);
    const char *const medical[] = {"a. Hypertension",      "b. Heart Disease",          "c. Diabetes",        "d. Thyroid Disorder",
                                   "e. Obesity",           "f. Moderate to server asthma", "g. Epilepsy",     "h. Renal disease",
                                   "i. Bleeding disorders", "j. History of previous cesarian section",
                                   "k. History of uterine myomectomy"};
    QGroupBox *medicalRisks = group(QStringLiteral("4. Medical/Surgical risk factors"), panel);
    auto *medicalGrid = new QGridLayout(medicalRisks);
    // Eleven checks, MEDRISK_A to MEDRISK_K, fill six rows: a to f in column 0, then g to k in
    // rows 0 to 4 of column 1.
    for (int i = 0; i < 11; ++i) {
        const QByteArray name = "MEDRISK_" + QByteArray(1, char('A' + i));
        medicalGrid->addWidget(checkBox(record, name.constData(), QString::fromLatin1(medical[i])), i % 6, i / 6);
    }
    column->addWidget(medicalRisks);
    column->addStretch(1);
    return panel;
}

QWidget *PrenatalTab::buildVisits()
{
    Dataset &record = m_dm.qry_CF3;
    // A single group box holds a grid with a column for each visit from 2 to 12 and a row for each
    // measurement.
    QGroupBox *visits = group(QStringLiteral("7. Follow-up Prenatal Consultation"), this);
    auto *grid = new QGridLayout(visits);
    grid->addWidget(new QLabel(QStringLiteral("a. Prenatal Consultation No.")), 0, 0);
    const char *const rows[] = {"b. Date of visits (mm/dd/yyyy)", "c. AOG in weeks", "d. Weight & Vital Signs:",
                                "d.1. Weight", "d.2 Cardiac Rate", "d.3 Respiratory Rate", "d.4. Blood Pressure", "d.5. Temperature"};
    // Row labels go in rows 1 to 8 of column 0, so grid row r carries rows[r - 1]; row 0 is the
    // header row of visit ordinals.
    for (int row = 0; row < 8; ++row)
        grid->addWidget(new QLabel(QString::fromLatin1(rows[row])), row + 1, 0);
    const char *const columns[] = {"AOG_", "WEIGHT_", "CARDIAC_", "RESPRATE_", "BP_", "TEMP_"};
    // The grid row of each column prefix: AOG in row 2 and the five vital signs in rows 4 to 8.
    // Row 3, the "d. Weight & Vital Signs:" heading, gets no boxes.
    const int columnRows[] = {2, 4, 5, 6, 7, 8};
    for (int visit = 2; visit <= 12; ++visit) {
        // Visit v takes grid column v - 1, so visits 2 to 12 fill columns 1 to 11.
        const int x = visit - 1;
        // Only 2 and 3 are special-cased; 4 to 12 all take "th", giving 4th through 12th.
        const QString ordinal = visit == 2 ? QStringLiteral("2nd") : visit == 3 ? QStringLiteral("3rd") : QStringLiteral("%1th").arg(visit);
        auto *head = new QLabel(ordinal);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, x);
        // Dates are bound to DOV_ plus the visit number, e.g. DOV_5.
        const QByteArray date = "DOV_" + QByteArray::number(visit);
        DateBox *day = dateBox(record, date.constData(), ordinal + QStringLiteral(" visit"));
        // The width caps keep eleven visit columns narrow enough to sit side by side.
        day->setMinimumWidth(0);
        day->setMaximumWidth(104);
        grid->addWidget(day, 1, x);
        for (int i = 0; i < 6; ++i) {
            const QByteArray name = QByteArray(columns[i]) + QByteArray::number(visit);
            // The caption joins the ordinal and the row label: for i = 0 and visit 4, column AOG_4
            // is captioned "4th c. AOG in weeks".
            QLineEdit *box = textBox(record, name.constData(), QStringLiteral("%1 %2").arg(ordinal, QString::fromLatin1(rows[columnRows[i] - 1])));
            box->setMinimumWidth(40);
            box->setMaximumWidth(104);
            grid->addWidget(box, columnRows[i], x);
        }
    }
    return visits;
}

DeliveryTab::DeliveryTab(Tdm_1 &dm, Session &session, QWidget *parent) : FormTab(dm, session, parent)
{
    setObjectName(QStringLiteral("DeliveryTab"));
    // As on the prenatal tab, every field here is bound to the qry_CF3 record.
    Dataset &record = dm.qry_CF3;
    auto *layout = new QHBoxLayout(this);

    QGroupBox *outcome = group(QStringLiteral("A. DELIVERY OUTCOME"), this);
    auto *grid = new QGridLayout(outcome);
    grid->addWidget(new QLabel(QStringLiteral("8. Date and Time of Delivery")), 0, 0);
    auto *when = new QHBoxLayout;
    when->addWidget(dateBox(record, "DELIVERYDATE", QStringLiteral("8. Date of Delivery")));
    deliveryTime = new QTimeEdit(outcome);
    deliveryTime->setObjectName(QStringLiteral("DELIVERYTIME"));
    // Shows twelve-hour time with an AM/PM marker.
    deliveryTime->setDisplayFormat(QStringLiteral("hh:mm AP"));
    bind(deliveryTime, record, QStringLiteral("DELIVERYTIME"));
    when->addWidget(deliveryTime);
    grid->addLayout(when, 0, 1);
    // Row 0 holds the date and time, so the sections start at row 1.
    int row = 1;
    // Captures row by reference, so each call continues below the last one: a title row spanning
    // both columns, then one label-and-box row per pair. Traced: section 9 uses rows 1 to 5,
    // section 10 uses rows 6 to 10, and row ends at 11.
    const auto section = [&](const QString &title, const QList<std::pair<const char *, const char *>> &boxes) {
        grid->addWidget(new QLabel(title), row++, 0, 1, 2);
        for (const auto &[column, caption] : boxes) {
            // Four leading spaces indent the field labels under their section title.
            grid->addWidget(new QLabel(QStringLiteral("    ") + QString::fromLatin1(caption)), row, 0);
            grid->addWidget(textBox(record, column, QString::fromLatin1(caption)), row++, 1);
        }
    };
    section(QStringLiteral("9. Maternal Outcome"), {{"OBINDEX", "Obstetric Index"}, {"AOGBYLMP", "AOG by LMP"},
                                                     {"MANNEROFDELIVERY", "Manner of Delivery"}, {"PRESENTATION", "Presentation"}});
    section(QStringLiteral("10. Birth Outcome"), {{"FETALOUTCOME", "Fetal Outcome"}, {"SEX", "Sex"},
                                                   {"BIRTHWEIGHT", "Birth Weight (grm)"}, {"APGARSCORE", "APGAR Score"}});
    // The empty row after the last field takes the spare height, which keeps the fields together
    // at the top.
    grid->setRowStretch(row, 1);
    // Outcome gets 2 parts of the spare width and postpartum care gets 3.
    layout->addWidget(outcome, 2);

    QGroupBox *care = group(QStringLiteral("B. POSTPARTUM CARE"), this);
    auto *careGrid = new QGridLayout(care);
    auto *followUp = new QLabel(QStringLiteral("11. Scheduled Postpartum follow-up consultation 1 week after delivery"));
    followUp->setWordWrap(true);
    careGrid->addWidget(followUp, 0, 0);
    // The follow-up date reuses the label's text as its caption and spans both the DONE and
    // REMARKS columns.
    careGrid->addWidget(dateBox(record, "FOLLOWUPCONS", followUp->text()), 0, 1, 1, 2);
    careGrid->addWidget(new QLabel(QStringLiteral("DONE")), 1, 1);
    careGrid->addWidget(new QLabel(QStringLiteral("REMARKS")), 1, 2);
    struct Item {
        const char *done, *remarks, *caption;
    };
    // The entry with null columns is a sub-heading row with no widgets; the captions with leading
    // spaces after it are its sub-items.
    const Item items[] = {
        {"PERINEALWOUNDCARE_DONE", "PERINEALWOUNDCARE_REMARKS", "13. Perineal wound care"},
        {"SIGNSOFPOSTPARTUM_DONE", "SIGNSOFPOSTPARTUM_REMARKS", "14. Signs of Maternal Postpartum Complications"},
        {nullptr, nullptr, "15. Counselling and Education"},
        {"BREASTFEEDING_DONE", "BREASTFEEDING_REMARKS", "    a. Breastfeeding and Nutrition"},
        {"FAMPLANNING_DONE", "FAMPLANNING_REMARKS", "    b. Family Planning"},
        {"PROVFAMPLANNING_DONE", "PROVFAMPLANNING_REMARKS", "16. Provided family planning service to patient (as requested by pt.)"},
        {"REFERREDTOPHYSICIAN_DONE", "REFERREDTOPHYSICIAN_REMARKS",
         "17. Referred to partner physician for Voluntary Surgical Sterilization (as requested by pt.)"},
        {"SCHEDOFFOLLOWUP_DONE", "SCHEDOFFOLLOWUP_REMARKS", "18. Schedule the next postpartum follow-up"},
    };
    // Rows 0 and 1 are taken by the follow-up date and the column headings.
    int careRow = 2;
    for (const Item &item : items) {
        auto *label = new QLabel(QString::fromLatin1(item.caption));
        label->setWordWrap(true);
        careGrid->addWidget(label, careRow, 0);
        // Only entries with columns get a check and a remarks memo, but every entry, the heading
        // included, takes a row.
        if (item.done) {
            // The check has no caption of its own; the memo carries the row's caption, trimmed of
            // its indentation spaces.
            careGrid->addWidget(checkBox(record, item.done, QString()), careRow, 1, Qt::AlignCenter);
            QPlainTextEdit *remarks = memo(record, item.remarks, label->text().trimmed());
            // Caps each memo at 48 pixels so all eight entry rows stay compact.
            remarks->setMaximumHeight(48);
            careGrid->addWidget(remarks, careRow, 2);
        }
        ++careRow;
    }
    // The caption and remarks columns share spare width 2 to 3; the check column has no stretch
    // and stays at its natural width.
    careGrid->setColumnStretch(0, 2);
    careGrid->setColumnStretch(2, 3);
    layout->addWidget(care, 3);
}
