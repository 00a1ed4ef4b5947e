/*
 * Builds one tab of the discharge summary form. It has four memo fields: the chief complaint comes
 * from the hospital record dataset, and the history, lab findings and course come from qry_DisSum.
 * They sit in grid rows 0 to 3, with a copy button in row 4. showPostingState locks only the chief
 * complaint.
 */
#include "DsTab.h"

#include "Session.h"
#include "Tdm_1.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

DsTab::DsTab(Tdm_1 &dm, Session &session, QWidget *parent) : FormTab(dm, session, parent)
{
    setObjectName(QStringLiteral("DsTab"));
    Dataset &record = dm.qry_DisSum;
    chiefComplaint = memo(dm.qry_HospRec, "CHIEFCOMPLAINT", QStringLiteral("1. CHIEF COMPLAINT(S)"), true);
    courseInTheWard = memo(record, "COURSEINTHEWARD", QStringLiteral("4. COURSE IN THE WARD"), true);
    auto *grid = new QGridLayout(this);
    addTitled(grid, 0, 0, captionOf(QStringLiteral("CHIEFCOMPLAINT")), chiefComplaint);
    // The title doubles the ampersand so that Qt, which reads a single & as a shortcut marker,
    // shows one. The memo's own caption keeps a single one.
    addTitled(grid, 1, 0, QStringLiteral("2. BRIEF CLINICAL HISTORY && PERTINENT P.E."),
              memo(record, "BRIEFCLINICALHISTORY", QStringLiteral("2. BRIEF CLINICAL HISTORY & PERTINENT P.E."), true));
    QPlainTextEdit *findings = memo(record, "PERTINENTLABFINDINGS", QStringLiteral("3. PERTINENT LAB FINDINGS"), true);
    addTitled(grid, 2, 0, QStringLiteral("3. PERTINENT LAB FINDINGS (X-RAY, ECG, AND OTHER DIAGNOSTIC PROCEDURE)"), findings);
    // The history and the course take the height; the complaint and the findings are short.
    chiefComplaint->setMaximumHeight(64);
    findings->setMaximumHeight(96);
    addTitled(grid, 3, 0, captionOf(QStringLiteral("COURSEINTHEWARD")), courseInTheWard);
    // Only rows 1 and 3, the history and the course, take extra height, at equal shares.
    grid->setRowStretch(1, 2);
    grid->setRowStretch(3, 2);
    // After confirming with this question, the button's callback saves the discharge summary for
    // the current record and user, passing on whether to copy.
    grid->addWidget(copyButton("copyHistoryButton", QStringLiteral("Overwrite Brief Clinical History and Course in the Ward?"),
                               m_dm.qry_DisSum, QStringLiteral("discharge summary"),
                               [this](bool copy) { return m_dm.saveDischargeSummary(m_refid, m_session.userid, copy); }),
                    4, 0, Qt::AlignLeft);
}

void DsTab::showPostingState(bool posted)
{
    // Posting makes only the chief complaint read-only; passing false makes it editable again.
    chiefComplaint->setReadOnly(posted);
}
