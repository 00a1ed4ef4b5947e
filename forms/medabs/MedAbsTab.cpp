/*
 * Builds the medical abstract tab: a bold heading, one memo per section of qry_MedAbs laid out two
 * to a row, and a copy button whose callback forwards its bool to saveMedicalAbstract with this
 * tab's m_refid and the session's userid.
 */
#include "MedAbsTab.h"

#include "Session.h"
#include "Tdm_1.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

MedAbsTab::MedAbsTab(Tdm_1 &dm, Session &session, QWidget *parent) : FormTab(dm, session, parent)
{
    setObjectName(QStringLiteral("MedAbsTab"));
    auto *grid = new QGridLayout(this);
    auto *heading = new QLabel(QStringLiteral("ORDER OF RECORDING"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 2);
    const std::pair<const char *, const char *> sections[] = {
        {"BRIEFHISTORY", "1. BRIEF HISTORY"}, {"PHYSICALASSESSMENT", "2. PHYSICAL ASSESSMENT"}, {"IMPRESSION", "3. IMPRESSION"},
        {"MEDICATION", "4. MEDICATION"},      {"PATPROCEDURE", "5. PROCEDURES"},                {"FINALDIAGNOSIS", "6. FINAL DIAGNOSIS"},
        {"RECOMMENDATION", "7. RECOMMENDATION"}};
    // The bound 7 must match the sections array; i / 2 and i % 2 fill rows 1 to 4 two across, so i
    // = 6 (RECOMMENDATION) sits alone at row 4, column 0, leaving row 5 free for the button.
    for (int i = 0; i < 7; ++i) {
        const QString caption = QString::fromLatin1(sections[i].second);
        addTitled(grid, 1 + i / 2, i % 2, caption, memo(dm.qry_MedAbs, sections[i].first, caption));
    }
    grid->addWidget(copyButton("copyAssessmentButton", QStringLiteral("Overwrite Physical Assessment and Brief History?"),
                               m_dm.qry_MedAbs, QStringLiteral("medical abstract"),
                               [this](bool copy) { return m_dm.saveMedicalAbstract(m_refid, m_session.userid, copy); }),
                    5, 0, Qt::AlignLeft);
}
