#pragma once

#include "FormTab.h"

// Tab 6, the discharge summary: the admission's chief complaint, the brief clinical history, the
// pertinent laboratory findings and the course in the ward.
class DsTab : public FormTab {
    Q_OBJECT
public:
    DsTab(Tdm_1 &dm, Session &session, QWidget *parent = nullptr);

    // The chief complaint is the admission's, written with the clinical summary: it cannot change
    // once the summary is posted.
    void showPostingState(bool posted);

    QPlainTextEdit *chiefComplaint, *courseInTheWard;
};
