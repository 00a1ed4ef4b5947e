/*
 * Builds one of the two physical examination tabs of the summary: tab 2 with the vital signs and
 * BP status, tab 3 without, and the catalogue's systems side by side, each a column of check boxes
 * bound to qry_RFA plus an others text. Clicks keep "Essentially normal" and a system's findings
 * apart: followExamBox enables or disables the other side, resets it to "N" and clears the others
 * text. activate() sets what can be edited from the record shown and whether it is posted; check()
 * says what a save still needs.
 */
#include "ExamTab.h"

#include "Bindings.h"
#include "Guard.h"
#include "InputFilter.h"
#include "Marking.h"
#include "SummaryCatalogue.h"
#include "TabControls.h"
#include "UpperCase.h"
#include "Tdm_1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using SummaryCatalogue::ExamSystem;

namespace {

// The vital signs of tab 2: box, column, label, longest entry, number filter, whether the column
// is a float, and the check's entry (none: marked, not required).
struct VitalSign {
    const char *name, *column, *label;
    int longest;
    InputFilter::Number number;
    bool isFloat;
    const char *missing;
};
constexpr auto decimal = InputFilter::Number::Decimal;
constexpr auto whole = InputFilter::Number::Whole;
// Order matters: m_vitals follows this table index for index, so markEmptyVitalSigns and check
// read entry i for box i, and followBpStatus takes the first two boxes as the BP pair.
const VitalSign vitalSigns[] = {
    {"SYSTOLIC", "SYSTOLIC", "BP:", 10, decimal, false, "*BP SYSTOLIC"},
    {"DIALOTIC", "DIALOTIC", "/", 10, decimal, false, "*BP DIATOLIC"},
    {"VITALHR", "VITALHR", "HR:", 3, whole, false, "*HEART RATE"},
    {"VITALRR", "VITALRR", "RR:", 3, whole, false, "*RESPIRATORY RATE"},
    {"VITALTEMP", "VITALTEMP", "Temp:", 4, decimal, false, "*TEMPERATURE"},
    {"OXYGENSATURATION", "AUTOSATURATION", "O<sub>2</sub> Saturation(%):", 4, decimal, true, nullptr},
    {"VITALHEIGHT", "HEIGHT", "HEIGHT(cm):", 6, decimal, true, "*HEIGHT"},
    {"VITALWEIGHT", "WEIGHT", "WEIGHT(kg):", 6, decimal, true, "*WEIGHT"},
};
// Entries 0 to 4 go on the first line, 5 to 7 on the second.
const int firstLineOfVitals = 5; // BP to temperature on the first line, the rest below

// The BP status items and the value each stores; the BP boxes hold the placeholder of N/A and
// palpatory.
const QStringList bpStatusItems = {"W/ BP", "N/A", "Palpatory"};
// Both lists are indexed by button id: N/A stores "N" and puts "1" into both BP columns, palpatory
// stores "P" with "2", and W/ BP stores "W" and empties them.
const QStringList bpStatusValues = {"W", "N", "P"};
const QStringList bpPlaceholders = {QString(), "1", "2"};
// The BP status comes last in the tab order of tab 2, after the general survey (the vital signs
// take the first places, in their table's order).
constexpr int bpStatusTabOrder = 52;

const QString lineBreak = QStringLiteral("\r\n");

// Column 0 ("Essentially normal") and columns 1 to 12 of a system's row.
QStringList rowOf(const ExamSystem &system)
{
    // So index 0 is the normal column and indexes 1 to 12 are the findings, as followExamBox
    // counts them.
    return QStringList{system.normal.column} + system.row;
}

} // namespace

ExamTab::ExamTab(Tdm_1 &dm, int tab, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_tab(tab), m_systems(SummaryCatalogue::systemsOfTab(tab))
{
    Q_ASSERT(tab == 2 || tab == 3);
    setObjectName(tab == 2 ? QStringLiteral("ExamTabA") : QStringLiteral("ExamTabB"));
    auto *layout = new QVBoxLayout(this);
    if (tab == 2)
        layout->addWidget(buildVitalSigns());
    auto *heading = new QLabel(tab == 2 ? QStringLiteral("Physical Examination A (Pertinent Findings per System)")
                                        : QStringLiteral("Physical Examination (cont.)"),
                               this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto *systems = new QHBoxLayout;
    for (const ExamSystem *system : std::as_const(m_systems))
        systems->addWidget(buildSystem(*system), 1);
    layout->addLayout(systems, 1);
    // Last, since the order links controls that must all exist by then.
    setTabOrderOfForm();
}

void ExamTab::setTabOrderOfForm()
{
    // A QMap walks its keys in ascending order: on tab 2 the vitals take keys 0 to 7, the
    // catalogue's items their own numbers and BP status 52; controls on one key keep the order
    // they were added.
    QMap<int, QList<QWidget *>> places;
    for (qsizetype i = 0; i < m_vitals.size(); ++i)
        places[int(i)] << m_vitals[i];
    if (m_bpStatus) {
        for (QAbstractButton *item : m_bpStatus->buttons())
            places[bpStatusTabOrder] << item;
    }
    for (const ExamSystem *system : std::as_const(m_systems)) {
        places[system->normal.tabOrder] << box(system->normal.column);
        for (const SummaryCatalogue::CheckItem &finding : system->findings)
            places[finding.tabOrder] << box(finding.column);
        // The general survey has no memo, so its text box takes the others place.
        places[system->othersTabOrder] << (system->memo.isEmpty() ? static_cast<QWidget *>(alteredSensoriumText) : m_memos.value(system->number));
    }
    QWidget *previous = nullptr;
    for (const QList<QWidget *> &controls : std::as_const(places)) {
        for (QWidget *control : controls) {
            if (previous)
                setTabOrder(previous, control);
            previous = control;
        }
    }
}

QWidget *ExamTab::buildVitalSigns()
{
    auto *group = new QGroupBox(QStringLiteral("VITAL SIGNS"), this);
    QHBoxLayout *const lines[] = {new QHBoxLayout, new QHBoxLayout};
    for (int i = 0; i < int(std::size(vitalSigns)); ++i) {
        const VitalSign &sign = vitalSigns[i];
        // Worked: i = 1 (DIALOTIC) gets no spacing, i = 0 and i = 5 start their lines, and every
        // other box gets 16 pixels.
        QHBoxLayout *line = lines[i < firstLineOfVitals ? 0 : 1];
        // Pairs stand apart; the diastolic box follows the systolic one with its slash only.
        if (i != 0 && i != firstLineOfVitals && qstrcmp(sign.name, "DIALOTIC") != 0)
            line->addSpacing(16);
        auto *box = new QLineEdit(group);
        box->setObjectName(QString::fromLatin1(sign.name));
        box->setMaxLength(sign.longest);
        box->setFixedWidth(90);
        makeUpperCase(box);
        InputFilter::install(box, sign.number);
        const QString column = QString::fromLatin1(sign.column);
        // Float columns use bindFloat (height, weight, saturation), other decimal columns
        // bindNumberText (BP, temperature), and whole numbers plain bind (heart and respiratory
        // rate).
        if (sign.isFloat)
            bindFloat(box, m_dm.qry_RFA, column);
        else if (sign.number == InputFilter::Number::Decimal)
            bindNumberText(box, m_dm.qry_RFA, column);
        else
            bind(box, m_dm.qry_RFA, column);
        // Leaving a box redraws the marks of all vital signs from the record.
        onLeave(box, guard([this] { markEmptyVitalSigns(); }));
        line->addWidget(new QLabel(QString::fromLatin1(sign.label), group));
        line->addWidget(box);
        m_vitals << box;
    }
    auto *values = new QVBoxLayout;
    for (QHBoxLayout *line : lines) {
        line->addStretch(1);
        values->addLayout(line);
    }

    bpStatusGroup = new QGroupBox(QStringLiteral("BP Status"), group);
    bpStatusGroup->setObjectName(QStringLiteral("bpStatusGroup"));
    auto *items = new QHBoxLayout(bpStatusGroup);
    m_bpStatus = new QButtonGroup(bpStatusGroup);
    for (qsizetype id = 0; id < bpStatusItems.size(); ++id) {
        auto *item = new QRadioButton(bpStatusItems[id], bpStatusGroup);
        // Ids 0 to 2 match the indexes of bpStatusValues and bpPlaceholders.
        m_bpStatus->addButton(item, int(id));
        items->addWidget(item);
    }
    bind(m_bpStatus, bpStatusValues, m_dm.qry_RFA, QStringLiteral("BPSTATUS"));
    // After the binding's own refresh, which leaves no item checked for a missing status.
    connect(&m_dm.qry_RFA, &AbstractDataset::reset, this, &ExamTab::showMissingBpStatus);
    connect(&m_dm.qry_RFA, &AbstractDataset::currentChanged, this, &ExamTab::showMissingBpStatus);
    connect(&m_dm.qry_RFA, &AbstractDataset::rowChanged, this, &ExamTab::showMissingBpStatus);
    showMissingBpStatus();
    // The rule runs when the status changes; a click on the item already picked (it is pressed
    // before it is checked) would only clear the blood pressure typed under it.
    connect(m_bpStatus, &QButtonGroup::idPressed, this, [this] { m_bpStatusPressedOn = m_bpStatus->checkedId(); });
    connect(m_bpStatus, &QButtonGroup::idClicked, this, guard([this] {
                const int item = m_bpStatus->checkedId();
                // Unequal when the click moved the choice, equal when the already checked item was
                // clicked again.
                if (item != m_bpStatusPressedOn)
                    chooseBpStatus(item);
                else // also the "W/ BP" that stood for a missing status is stored
                    setColumn(m_dm.qry_RFA, QStringLiteral("BPSTATUS"), bpStatusValues[item]);
            }));
    auto *layout = new QHBoxLayout(group);
    layout->addLayout(values, 1);
    layout->addWidget(bpStatusGroup);
    return group;
}

QWidget *ExamTab::buildSystem(const ExamSystem &system)
{
    auto *group = new QGroupBox(system.heading, this);
    auto *layout = new QVBoxLayout(group);
    // `count` tells followExamBox which side was clicked: 12 for "Essentially normal", 0 for a
    // finding. The enable flag is the box's new state inverted, so ticking a box disables the
    // other side.
    const auto addBox = [&](const SummaryCatalogue::CheckItem &item, int count) {
        auto *box = new QCheckBox(item.caption, group);
        box->setObjectName(item.column);
        bind(box, m_dm.qry_RFA, item.column);
        connect(box, &QCheckBox::clicked, this,
                guard([this, box, number = system.number, count] { followExamBox(number, count, !box->isChecked()); }));
        layout->addWidget(box);
        // Boxes are kept by column name.
        m_boxes.insert(item.column, box);
    };
    addBox(system.normal, 12);
    for (const SummaryCatalogue::CheckItem &finding : system.findings)
        addBox(finding, 0);

    if (system.memo.isEmpty()) {
        // The general survey: the altered sensorium is described in a text box of its own.
        alteredSensoriumText = new QLineEdit(group);
        alteredSensoriumText->setObjectName(QStringLiteral("alteredSensoriumText"));
        alteredSensoriumText->setMaxLength(200);
        makeUpperCase(alteredSensoriumText);
        InputFilter::install(alteredSensoriumText);
        bind(alteredSensoriumText, m_dm.qry_RFA, system.others);
        layout->addWidget(alteredSensoriumText);
        layout->addStretch(1);
    } else {
        auto *memo = new QPlainTextEdit(group);
        memo->setObjectName(system.memo);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab leaves the memo instead of typing a tab, so the form's tab order reaches past it.
        memo->setTabChangesFocus(true);
        memo->setMinimumHeight(60);
        InputFilter::install(memo);
        bind(memo, m_dm.qry_RFA, system.others);
        layout->addWidget(new QLabel(QStringLiteral("Others"), group));
        layout->addWidget(memo, 1);
        // Kept by system number, as enableOthersMemo looks it up; the general survey has none.
        m_memos.insert(system.number, memo);
    }
    return group;
}

void ExamTab::showMissingBpStatus()
{
    if (m_bpStatus->checkedButton())
        return;
    const QSignalBlocker quiet(m_bpStatus); // shown, not stored
    m_bpStatus->button(0)->setChecked(true);
}

void ExamTab::followBpStatus()
{
    if (!m_bpStatus)
        return;
    // BP boxes are editable only under W/ BP on an unposted summary; under N/A or palpatory they
    // hold the placeholder and stay disabled.
    const bool withBp = m_bpStatus->checkedId() == 0;
    for (QLineEdit *bp : {m_vitals[0], m_vitals[1]})
        bp->setEnabled(withBp && !m_dm.summaryPosted());
}

void ExamTab::followSensorium()
{
    if (!alteredSensoriumText)
        return;
    const Dataset &summary = m_dm.qry_RFA;
    // Example: an awake tick disables the text whatever else is ticked; with awake not ticked and
    // altered sensorium ticked, it is enabled.
    alteredSensoriumText->setEnabled(!summary[u"GENAWAKE"].isY() && summary[u"GENALTEREDSENSORIUM"].isY());
}

void ExamTab::activate()
{
    // Every control's edit state starts from whether the summary is posted; the rules below then
    // narrow it for an unposted one.
    const bool posted = m_dm.summaryPosted();
    for (QLineEdit *box : std::as_const(m_vitals))
        box->setEnabled(!posted);
    for (QWidget *control : {static_cast<QWidget *>(bpStatusGroup), static_cast<QWidget *>(alteredSensoriumText)}) {
        if (control)
            control->setEnabled(!posted);
    }
    for (QPlainTextEdit *memo : std::as_const(m_memos))
        memo->setEnabled(!posted);
    if (posted) {
        for (QCheckBox *box : std::as_const(m_boxes))
            box->setEnabled(false);
        // A posted summary asks for nothing: no mark stays from the summary shown before.
        for (QLineEdit *box : std::as_const(m_vitals))
            setMarked(box, false);
        return;
    }

    markEmptyVitalSigns();
    const Dataset &summary = m_dm.qry_RFA;
    for (const ExamSystem *system : std::as_const(m_systems)) {
        // Findings and the others memo are open only while "Essentially normal" is not Y; a memo
        // closed this way also has its text cleared by enableOthersMemo.
        const bool findings = !summary[system->normal.column].isY();
        enableOthersMemo(system->number, findings);
        // Every name of the row counts here, also columns without a box: a finding stored by
        // another program still locks "Essentially normal".
        int ticked = 0;
        for (const QString &name : system->row) {
            if (name.isEmpty())
                continue;
            if (summary[name].isY())
                ++ticked;
            if (QCheckBox *finding = box(name))
                finding->setEnabled(findings);
        }
        // Example: one finding stored as Y makes ticked 1, so "Essentially normal" is disabled.
        box(system->normal.column)->setEnabled(ticked == 0);
    }
    followBpStatus();
    followSensorium();
}

void ExamTab::markEmptyVitalSigns()
{
    const Dataset &summary = m_dm.qry_RFA;
    for (qsizetype i = 0; i < m_vitals.size(); ++i)
        setMarked(m_vitals[i], summary[QString::fromLatin1(vitalSigns[i].column)].isBlank());
}

void ExamTab::followExamBox(int system, int count, bool enable)
{
    if (m_dm.summaryPosted())
        return;
    Dataset &summary = m_dm.qry_RFA;
    const QStringList row = rowOf(SummaryCatalogue::examSystems()[system]);
    // Trace: ticking "Essentially normal" gives count 12 and enable false, so columns 1 to 12 are
    // disabled and set to "N" and the memo closes; ticking a finding gives count 0, so column 0
    // alone is disabled and set to "N".
    const int start = count != 0 ? 1 : 0;
    int ticked = 0;
    // The count runs over columns 0 to 12; columns without a box on this tab are not counted.
    if (enable && count == 0) {
        // A finding was unticked: "Essentially normal" comes back only when nothing is left.
        for (int column = start; column < row.size(); ++column) {
            if (box(row[column]) && summary[row[column]].isY())
                ++ticked;
        }
    }
    if (ticked == 0) {
        // Columns 1 to 12 for "Essentially normal", column 0 alone for a finding.
        for (int column = start; column <= count; ++column) {
            if (QCheckBox *other = box(row[column])) {
                other->setEnabled(enable);
                setColumn(summary, row[column], QStringLiteral("N"));
            }
        }
    }
    // Only the normal box opens or closes the memo; a finding leaves it as it is.
    if (count > 0)
        enableOthersMemo(system, enable);
    // The general survey's boxes decide whether the altered sensorium text is editable.
    followSensorium();
}

void ExamTab::enableOthersMemo(int system, bool enable)
{
    // A system without a memo (the general survey) still has its others column cleared when
    // disabled.
    if (QPlainTextEdit *memo = m_memos.value(system))
        memo->setEnabled(enable);
    if (!enable)
        setColumn(m_dm.qry_RFA, SummaryCatalogue::examSystems()[system].others, QVariant());
}

void ExamTab::chooseBpStatus(int item)
{
    Dataset &summary = m_dm.qry_RFA;
    // Also a pick of the "W/ BP" that stood for a missing status is stored.
    setColumn(summary, QStringLiteral("BPSTATUS"), bpStatusValues[item]);
    // An empty placeholder becomes a null value, so W/ BP leaves both BP columns empty; N/A sets
    // both to "1".
    const QVariant placeholder = bpPlaceholders[item].isEmpty() ? QVariant() : QVariant(bpPlaceholders[item]);
    for (const char *column : {"SYSTOLIC", "DIALOTIC"})
        setColumn(summary, QString::fromLatin1(column), placeholder);
    followBpStatus();
}

bool ExamTab::check()
{
    const Dataset &summary = m_dm.qry_RFA;
    bool passes = true;
    QString missing;
    for (const ExamSystem *system : std::as_const(m_systems)) {
        const QStringList row = rowOf(*system);
        // A system passes with any text in its others column or any Y among its boxed columns,
        // "Essentially normal" included.
        const bool entered = !summary[system->others].isBlank() ||
                             std::any_of(row.cbegin(), row.cend(), [&](const QString &name) { return box(name) && summary[name].isY(); });
        if (!entered)
            missing += system->missingItem + lineBreak;
    }
    if (!missing.isEmpty()) {
        Messages::warning(QStringLiteral("The ff. systems are required and need to have at least one field to be checked:") +
                              lineBreak + lineBreak + missing,
                          QStringLiteral("PHYSICAL EXAMINATION"));
        passes = false;
    }

    missing.clear();
    // Entries with no missing text (the saturation) are never required.
    for (qsizetype i = 0; i < m_vitals.size(); ++i) {
        if (vitalSigns[i].missing && summary[QString::fromLatin1(vitalSigns[i].column)].isBlank())
            missing += QString::fromLatin1(vitalSigns[i].missing) + lineBreak;
    }
    // Both warnings can show in one check; either one makes it fail.
    if (!missing.isEmpty()) {
        Messages::warning(QStringLiteral("Vital Signs have no data for the ff. required fields: ") + lineBreak + lineBreak + missing,
                          QStringLiteral("PHYSICAL EXAMINATION (A)"));
        passes = false;
    }
    return passes;
}
