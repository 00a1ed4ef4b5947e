#pragma once

#include <QWidget>

class DateBox;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class Tdm_1;

// The "Reason for Admission" tab of the clinical summary: chief complaint (of the admission
// record), history of present illness, the pertinent past medical history as condition boxes with
// an "Others" text, and the OB/GYN history. Everything is bound to the open summary (qry_RFA)
// and the admission (qry_HospRec), which the window keeps in edit mode and saves.
class ReasonTab : public QWidget {
    Q_OBJECT
public:
    explicit ReasonTab(Tdm_1 &dm, QWidget *parent = nullptr);

    // The tab's refresh rule: enables the controls by the posting state and "NOT APPLICABLE",
    // clears the OB history while it does not apply, marks empty required boxes red. Ends with
    // refreshed(). Runs when the tab becomes active, when its boxes are left and after posting.
    void refreshControls();
    // Refreshes the tab, then rebuilds PERTINENTMEDHISTORY from the ticked conditions and the
    // others text. Runs on every condition change and in every save of the summary.
    void rebuildPastMedicalHistory();
    // The tab's required-field check: warns with the missing entries and returns false.
    bool check();

    QPlainTextEdit *chiefComplaintMemo, *historyMemo; // chief complaint, history of present illness
    QList<QCheckBox *> conditions;            // the 24 conditions, named after their columns
    QCheckBox *pastHistoryOthersBox;
    QLineEdit *pastHistoryOthersEdit;
    QCheckBox *obNotApplicableBox; // "NOT APPLICABLE"
    QList<QLineEdit *> obCounts; // gravidity to living
    DateBox *lastMenstruationDate;      // last menstruation period

signals:
    // The end of every refresh: the window's own controls follow the posting state (the ZUD
    // lookup is disabled; the posting box and the drug list's "Delete" are enabled exactly when
    // the summary is not posted).
    void refreshed(bool posted);

private:
    QWidget *buildComplaint();
    QWidget *buildPastHistory();
    QWidget *buildObHistory();
    void setObEnabled(bool enabled);

    Tdm_1 &m_dm;
};
