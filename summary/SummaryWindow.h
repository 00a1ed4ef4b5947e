#pragma once

#include "Tdm_1.h"

#include <QDialog>

#include <functional>

class DrugRecord;
class DrugsTab;
class DsTab;
class FormTab;
class KeptTyping;
class ExamTab;
class OrdersTab;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class ReasonTab;
class Session;
class SignsTab;
class StepFailures;
class Tdm_1;
class Cf4ExportDialog;
class Cf4ReadinessPanel;
class DoctorOrderDialog;
class ReportHolder;
class IcdSelectDialog;
class RefFormTab;
class RefLetterTab;

// The clinical summary window: one admission's summary is opened, saved, checked, posted and
// closed here, and the further forms of the admission are selected. Modeless and maximised; one
// instance, shown again for every patient.
class SummaryWindow : public QDialog {
    Q_OBJECT
public:
    // The forms of the left panel, numbered as the Print button knows them.
    enum Form { CF4 = 1, DischargeSummary, MedicalAbstract, ClinicalRecord, ObHistory, CF3, ReferralForm, ReferralLetter };

    SummaryWindow(Tdm_1 &dm, Session &session, QWidget *parent = nullptr);

    // What the window needs of windows made after it: the order dialog, the medicine record, and
    // the sign-in dialog the override shows (it returns whether someone signed in).
    void attach(DoctorOrderDialog &orderDialog, DrugRecord &drugRecord, std::function<bool()> signIn);
    // The report holder, made after the window: the Print button's printouts.
    void attachReport(ReportHolder &report);
    // The ICD selection window, made after the window: the referral tabs (13 and 14).
    void attachReferral(IcdSelectDialog &selection);

    qint64 refid = 0; // the admission open in the window (its hospital record id)
    int report = CF4; // the selected form
    bool prompt = false;
    bool saved = false; // the selected form's record was saved on a tab change since it was selected
    bool isShow = false;

    // An admission is open in the window: shown, and its close sequence not yet run.
    bool isOpen() const { return m_open; }

    void showAdmission();
    // The save step; returns whether the summary was written (not when it is posted, nor when
    // the user kept a summary changed elsewhere from being overwritten).
    bool saveSummary();
    void saveSelectedForm();
    void postSummary();
    bool checkTab(int tab);
    void showChosenForm(int form);
    void updateAdmissionPosting();
    void overrideUser();
    void chooseZud();
    void selectForm(int form);
    // A form button: the form, for a user whose rights cover it.
    void chooseForm(int form);
    // Esc: the window closes as by its Close button, with the close sequence.
    void reject() override;
    // The common save of the selected form's record (forms 2 to 6); false when it was refused.
    bool SaveForms(int form);
    // Print: saves what is shown, then prepares the selected form and shows its preview.
    void printSelectedForm();

    // Frame
    QLabel *patientCaption, *patientLabel, *admittedCaption, *admittedColon, *admittedLabel;
    QLabel *dischargedCaption, *dischargedColon, *dischargedLabel, *zudCaption;
    QCheckBox *postedBox;
    QComboBox *zudBox;
    QToolButton *overrideButton;
    QPushButton *cf4Button, *dischargeSummaryButton, *medicalAbstractButton, *clinicalRecordButton, *obHistoryButton, *cf3Button;
    QToolButton *referralButton;
    QTabWidget *summaryTabs;
    QPushButton *closeButton, *saveButton, *printButton;
    QPushButton *exportCf4XmlButton; // the posted summary as the insurer's CF4 XML (posting right)
    Cf4ExportDialog *cf4ExportDialog;
    Cf4ReadinessPanel *readinessPanel; // what PhilHealth would refuse in the electronic CF4
    // Tabs
    ReasonTab *reasonTab = nullptr;
    SignsTab *signsTab = nullptr;
    ExamTab *examTabA = nullptr, *examTabB = nullptr;
    OrdersTab *ordersTab = nullptr;
    DrugsTab *drugsTab = nullptr;
    DsTab *dsTab = nullptr; // tab 6; the other hospital forms' and the CF3's tabs are in formTabs
    QList<FormTab *> formTabs; // tabs 6 to 12 in order
    RefFormTab *refFormTab = nullptr;
    RefLetterTab *refLetterTab = nullptr;

signals:
    // The window has closed: the in-patient list takes over again.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    // Every way of closing (Close, Esc, the close box, program exit, opening another admission)
    // comes here: unsaved changes are settled, then the close sequence runs.
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildFormPanel();
    // Tabs 6 to 12: the discharge summary, OB history, medical abstract, clinical record and CF3.
    void buildFormTabs();
    // What choosing form 2 to 6 saves of the form before its tabs show (the CF3 copies the
    // summary's obstetric history in every time); false when the save was refused.
    bool prepareChosenForm(int form);
    // The name of form 1 to 8 in messages.
    static QString nameOf(int form);
    // Runs a write of form `form`'s record: one saved elsewhere meanwhile is overwritten only
    // when the user chooses so. Returns whether it was written.
    bool writeForm(int form, const std::function<void()> &write);
    // The save of a form's record as it stands (as choosing the form saves it).
    bool saveForm(int form);
    // Form 2 to 8 holds typing not yet written.
    bool formTyped(int form);
    // Choosing form `chosen` saves the form being left; false when that save was refused.
    bool saveLeftForm(int chosen);
    // Asks whether to save what was typed and not yet written; false when the user keeps the
    // window open (Cancel, or a save that did not go through).
    bool settleUnsavedChanges();
    // The same for what was typed in the hospital forms (2 to 6), all of them in one question.
    bool settleUnsavedForm();
    // Yes, No and (unless the program is ending) Cancel; unattended, Yes without asking.
    int askToSave(const QString &question) const;
    // Every record of the admission the window lets the user type in.
    QList<AbstractDataset *> recordsTypedIn();
    // Typing kept when the program ended unattended and its save was refused: offered back.
    void offerKeptTyping();
    void restoreKeptTyping(const KeptTyping &kept);
    // The close sequence; what fails is told with the other failures of the closing.
    void closeAdmission(StepFailures &failures);
    // Saves the medicine record without its messages; false when it was not saved.
    bool saveDrugRecordQuietly();
    // The signed-in user on this workstation, as the holder columns name them.
    Tdm_1::Holder holder() const;
    // Runs one write of the open summary: a posted summary is never written (what is pending is
    // dropped), and a stored summary changed or posted elsewhere since it was read is overwritten
    // only when the user chooses so. Returns whether the write was made.
    bool writeOpenSummary(const std::function<void()> &write);
    // After a write was refused as stale: true when it is to be made again over the stored row.
    bool resolveConflict(bool askUser);
    // Reopens the summary as stored, keeping what the user typed on the clipboard; the tabs
    // follow its state.
    void reloadKeepingTypedTexts();
    void pageChanging(int leftTab);
    void pageChanged(int tab);
    void onCurrentTabChanged(int tab);
    void activateTab(int tab);
    void drawFormButtons(int form);
    void refreshAllTabs();
    void warnOfOtherHolder();
    // The posting box shows the summary's state: ticked and locked once posted.
    void showPostingState();
    // The show step of the referral tabs: both records, the hospital's record, the diagnoses.
    void loadReferrals();
    // The referral form or letter of the tab showing (13 or 14), when one of them is; false
    // when its save was refused.
    bool saveShownReferral();
    // The pre-fill of the referral form (7) or letter (8) as it is chosen.
    void prepareReferral(int form);

    Tdm_1 &m_dm;
    Session &m_session;
    DrugRecord *m_drugRecord = nullptr;
    ReportHolder *m_report = nullptr;
    std::function<bool()> m_signIn;
    int m_activeTab = 0;         // the tab the user is on: the one a tab change leaves
    bool m_switchingTabs = false; // tabs are being hidden and shown: no tab rules meanwhile
    bool m_open = false;
    Tdm_1::Holder m_hold; // as the last save stamped the summary: the hold that closing releases
    bool m_ending = false; // the program is ending: closing can no longer be cancelled
};
