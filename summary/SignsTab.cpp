/*
 * Builds the tab's grid of sign check boxes from the SummaryCatalogue::signs table and binds each
 * box, and the two text boxes, to a column of the open summary row m_dm.qry_RFA. The Pain and
 * Others boxes each get a text box in the same cell, and both pairs are wired so that ticking a
 * box or leaving its text box re-runs refreshControls. refreshControls sets what can be edited
 * from the summary's posted state and the current column values. check reads the same columns to
 * test that at least one sign is ticked and that each ticked Pain or Others has its text.
 */
#include "SignsTab.h"

#include "Bindings.h"
#include "Guard.h"
#include "InputFilter.h"
#include "Marking.h"
#include "SummaryCatalogue.h"
#include "TabControls.h"
#include "Tdm_1.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Title of both warning boxes that check can show.
const QString caption = QStringLiteral("PERTINENT SIGNS AND SYMPTOMS");

} // namespace

SignsTab::SignsTab(Tdm_1 &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("SignsTab"));
    auto *group = new QGroupBox(QStringLiteral("Pertinent Signs and Symptoms /  Review of Systems"), this);
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(24);

    // Each text box is created inside the group, limited to 100 characters and given the
    // InputFilter; its object name is also the column it is later bound to.
    const auto textBox = [group](const QString &name) {
        auto *box = new QLineEdit(group);
        box->setObjectName(name);
        box->setMaxLength(100);
        InputFilter::install(box);
        return box;
    };

    const QList<SummaryCatalogue::CheckItem> &table = SummaryCatalogue::signs();
    // Entry i goes to row i % rows and column i / rows: entry 13 lands in row 1 of column 1, entry
    // 25 in row 1 of column 2. A 36-entry table therefore fills three full columns of 12.
    const int rows = 12; // three columns, filled downwards
    for (qsizetype i = 0; i < table.size(); ++i) {
        auto *box = new QCheckBox(table[i].caption, group);
        box->setObjectName(table[i].column);
        // The box's object name and bound column are the same catalogue column, so a box can be
        // found by its column name.
        bind(box, dm.qry_RFA, table[i].column);
        signs << box;
        // A sign with a text keeps it beside its box.
        auto *cell = new QHBoxLayout;
        cell->addWidget(box);
        // The Pain and Others boxes are kept in members because refreshControls and the tab order
        // below need them together with their text boxes.
        if (table[i].column == u"PAIN") {
            painBox = box;
            painSiteEdit = textBox(QStringLiteral("PAIN_SITE"));
            cell->addWidget(new QLabel(QStringLiteral("(site)"), group));
            // Stretch factor 1 lets the text box take the cell's spare width.
            cell->addWidget(painSiteEdit, 1);
        } else if (table[i].column == u"PERTINENT_OTHERS") {
            othersBox = box;
            othersEdit = textBox(QStringLiteral("PERTINENT_OTHERS_STATE"));
            cell->addWidget(othersEdit, 1);
        } else {
            // Plain boxes get a stretch instead, so they stay left-aligned like the boxes that
            // carry a text.
            cell->addStretch(1);
        }
        grid->addLayout(cell, int(i % rows), int(i / rows));
    }
    // Gives every filled column an equal share of the width.
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnStretch(column, 1);

    // The text boxes only exist once the loop has met their rows, so they are bound here and not
    // inside the loop.
    bind(painSiteEdit, dm.qry_RFA, QStringLiteral("PAIN_SITE"));
    bind(othersEdit, dm.qry_RFA, QStringLiteral("PERTINENT_OTHERS_STATE"));
    // QCheckBox::clicked fires only on user toggles, so the text box is enabled or disabled as
    // soon as its box is ticked or cleared.
    for (QCheckBox *box : {painBox, othersBox})
        connect(box, &QCheckBox::clicked, this, guard([this] { refreshControls(); }));
    // Leaving a text box re-runs the refresh so its red mark matches the text just typed or
    // removed.
    for (QLineEdit *box : {painSiteEdit, othersEdit})
        onLeave(box, guard([this] { refreshControls(); }));

    // Tab order: the signs down the columns, then the pain site, "Others" and its text.
    QList<QWidget *> order(signs.cbegin(), signs.cend());
    // Others is taken out of the column order so it can be put straight before its own text box at
    // the end.
    order.removeOne(othersBox);
    order << painSiteEdit << othersBox << othersEdit;
    // Chains neighbouring pairs: each widget's Tab leads to the next widget in the list.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // The stretch keeps the group at the top of the scroll page.
    layout->addStretch(1);
}

void SignsTab::refreshControls()
{
    const Dataset &summary = m_dm.qry_RFA;
    // Every control here stays editable only while the summary is not posted.
    const bool editable = !m_dm.summaryPosted();
    // Each text follows its box while the summary may change; a posted summary's texts are fixed.
    const auto follow = [&summary, editable](QLineEdit *text, QStringView flag, QStringView column) {
        // With PAIN = Y and PAIN_SITE blank on an unposted summary, the site box is enabled and
        // marked. Clearing PAIN disables it and removes the mark. Once posted, it is disabled and
        // unmarked whatever the values.
        const bool open = editable && summary[flag].isY();
        text->setEnabled(open);
        setMarked(text, open && summary[column].isBlank());
    };
    follow(painSiteEdit, u"PAIN", u"PAIN_SITE");
    follow(othersEdit, u"PERTINENT_OTHERS", u"PERTINENT_OTHERS_STATE");
    // Sign boxes depend only on the posted state, not on their values.
    for (QCheckBox *box : std::as_const(signs))
        box->setEnabled(editable);
}

bool SignsTab::check()
{
    const Dataset &summary = m_dm.qry_RFA;
    const auto ticked = [&summary](const SummaryCatalogue::CheckItem &sign) { return summary[sign.column].isY(); };
    const QList<SummaryCatalogue::CheckItem> &table = SummaryCatalogue::signs();
    // Reads every catalogue column's Y flag from the summary row, not the widgets, so the check
    // matches what is bound.
    const bool anySign = std::any_of(table.cbegin(), table.cend(), ticked);

    // Collects one CRLF-ended line per ticked sign that has no text, so a single warning can list
    // both.
    QString missing;
    if (summary[u"PAIN"].isY() && summary[u"PAIN_SITE"].isBlank())
        missing += QStringLiteral("*PAIN\r\n");
    if (summary[u"PERTINENT_OTHERS"].isY() && summary[u"PERTINENT_OTHERS_STATE"].isBlank())
        missing += QStringLiteral("*OTHERS\r\n");

    // Both warnings can appear one after the other. The return value is false if either applies.
    if (!anySign)
        Messages::warning(QStringLiteral("Required to check atleast one signs/symptoms"), caption);
    if (!missing.isEmpty())
        Messages::warning(QStringLiteral("Please input required fields: \r\n\r\n") + missing, caption);
    return anySign && missing.isEmpty();
}
