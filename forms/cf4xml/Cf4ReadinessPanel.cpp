/*
 * A panel that is built hidden and turns both check buttons into checkRequested, for the window to
 * store the summary and then call check(). check() runs Cf4Export::readiness on the stored
 * admission; a refused export can hand its problems straight to showProblems. Each row keeps its
 * problem's tab index in its user data, so that activating a row emits mendRequested. clear()
 * empties the panel and hides it again.
 */
#include "Cf4ReadinessPanel.h"

#include "Cf4Export.h"
#include "Session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

Cf4ReadinessPanel::Cf4ReadinessPanel(Tdm_1 &dm, Session &session, QWidget *parent) : QWidget(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("Cf4ReadinessPanel"));
    claimReadinessButton = new QPushButton(QStringLiteral("Claim Readiness"), this);
    claimReadinessButton->setObjectName(QStringLiteral("claimReadinessButton"));
    // autoDefault off so that these buttons do not become the dialog's default button and catch
    // the Enter key typed in the summary's editors.
    claimReadinessButton->setAutoDefault(false);
    claimReadinessButton->setToolTip(QStringLiteral("What PhilHealth would refuse in the electronic CF4 of this summary"));
    readinessLabel = new QLabel(this);
    readinessLabel->setObjectName(QStringLiteral("readinessLabel"));
    checkAgainButton = new QPushButton(QStringLiteral("Check Again"), this);
    checkAgainButton->setObjectName(QStringLiteral("checkAgainButton"));
    checkAgainButton->setAutoDefault(false);
    hideReadinessButton = new QToolButton(this);
    hideReadinessButton->setObjectName(QStringLiteral("hideReadinessButton"));
    hideReadinessButton->setText(QStringLiteral("×"));
    hideReadinessButton->setToolTip(QStringLiteral("Hide"));
    lstReadiness = new QTreeWidget(this);
    lstReadiness->setObjectName(QStringLiteral("lstReadiness"));
    lstReadiness->setHeaderLabels({QStringLiteral("Where"), QStringLiteral("What to mend")});
    lstReadiness->setRootIsDecorated(false);
    lstReadiness->setWordWrap(true);
    lstReadiness->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The list stays short under the tabs and scrolls past this height.
    lstReadiness->setMaximumHeight(160);

    auto *head = new QHBoxLayout;
    head->addWidget(readinessLabel, 1);
    head->addWidget(checkAgainButton);
    head->addWidget(hideReadinessButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    layout->addWidget(lstReadiness);
    // Nothing shows until check() or showProblems() is called.
    setVisible(false);

    connect(claimReadinessButton, &QPushButton::clicked, this, &Cf4ReadinessPanel::checkRequested);
    connect(checkAgainButton, &QPushButton::clicked, this, &Cf4ReadinessPanel::checkRequested);
    connect(hideReadinessButton, &QToolButton::clicked, this, &Cf4ReadinessPanel::clear);
    // Rows of problems outside the window carry tab -1 and do nothing when activated.
    connect(lstReadiness, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (const int tab = item->data(0, Qt::UserRole).toInt(); tab >= 0)
            emit mendRequested(tab);
    });
}

void Cf4ReadinessPanel::check(qint64 refid)
{
    // Only the configured certification id and the session's user name are passed; the two middle
    // fields are left empty.
    showProblems(Cf4Export::readiness(m_dm, refid, {Cf4Export::configuredCertificationId(), {}, {}, m_session.username}));
}

void Cf4ReadinessPanel::showProblems(const Cf4Problems &problems)
{
    lstReadiness->clear();
    for (const Cf4Problem &problem : problems) {
        // Column 0 takes the place and column 1 the text; the tooltip repeats the text in full in
        // case the narrow column cuts it.
        auto *item = new QTreeWidgetItem(lstReadiness, {problem.place, problem.text});
        item->setData(0, Qt::UserRole, problem.tab);
        item->setToolTip(1, problem.text);
        if (problem.tab >= 0)
            item->setToolTip(0, QStringLiteral("Double-click to go to the tab"));
    }
    // With nothing to mend only the label shows; otherwise it also gives the count, e.g. "3
    // thing(s) to mend".
    readinessLabel->setText(problems.isEmpty()
                              ? QStringLiteral("Claim readiness: nothing PhilHealth would refuse in the electronic CF4.")
                              : QStringLiteral("Claim readiness: %1 thing(s) to mend before the electronic CF4 can go "
                                               "(double-click one to go to its tab).")
                                    .arg(problems.size()));
    // The panel itself is shown in both cases, so an empty result is reported rather than hidden.
    lstReadiness->setVisible(!problems.isEmpty());
    setVisible(true);
}

void Cf4ReadinessPanel::clear()
{
    lstReadiness->clear();
    readinessLabel->clear();
    setVisible(false);
}
