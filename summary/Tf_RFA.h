#pragma once

#include <QDialog>

#include <functional>

class DrugRecord;
class DrugsTab;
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
class Tdm_1;
class Tf_Cf4Export;
class Tf_DoctorOrder;

// The clinical summary window: one admission's summary is opened, saved, checked, posted and
// closed here, and the further forms of the admission are selected. Modeless and maximised; one
// instance, shown again for every patient.
class Tf_RFA : public QDialog {
    Q_OBJECT
public:
    // The forms of the left panel, numbered as the Print button knows them.
    enum Form { CF4 = 1, DischargeSummary, MedicalAbstract, ClinicalRecord, ObHistory, CF3, ReferralForm, ReferralLetter };

    Tf_RFA(Tdm_1 &dm, Session &session, QWidget *parent = nullptr);

    // What the window needs of windows made after it: the order dialog, the medicine record, and
    // the sign-in dialog the override shows (it returns whether someone signed in).
    void attach(Tf_DoctorOrder &orderDialog, DrugRecord &drugRecord, std::function<bool()> signIn);

    qint64 refid = 0; // the admission open in the window (its hospital record id)
    int report = CF4; // the selected form
    bool prompt = false;
    bool isShow = false;

    void FormShow();
    void SaveExecute();
    void btnSaveClick();
    void PostExecute();
    bool manageui(int tab);
    void manageui2(int form);
    void UpdatePatPosting();
    void OverrideExecute();
    void chooseZud();
    void selectForm(int form);

    // Frame
    QLabel *cxLabel36, *cxLabel37, *cxLabel35, *cxLabel103, *cxLabel101, *cxLabel100, *cxLabel176, *cxLabel102, *cxLabel58;
    QCheckBox *CF4POSTED;
    QComboBox *cxDBLookupComboBox1;
    QToolButton *cxButton13;
    QPushButton *cxButton15, *cxButton16, *cxButton17, *cxButton18, *cxButton19, *cxButton12;
    QToolButton *cxButton14;
    QTabWidget *cxPageControl1;
    QPushButton *cxButton2, *btnSave, *cxButton8;
    QPushButton *btnExportCf4Xml; // the posted summary as the insurer's CF4 XML (posting right)
    Tf_Cf4Export *f_Cf4Export;
    // Tabs
    ReasonTab *reasonTab = nullptr;
    SignsTab *signsTab = nullptr;
    ExamTab *examTabA = nullptr, *examTabB = nullptr;
    OrdersTab *ordersTab = nullptr;
    DrugsTab *drugsTab = nullptr;

signals:
    // The window has closed: the in-patient list takes over again.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildFormPanel();
    void FormClose();
    void pageChanging(int leftTab);
    void pageChanged(int tab);
    void onCurrentTabChanged(int tab);
    void activateTab(int tab);
    void drawFormButtons(int form);
    void refreshAllTabs();
    void warnOfOtherHolder();

    Tdm_1 &m_dm;
    Session &m_session;
    DrugRecord *m_drugRecord = nullptr;
    std::function<bool()> m_signIn;
    int m_activeTab = 0;         // the tab the user is on: the one a tab change leaves
    bool m_switchingTabs = false; // tabs are being hidden and shown: no tab rules meanwhile
};
