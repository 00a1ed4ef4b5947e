/*
 * Builds the Reason for Admission tab and keeps it in step with the summary. Three builders create
 * the memos, condition boxes, OB/GYN counts and date box, and bind each one to a column of
 * qry_RFA, or of qry_HospRec for the chief complaint. Leaving a box or clicking "NOT APPLICABLE"
 * runs refreshControls(), wrapped in guard(). A condition click or leaving the others text runs
 * rebuildPastMedicalHistory(), which refreshes first and then rewrites PERTINENTMEDHISTORY.
 * check() collects every missing required entry into a single warning.
 */
#include "ReasonTab.h"

#include "Bindings.h"
#include "DateBox.h"
#include "Guard.h"
#include "InputFilter.h"
#include "Marking.h"
#include "SummaryCatalogue.h"
#include "TabControls.h"
#include "Tdm_1.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The OB/GYN counts: box, column, label and the check's entry (none: marked, not required).
struct ObCount {
    const char *name, *column, *label, *missing;
};
// refreshControls() pairs obCounts[i] with obCountTable[i] by position, which holds because
// buildObHistory() appends the boxes in this table's order.
const ObCount obCountTable[] = {
    {"obGravidityBox", "GRAVIDITY", "GRAVIDITY", "*GRAVIDITY"},
    {"obParityBox", "PARITY", "PARITY", "*PARITY"},
    {"obFullTermBox", "FULLTERM", "FULL TERM", "*FULL TERM"},
    {"obPrematureBox", "PREMATURE", "PREMATURE", nullptr},
    {"obAbortionBox", "ABORTION", "ABORTION", "*ABORTION"},
    {"obLivingBox", "LIVING", "LIVING", "*LIVING"},
};

// Separates the entries of the required-field warning.
const QString lineBreak = QStringLiteral("\r\n");

QPlainTextEdit *memo(const QString &name, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control instead of inserting a tab character, so the chained tab order
    // also passes through the memos.
    box->setTabChangesFocus(true);
    InputFilter::install(box);
    return box;
}

} // namespace

ReasonTab::ReasonTab(Tdm_1 &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("ReasonTab"));
    auto *bottom = new QHBoxLayout;
    // The past history takes three parts of the bottom row's width and the OB/GYN history one.
    bottom->addWidget(buildPastHistory(), 3);
    bottom->addWidget(buildObHistory(), 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildComplaint(), 1);
    layout->addLayout(bottom);

    // The tab order is built after the three builders because it uses the member pointers they
    // set.
    QList<QWidget *> tabOrder = {chiefComplaintMemo, historyMemo, obNotApplicableBox};
    for (QLineEdit *box : obCounts)
        tabOrder << box;
    tabOrder << lastMenstruationDate;
    for (QCheckBox *box : conditions)
        tabOrder << box;
    tabOrder << pastHistoryOthersBox << pastHistoryOthersEdit;
    // Each neighbouring pair is linked. Tab therefore runs complaint, history, "NOT APPLICABLE",
    // the counts, the date, the conditions, the others box and the others text.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

QWidget *ReasonTab::buildComplaint()
{
    auto *panel = new QWidget(this);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto titled = [panel](const QString &title, QPlainTextEdit *box) {
        auto *group = new QGroupBox(title, panel);
        auto *groupLayout = new QVBoxLayout(group);
        // The memo is created on the panel and moved into its group box here.
        box->setParent(group);
        box->setMinimumHeight(90);
        groupLayout->addWidget(box);
        return group;
    };
    chiefComplaintMemo = memo(QStringLiteral("chiefComplaintMemo"), panel);
    historyMemo = memo(QStringLiteral("historyMemo"), panel);
    layout->addWidget(titled(QStringLiteral("Chief Complaint"), chiefComplaintMemo), 1);
    layout->addWidget(titled(QStringLiteral("History of Present Illness"), historyMemo), 2);

    // The chief complaint lives on the admission record, not the summary. refreshControls() and
    // check() also read it from qry_HospRec.
    bind(chiefComplaintMemo, m_dm.qry_HospRec, QStringLiteral("CHIEFCOMPLAINT"));
    bind(historyMemo, m_dm.qry_RFA, QStringLiteral("HISTORYOFPRESENTILLNESS"));
    for (QWidget *box : {chiefComplaintMemo, historyMemo})
        onLeave(box, guard([this] { refreshControls(); }));
    return panel;
}

QWidget *ReasonTab::buildPastHistory()
{
    auto *group = new QGroupBox(QStringLiteral("Pertinent Past Medical History"), this);
    auto *grid = new QGridLayout(group);
    const QList<SummaryCatalogue::PastCondition> &table = SummaryCatalogue::pastConditions();
    const int rows = 6; // four columns, filled downwards
    for (qsizetype i = 0; i < table.size(); ++i) {
        auto *box = new QCheckBox(table[i].caption, group);
        box->setObjectName(table[i].column);
        // The table fills the grid downwards, six rows per column. Example: i = 7 goes to row 1,
        // column 1. The others row then sits at row 6, with its text spanning columns 1 to 3.
        grid->addWidget(box, int(i % rows), int(i / rows));
        conditions << box;
    }
    pastHistoryOthersBox = new QCheckBox(QStringLiteral("Others"), group);
    pastHistoryOthersBox->setObjectName(QStringLiteral("PMH_OTHERS"));
    pastHistoryOthersEdit = new QLineEdit(group);
    pastHistoryOthersEdit->setObjectName(QStringLiteral("PMH_OTHERSTEXT"));
    pastHistoryOthersEdit->setMaxLength(500);
    InputFilter::install(pastHistoryOthersEdit);
    grid->addWidget(pastHistoryOthersBox, rows, 0);
    grid->addWidget(pastHistoryOthersEdit, rows, 1, 1, 3);

    // Each box's object name is its column, so the binding can use it. The Others box gets the
    // same binding and the same click rebuild as the conditions.
    for (QCheckBox *box : std::as_const(conditions) + QList<QCheckBox *>{pastHistoryOthersBox}) {
        bind(box, m_dm.qry_RFA, box->objectName());
        connect(box, &QCheckBox::clicked, this, guard([this] { rebuildPastMedicalHistory(); }));
    }
    bind(pastHistoryOthersEdit, m_dm.qry_RFA, QStringLiteral("PMH_OTHERSTEXT"));
    onLeave(pastHistoryOthersEdit, guard([this] { rebuildPastMedicalHistory(); }));
    return group;
}

QWidget *ReasonTab::buildObHistory()
{
    auto *group = new QGroupBox(QStringLiteral("OB/GYN History"), this);
    auto *form = new QFormLayout(group);
    obNotApplicableBox = new QCheckBox(QStringLiteral("NOT APPLICABLE"), group);
    obNotApplicableBox->setObjectName(QStringLiteral("obNotApplicableBox"));
    form->addRow(obNotApplicableBox);
    bind(obNotApplicableBox, m_dm.qry_RFA, QStringLiteral("OBAPPLICABLE"));
    connect(obNotApplicableBox, &QCheckBox::clicked, this, guard([this] { refreshControls(); }));

    for (const ObCount &count : obCountTable) {
        auto *box = new QLineEdit(group);
        box->setObjectName(QString::fromLatin1(count.name));
        box->setMaxLength(10);
        InputFilter::install(box);
        bind(box, m_dm.qry_RFA, QString::fromLatin1(count.column));
        onLeave(box, guard([this] { refreshControls(); }));
        form->addRow(QString::fromLatin1(count.label), box);
        obCounts << box;
    }
    lastMenstruationDate = new DateBox(group);
    lastMenstruationDate->setObjectName(QStringLiteral("lastMenstruationDate"));
    bind(lastMenstruationDate, m_dm.qry_RFA, QStringLiteral("LMP"));
    onLeave(lastMenstruationDate, guard([this] { refreshControls(); }));
    form->addRow(QStringLiteral("LAST MENSTRUATION PERIOD"), lastMenstruationDate);
    return group;
}

void ReasonTab::setObEnabled(bool enabled)
{
    for (QLineEdit *box : std::as_const(obCounts))
        box->setEnabled(enabled);
    lastMenstruationDate->setEnabled(enabled);
}

void ReasonTab::refreshControls()
{
    Dataset &summary = m_dm.qry_RFA;
    const bool posted = m_dm.summaryPosted();
    // The casts give the initializer list one element type across the different control classes.
    for (QWidget *control : {static_cast<QWidget *>(chiefComplaintMemo), static_cast<QWidget *>(historyMemo),
                             static_cast<QWidget *>(obNotApplicableBox), static_cast<QWidget *>(pastHistoryOthersBox)})
        control->setEnabled(!posted);
    for (QCheckBox *box : std::as_const(conditions))
        box->setEnabled(!posted);

    if (posted) {
        pastHistoryOthersEdit->setEnabled(false);
        setObEnabled(false);
        // A posted summary asks for nothing: no mark stays from the summary shown before.
        for (QWidget *box : std::initializer_list<QWidget *>{chiefComplaintMemo, historyMemo, pastHistoryOthersEdit, lastMenstruationDate})
            setMarked(box, false);
        for (QLineEdit *box : std::as_const(obCounts))
            setMarked(box, false);
    } else {
        // Not posted: an empty required box is marked red, and the others text is enabled only
        // while "Others" is ticked.
        setMarked(chiefComplaintMemo, m_dm.qry_HospRec[u"CHIEFCOMPLAINT"].isBlank());
        setMarked(historyMemo, summary[u"HISTORYOFPRESENTILLNESS"].isBlank());
        const bool others = summary[u"PMH_OTHERS"].isY();
        pastHistoryOthersEdit->setEnabled(others);
        setMarked(pastHistoryOthersEdit, others && summary[u"PMH_OTHERSTEXT"].isBlank());

        // OBAPPLICABLE holds the "NOT APPLICABLE" box, so "Y" means the OB history does not apply.
        const bool obApplies = !summary[u"OBAPPLICABLE"].isY();
        for (qsizetype i = 0; i < obCounts.size(); ++i) {
            const QString column = QString::fromLatin1(obCountTable[i].column);
            setMarked(obCounts[i], obApplies && summary[column].isBlank());
            // While the OB history does not apply, each count column and LMP is set to null on
            // every refresh, so no stale values are saved.
            if (!obApplies)
                setColumn(summary, column, QVariant());
        }
        // The date is tested with isNull, while the text columns use isBlank.
        setMarked(lastMenstruationDate, obApplies && summary[u"LMP"].isNull());
        if (!obApplies)
            setColumn(summary, QStringLiteral("LMP"), QVariant());
        setObEnabled(obApplies);
    }
    // The signal is emitted in both branches, so the window follows the posting state after every
    // refresh.
    emit refreshed(posted);
}

void ReasonTab::rebuildPastMedicalHistory()
{
    // The refresh runs first, even when nothing is rebuilt, so enabling and marks follow the click
    // at once.
    refreshControls();
    Dataset &summary = m_dm.qry_RFA;
    // PERTINENTMEDHISTORY is written only while the summary is open and in edit mode.
    if (!summary.isActive() || !summary.isEditing())
        return;
    QString history;
    for (const SummaryCatalogue::PastCondition &condition : SummaryCatalogue::pastConditions()) {
        if (summary[condition.column].isY())
            history += condition.historyText + QStringLiteral("; ");
    }
    if (summary[u"PMH_OTHERS"].isY())
        history += pastHistoryOthersEdit->text().trimmed();
    setColumn(summary, QStringLiteral("PERTINENTMEDHISTORY"), history.isEmpty() ? QVariant() : QVariant(history));
}

bool ReasonTab::check()
{
    const Dataset &summary = m_dm.qry_RFA;
    QString missing;
    // Each failed requirement appends its entry, so all missing fields are reported together.
    const auto require = [&missing](bool absent, const QString &item) {
        if (absent)
            missing += item;
    };
    require(m_dm.qry_HospRec[u"CHIEFCOMPLAINT"].isBlank(), QStringLiteral("*CHIEF COMPLAINT") + lineBreak);
    require(summary[u"HISTORYOFPRESENTILLNESS"].isBlank(), QStringLiteral("*HISTORY OF PRESENT ILLNESS") + lineBreak);
    require(summary[u"PERTINENTMEDHISTORY"].isBlank(), QStringLiteral("*PERTINENT PAST MEDICAL HISTORY") + lineBreak);
    // The OB entries are required only while the history applies, and PREMATURE, with a null
    // entry, is skipped.
    if (!summary[u"OBAPPLICABLE"].isY()) {
        for (const ObCount &count : obCountTable) {
            if (count.missing)
                require(summary[QString::fromLatin1(count.column)].isBlank(), QString::fromLatin1(count.missing) + lineBreak);
        }
        require(summary[u"LMP"].isNull(), QStringLiteral("*LAST MENSTRUATION PERIOD"));
    }
    // Returns true with no warning when nothing is missing.
    if (missing.isEmpty())
        return true;
    Messages::warning(QStringLiteral("The following fields are required: ") + lineBreak + lineBreak + missing,
                      QStringLiteral("REASON FOR ADMISSON"));
    return false;
}
