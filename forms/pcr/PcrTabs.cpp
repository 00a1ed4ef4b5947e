/*
 * Builds the two clinical record tabs, both on qry_PCR. PcrTab1 lays out six history memos two to
 * a row with a copy button under them. PcrTab2 puts the present illness memo across the top, a
 * group of seven vital sign boxes beneath it, and the pain and neurologic memos side by side at
 * the bottom.
 */
#include "PcrTabs.h"

#include "Session.h"
#include "Tdm_1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

PcrTab1::PcrTab1(Tdm_1 &dm, Session &session, QWidget *parent) : FormTab(dm, session, parent)
{
    setObjectName(QStringLiteral("PcrTab1"));
    auto *grid = new QGridLayout(this);
    const std::pair<const char *, const char *> histories[] = {
        {"PASTMEDHISTORY", "Past Medical History"}, {"FAMHISTORY", "Family History"},
        {"OBSHISTORY", "OB-Gyne/Pediatric/Surgical History"}, {"NUTSTATUS", "Nutritional Status"},
        {"IMMUNIZATIONS", "Immunizations"},         {"CHIEFCOMP", "Chief Complaint"}};
    // i / 2 and i % 2 put the six memos in rows 0 to 2, two across, leaving row 3 for the button.
    for (int i = 0; i < 6; ++i) {
        const QString caption = QString::fromLatin1(histories[i].second);
        addTitled(grid, i / 2, i % 2, caption, memo(dm.qry_PCR, histories[i].first, caption));
    }
    // The lambda forwards the button's bool to saveClinicalRecord with this tab's m_refid and the
    // session's userid.
    grid->addWidget(copyButton("copyHistoryAndSignsButton", QStringLiteral("Overwrite Past Medical History, Neuro Examination and Vital Signs?"),
                               m_dm.qry_PCR, QStringLiteral("patient's clinical record"),
                               [this](bool copy) { return m_dm.saveClinicalRecord(m_refid, m_session.userid, copy); }),
                    3, 0, Qt::AlignLeft);
}

PcrTab2::PcrTab2(Tdm_1 &dm, Session &session, QWidget *parent) : FormTab(dm, session, parent)
{
    setObjectName(QStringLiteral("PcrTab2"));
    Dataset &record = dm.qry_PCR;
    auto *grid = new QGridLayout(this);
    addTitled(grid, 0, 0, QStringLiteral("Brief History of Present Illness/Medico Legal Case"),
              memo(record, "NOI", QStringLiteral("Brief History of Present Illness/Medico Legal Case")), 1, 2);
    auto *vitals = new QGroupBox(QStringLiteral("Vital Signs"), this);
    auto *vitalGrid = new QGridLayout(vitals);
    const std::pair<const char *, const char *> signs[] = {{"BP", "BP"}, {"RR", "RR"}, {"HR", "HR"}, {"TEMP", "TEMP"},
                                                           {"WT", "WT"}, {"HT", "HT"}, {"AUTOSATURATION", "O2 Saturation (%)"}};
    // Label and box pairs share row 0, so AUTOSATURATION (i = 6) takes columns 12 and 13.
    for (int i = 0; i < 7; ++i) {
        vitalGrid->addWidget(new QLabel(QString::fromLatin1(signs[i].second)), 0, i * 2);
        vitalGrid->addWidget(textBox(record, signs[i].first, QString::fromLatin1(signs[i].second), true), 0, i * 2 + 1);
    }
    grid->addWidget(vitals, 1, 0, 1, 2);
    addTitled(grid, 2, 0, QStringLiteral("Pain Assessment (if applicable)"),
              memo(record, "PAINASSESS", QStringLiteral("Pain Assessment (if applicable)")));
    addTitled(grid, 2, 1, QStringLiteral("Neurologic Exam (if applicable)"),
              memo(record, "NEUROEXAM", QStringLiteral("Neurologic Exam (if applicable)")));
    // Only the memo rows stretch; the vital signs row keeps its natural height.
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
}
