/*
 * Builds and runs the clinical summary window. It holds fifteen tab pages, a left column of form
 * buttons, a header with the patient, the posting box and the ZUD lookup, and bottom buttons to
 * save, print, export and close. Choosing a form (selectForm) saves what is being left, then
 * manageui2 hides every tab, shows that form's pages and activates the first one.
 * onCurrentTabChanged then runs pageChanging, which saves, and pageChanged, which refreshes the
 * CF4 tabs. Every summary write goes through writeOpenSummary, which refuses a posted summary and
 * settles stale-row refusals through resolveConflict. attach, attachReport and attachReferral must
 * run before the window is first shown, because FormShow and the tab rules use what they create.
 */
#include "Tf_RFA.h"

#include "AppExit.h"
#include "Bindings.h"
#include "Cf3Tabs.h"
#include "Cf4ReadinessPanel.h"
#include "DrugRecord.h"
#include "DrugsTab.h"
#include "DsTab.h"
#include "ExamTab.h"
#include "Guard.h"
#include "IcdListPanel.h"
#include "KeptTyping.h"
#include "MedAbsTab.h"
#include "ObTab.h"
#include "OrdersTab.h"
#include "PcrTabs.h"
#include "ReasonTab.h"
#include "RecordConflict.h"
#include "Rights.h"
#include "RefFormTab.h"
#include "RefLetterTab.h"
#include "Session.h"
#include "SignsTab.h"
#include "Steps.h"
#include "Tdm_1.h"
#include "Tf_Cf4Export.h"
#include "Tf_Report.h"
#include "Workstation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Tab indexes of the six CF4 pages. TabCount covers all fifteen pages: 6 to 12 are the hospital
// forms and the CF3, 13 and 14 the referral form and letter.
enum Tab { Reason, Signs, ExamA, ExamB, Orders, Drugs, TabCount = 15 };

// Indexed by tab. "&&" shows a single ampersand, since Qt takes a lone "&" in a tab caption as a
// shortcut marker.
const char *const tabCaptions[TabCount] = {"Reason for Admission", "Pertinent Signs and Symptoms / ROS", "Physical Examination A",
                                           "Physical Examination B", "Doctors Order", "Drugs and Medicine",
                                           "Discharge Summary", "OB History and Physical Examination", "Medical Abstract",
                                           "Patient's Clinical Record I", "Patient's Clinical Record II",
                                           "Prenatal Consultation", "Delivery Outcome && Postpartum Care", "Refferal Form",
                                           "Refferal Letter"};

// The tabs of each form, the one activated first, and the Print button's caption.
struct FormPages {
    // Tab indexes the form shows; manageui2 activates the first one.
    QList<int> tabs;
    // Print button caption, again with "&&" for one ampersand.
    const char *print;
};
// Precondition: form is 1 to 8 (CF4 to ReferralLetter), as entry form - 1 is read. Example: form 4
// (ClinicalRecord) gives entry 3, tabs 9 and 10, "Print PCR".
const FormPages &pagesOf(int form)
{
    // The table is built once on first call and kept in form-number order.
    static const FormPages forms[] = {
        {{0, 1, 2, 3, 4, 5}, "Print CF4"}, {{6}, "Print Discharge Summary"}, {{8}, "Print Medical Abstract"},
        {{9, 10}, "Print PCR"},            {{7}, "Print OB History && PE"},  {{11, 12}, "Print CF3"},
        {{13}, "Print Refferal Form"},     {{14}, "Print Refferal Letter"},
    };
    return forms[form - 1];
}

// Long pages scroll inside the tab widget instead of growing the window. setWidgetResizable lets
// the page widen with the area, and the area takes ownership of the page.
QWidget *scrolled(QWidget *page)
{
    auto *area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

// Only the tabs and buttons that need no later window are built here. The orders, drugs and
// referral pages stay empty placeholders until attach and attachReferral replace them.
Tf_RFA::Tf_RFA(Tdm_1 &dm, Session &session, QWidget *parent) : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("f_RFA"));
    setWindowTitle(QStringLiteral("Patient's Clinical Summary"));
    // Modeless, so the rest of the program stays usable while a summary is open.
    setModal(false);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    reasonTab = new ReasonTab(dm);
    signsTab = new SignsTab(dm);
    // One tab class serves both examination pages, told apart by the tab index it is given.
    examTabA = new ExamTab(dm, ExamA);
    examTabB = new ExamTab(dm, ExamB);
    cxPageControl1->addTab(scrolled(reasonTab), QString::fromLatin1(tabCaptions[Reason]));
    cxPageControl1->addTab(scrolled(signsTab), QString::fromLatin1(tabCaptions[Signs]));
    cxPageControl1->addTab(scrolled(examTabA), QString::fromLatin1(tabCaptions[ExamA]));
    cxPageControl1->addTab(scrolled(examTabB), QString::fromLatin1(tabCaptions[ExamB]));
    // Tabs 4 and 5 come with attach(); the further forms' tabs are pages of their own.
    for (int tab = Orders; tab < TabCount; ++tab)
        cxPageControl1->addTab(new QWidget, QString::fromLatin1(tabCaptions[tab]));
    // Must follow the placeholder loop, because it replaces placeholders 6 to 12 by index.
    buildFormTabs();

    cxButton2 = new QPushButton(QStringLiteral("&Close"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    cxButton8 = new QPushButton(QStringLiteral("Print"), this);
    cxButton8->setObjectName(QStringLiteral("cxButton8"));
    btnExportCf4Xml = new QPushButton(QStringLiteral("Export CF4 XML…"), this);
    btnExportCf4Xml->setObjectName(QStringLiteral("btnExportCf4Xml"));
    f_Cf4Export = new Tf_Cf4Export(dm, session, this);
    // Keeps Enter typed in a box from pressing one of these buttons, as a dialog's push buttons
    // otherwise take it.
    for (QPushButton *button : {cxButton2, btnSave, cxButton8, btnExportCf4Xml})
        button->setAutoDefault(false);
    // Only its claim-readiness button goes in the bottom row; the panel itself is added above that
    // row.
    readinessPanel = new Cf4ReadinessPanel(dm, session, this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(readinessPanel->btnClaimReadiness);
    bottom->addStretch(1);
    bottom->addWidget(btnExportCf4Xml);
    bottom->addWidget(cxButton8);
    bottom->addWidget(btnSave);
    bottom->addWidget(cxButton2);

    auto *middle = new QHBoxLayout;
    middle->addWidget(buildFormPanel());
    middle->addWidget(cxPageControl1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    layout->addLayout(middle, 1);
    layout->addWidget(readinessPanel);
    layout->addLayout(bottom);

    // Close goes through QWidget::close, and so through closeEvent and its close sequence.
    connect(cxButton2, &QPushButton::clicked, this, &QWidget::close);
    connect(btnSave, &QPushButton::clicked, this, guard([this] { btnSaveClick(); }));
    connect(cxButton8, &QPushButton::clicked, this, guard([this] { cxButton8Click(); }));
    connect(btnExportCf4Xml, &QPushButton::clicked, this, guard([this] {
                // Exports only for a user with the posting right.
                if (mayUse(m_session, Right::Posting))
                    f_Cf4Export->exportAdmission(refid);
            }));
    // The claim readiness checks what is shown: a draft is saved first, as the Print button does.
    connect(readinessPanel, &Cf4ReadinessPanel::checkRequested, this, guard([this] {
                // The save below shows no success message. The scope guard puts the old prompt
                // back however the lambda leaves, an exception included.
                const auto restorePrompt = qScopeGuard([this, shown = std::exchange(prompt, false)] { prompt = shown; });
                // A posted summary is checked as stored. Otherwise a save that fails or is refused
                // skips the check.
                if (m_dm.summaryPosted() || SaveExecute())
                    readinessPanel->check(refid);
            }));
    // Moves to the tab the readiness panel names. The CF4 is selected first because only its pages
    // can be visible then.
    connect(readinessPanel, &Cf4ReadinessPanel::mendRequested, this, [this](int tab) {
        guarded([&] {
            if (report != CF4)
                selectForm(CF4);
            // A tab still hidden (for example with only the Drugs tab shown at a pharmacy
            // location) is not made current.
            if (cxPageControl1->isTabVisible(tab))
                cxPageControl1->setCurrentIndex(tab);
        });
    });
    // What the export refuses is listed in the readiness panel.
    connect(f_Cf4Export, &Tf_Cf4Export::refused, readinessPanel, &Cf4ReadinessPanel::showProblems);
    // Closing the window empties the panel for the next admission.
    connect(this, &Tf_RFA::closed, readinessPanel, &Cf4ReadinessPanel::clear);
    // Connected to clicked, not toggled: showPostingState's setChecked emits no clicked signal, so
    // it never re-enters PostExecute.
    connect(CF4POSTED, &QCheckBox::clicked, this, guard([this] { PostExecute(); }));
    connect(cxButton13, &QToolButton::clicked, this, guard([this] { OverrideExecute(); }));
    connect(cxDBLookupComboBox1, &QComboBox::activated, this, guard([this] { chooseZud(); }));
    connect(cxPageControl1, &QTabWidget::currentChanged, this, [this](int tab) { onCurrentTabChanged(tab); });
    // Each refresh of the reason tab locks the ZUD box again, even after the override opened it.
    // The posting box and medicine deletion follow the posted state.
    connect(reasonTab, &ReasonTab::refreshed, this, [this](bool posted) {
        cxDBLookupComboBox1->setEnabled(false);
        CF4POSTED->setEnabled(!posted);
        // drugsTab is null until attach has run.
        if (drugsTab)
            drugsTab->DeleteMeds->setEnabled(!posted);
    });
    // Holds stamped from this workstation belong to a program that is gone (the summary open
    // here aside, when the override signs someone in).
    connect(&session, &Session::signedIn, this, guard([this] { m_dm.releaseWorkstationHolds(GetIPAddress(), m_open ? refid : 0); }));
    // The program ends another way than by the main window (a sign-in given up): the window
    // still closes properly.
    connect(&AppExit::instance(), &AppExit::terminating, this, [this] {
        // While m_ending is set, closeEvent cannot be cancelled: askToSave offers no Cancel, and a
        // refused save still closes. It is cleared once close() returns.
        m_ending = true;
        close();
        m_ending = false;
    });
}

// Patient caption across columns 1 to 3, admission and discharge rows below. Column 3 stretches,
// which pushes the posting box and the ZUD row to column 4.
QWidget *Tf_RFA::buildHeader()
{
    auto *header = new QWidget(this);
    auto *grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto label = [header](const char *name, const QString &text = {}) {
        auto *created = new QLabel(text, header);
        created->setObjectName(QString::fromLatin1(name));
        return created;
    };
    cxLabel36 = label("cxLabel36", QStringLiteral("PATIENT :"));
    cxLabel37 = label("cxLabel37");
    QFont bold = cxLabel37->font();
    bold.setBold(true);
    cxLabel37->setFont(bold);
    cxLabel35 = label("cxLabel35", QStringLiteral("ADMITTED"));
    cxLabel103 = label("cxLabel103", QStringLiteral(":"));
    cxLabel101 = label("cxLabel101");
    cxLabel100 = label("cxLabel100", QStringLiteral("DISCHARGED"));
    cxLabel176 = label("cxLabel176", QStringLiteral(":"));
    cxLabel102 = label("cxLabel102");
    cxLabel58 = label("cxLabel58", QStringLiteral("ZUD"));

    // Not bound to a column: PostExecute and showPostingState set its state.
    CF4POSTED = new QCheckBox(QStringLiteral("POST CLINICAL SUMMARY"), header);
    CF4POSTED->setObjectName(QStringLiteral("CF4POSTED"));
    cxDBLookupComboBox1 = new QComboBox(header);
    cxDBLookupComboBox1->setObjectName(QStringLiteral("cxDBLookupComboBox1"));
    cxDBLookupComboBox1->setMinimumWidth(260);
    // Enabled only by OverrideExecute on an unposted summary.
    cxDBLookupComboBox1->setEnabled(false);
    bindLookup(cxDBLookupComboBox1, m_dm.brw_ZUD, QStringLiteral("ID"), QStringLiteral("NAME"), m_dm.qry_RFA,
               QStringLiteral("ZUDID"));
    cxButton13 = new QToolButton(header);
    cxButton13->setObjectName(QStringLiteral("cxButton13"));
    cxButton13->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    cxButton13->setToolTip(QStringLiteral("Override"));

    grid->addWidget(cxLabel36, 0, 0);
    grid->addWidget(cxLabel37, 0, 1, 1, 3);
    grid->addWidget(cxLabel35, 1, 0);
    grid->addWidget(cxLabel103, 1, 1);
    grid->addWidget(cxLabel101, 1, 2);
    grid->addWidget(cxLabel100, 2, 0);
    grid->addWidget(cxLabel176, 2, 1);
    grid->addWidget(cxLabel102, 2, 2);
    grid->setColumnStretch(3, 1);
    grid->addWidget(CF4POSTED, 0, 4);
    auto *zud = new QHBoxLayout;
    zud->addWidget(cxLabel58);
    zud->addWidget(cxDBLookupComboBox1);
    zud->addWidget(cxButton13);
    grid->addLayout(zud, 1, 4);
    return header;
}

// The buttons are stacked in a different order from the form numbers; the pairs below tie each
// button to its number. The referral button is a tool button whose menu holds the letter and the
// form.
QWidget *Tf_RFA::buildFormPanel()
{
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    const auto formButton = [panel, column](const char *name, const QString &caption) {
        auto *button = new QPushButton(caption, panel);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        button->setMinimumHeight(40);
        column->addWidget(button);
        return button;
    };
    cxButton15 = formButton("cxButton15", QStringLiteral("CF4"));
    cxButton17 = formButton("cxButton17", QStringLiteral("Medical Abstract "));
    cxButton18 = formButton("cxButton18", QStringLiteral("Patient's Clinical Record"));
    cxButton19 = formButton("cxButton19", QStringLiteral("OB History and PE"));
    cxButton16 = formButton("cxButton16", QStringLiteral("Discharge Summary"));
    cxButton12 = formButton("cxButton12", QStringLiteral("CF3"));
    cxButton14 = new QToolButton(panel);
    cxButton14->setObjectName(QStringLiteral("cxButton14"));
    cxButton14->setText(QStringLiteral("Refferal"));
    // A click opens the menu at once, with no separate arrow to press.
    cxButton14->setPopupMode(QToolButton::InstantPopup);
    cxButton14->setMinimumHeight(40);
    cxButton14->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *referrals = new QMenu(cxButton14);
    QAction *letter = referrals->addAction(QStringLiteral("Refferal Letter"));
    letter->setObjectName(QStringLiteral("RefferalLetter"));
    QAction *form = referrals->addAction(QStringLiteral("Refferal Form"));
    form->setObjectName(QStringLiteral("RefferalForm"));
    cxButton14->setMenu(referrals);
    column->addWidget(cxButton14);
    column->addStretch(1);

    // Maps each push button to its form number. The referral menu items are connected separately
    // below.
    const std::pair<QPushButton *, int> buttons[] = {{cxButton15, CF4},           {cxButton16, DischargeSummary},
                                                     {cxButton17, MedicalAbstract}, {cxButton18, ClinicalRecord},
                                                     {cxButton19, ObHistory},      {cxButton12, CF3}};
    for (const auto &[button, number] : buttons)
        connect(button, &QPushButton::clicked, this, guard([this, number = number] { chooseForm(number); }));
    connect(letter, &QAction::triggered, this, guard([this] { chooseForm(ReferralLetter); }));
    connect(form, &QAction::triggered, this, guard([this] { chooseForm(ReferralForm); }));
    return panel;
}

// formTabs[i] is tab i + 6, so the list order must match tabCaptions 6 to 12.
void Tf_RFA::buildFormTabs()
{
    dsTab = new DsTab(m_dm, m_session);
    formTabs = {dsTab,
                new ObTab(m_dm, m_session),
                new MedAbsTab(m_dm, m_session),
                new PcrTab1(m_dm, m_session),
                new PcrTab2(m_dm, m_session),
                new PrenatalTab(m_dm, m_session),
                new DeliveryTab(m_dm, m_session)};
    // Deleting a placeholder removes its tab. Inserting at the same index then keeps every later
    // tab where it was.
    for (int tab = 6; tab <= 12; ++tab) {
        delete cxPageControl1->widget(tab);
        cxPageControl1->insertTab(tab, scrolled(formTabs[tab - 6]), QString::fromLatin1(tabCaptions[tab]));
    }
}

// Called only for forms 2 to 6. Every form tab is pointed at the open admission before the chosen
// form's record is saved.
bool Tf_RFA::prepareChosenForm(int form)
{
    for (FormTab *tab : std::as_const(formTabs))
        tab->setAdmission(refid);
    // Only the discharge summary page shows the summary's posting state.
    if (form == DischargeSummary)
        dsTab->showPostingState(m_dm.summaryPosted());
    return saveForm(form);
}

// Precondition: form is 1 to 8, as names[form - 1] is read. Example: form 5 gives "OB history".
QString Tf_RFA::nameOf(int form)
{
    static const char *const names[] = {"clinical summary", "discharge summary", "medical abstract", "patient's clinical record",
                                        "OB history",       "CF3",               "referral form",    "referral letter"};
    return QString::fromLatin1(names[form - CF4]);
}

// printedRecord(form) is dereferenced, so the form must have a record.
bool Tf_RFA::writeForm(int form, const std::function<void()> &write)
{
    return RecordConflict::write(m_dm, *m_dm.printedRecord(form), refid, nameOf(form), write);
}

// Forms 2 to 5 pass false as the third argument; the CF3 and the referrals take no such argument.
// The CF4 and any other number write nothing and count as saved.
bool Tf_RFA::saveForm(int form)
{
    // Read once so that each lambda, capturing by reference, writes under the same user.
    const qint32 user = m_session.userid;
    switch (form) {
    case DischargeSummary:
        return writeForm(form, [&] { m_dm.saveDischargeSummary(refid, user, false); });
    case MedicalAbstract:
        return writeForm(form, [&] { m_dm.saveMedicalAbstract(refid, user, false); });
    case ClinicalRecord:
        return writeForm(form, [&] { m_dm.saveClinicalRecord(refid, user, false); });
    case ObHistory:
        return writeForm(form, [&] { m_dm.saveObHistory(refid, user, false); });
    case CF3:
        return writeForm(form, [&] { m_dm.saveCf3(refid, user); });
    case ReferralForm:
    case ReferralLetter:
        return writeForm(form, [&] { m_dm.saveReferral(*m_dm.printedRecord(form), refid, user); });
    default:
        return true;
    }
}

// A form counts as typed only when its record exists and is open.
bool Tf_RFA::formTyped(int form)
{
    const Dataset *record = m_dm.printedRecord(form);
    if (!record || !record->isActive())
        return false;
    // A hospital form's new row is only a start until its form is chosen (which saves it); a
    // referral record's, once its menu item filled it.
    if (form <= CF3 && record->state() == AbstractDataset::State::Insert)
        return false;
    // referralChanged decides for every form that reaches here, hospital forms included.
    return m_dm.referralChanged(*record);
}

// Nothing to save when the same form is chosen again, when the CF4 is the one left (its summary is
// saved by the chosen form's own steps), or when the form left holds no typing.
bool Tf_RFA::saveLeftForm(int chosen)
{
    if (chosen == report || report == CF4 || !formTyped(report))
        return true;
    return saveForm(report);
}

// Precondition: called once, before the window is first shown.
void Tf_RFA::attach(Tf_DoctorOrder &orderDialog, DrugRecord &drugRecord, std::function<bool()> signIn)
{
    m_drugRecord = &drugRecord;
    m_signIn = std::move(signIn);
    ordersTab = new OrdersTab(m_dm, m_session, orderDialog);
    drugsTab = new DrugsTab(m_dm, drugRecord);
    // Deleting the current page moves the current index and emits currentChanged. The flag keeps
    // the tab rules from running on that.
    m_switchingTabs = true;
    for (const auto &[tab, page] : {std::pair<int, QWidget *>{Orders, ordersTab}, {Drugs, drugsTab}}) {
        delete cxPageControl1->widget(tab);
        cxPageControl1->insertTab(tab, page, QString::fromLatin1(tabCaptions[tab]));
    }
    m_switchingTabs = false;
}

void Tf_RFA::attachReport(Tf_Report &report)
{
    m_report = &report;
}

namespace {
// The same indexes pagesOf gives for forms 7 and 8.
constexpr int referralFormTab = 13, referralLetterTab = 14;
} // namespace

// Precondition: called before the window is shown, as loadReferrals uses both tabs.
void Tf_RFA::attachReferral(Tf_brwICD &selection)
{
    refFormTab = new RefFormTab(m_dm, m_session, selection);
    refLetterTab = new RefLetterTab(m_dm);
    m_switchingTabs = true;
    for (const auto &[tab, page] : {std::pair<int, QWidget *>{referralFormTab, refFormTab}, {referralLetterTab, refLetterTab}}) {
        delete cxPageControl1->widget(tab);
        cxPageControl1->insertTab(tab, scrolled(page), QString::fromLatin1(tabCaptions[tab]));
        // Hidden until a referral is chosen; manageui2 then shows the one it needs.
        cxPageControl1->setTabVisible(tab, false);
    }
    m_switchingTabs = false;
}

// Opens both referral records before each tab is pointed at the admission.
void Tf_RFA::loadReferrals()
{
    m_dm.openReferrals(refid);
    refFormTab->icdList->setAdmission(refid);
    refLetterTab->setAdmission(refid);
}

// Decided by m_activeTab, the tab the last tab change settled on, not by the selected form.
bool Tf_RFA::saveShownReferral()
{
    if (m_activeTab == referralFormTab)
        return saveForm(ReferralForm);
    if (m_activeTab == referralLetterTab)
        return saveForm(ReferralLetter);
    return true;
}

// The form's pre-fill takes the ZUD box's shown text; the letter's takes only the admission.
void Tf_RFA::prepareReferral(int form)
{
    if (form == ReferralForm)
        m_dm.fillReferralForm(refid, cxDBLookupComboBox1->currentText());
    else
        m_dm.fillReferralLetter(refid);
}

// This stamp goes on the summary at each save, and findOtherHolder compares it to the stored hold.
Tdm_1::Holder Tf_RFA::holder() const
{
    return {m_session.userid, m_session.username, GetIPAddress()};
}

// The save step: stamps, then writes the summary and the admission record; the message, when
// asked for, only once both are written.
bool Tf_RFA::SaveExecute()
{
    // Set by stampSummary; true makes the message say "Created" rather than "Updated".
    bool created = false;
    const Tdm_1::Holder stamp = holder();
    const bool written = writeOpenSummary([&] {
        inStep(QStringLiteral("Saving the clinical summary"), [&] {
            // The stamp, PastMedsExecute and the write all sit inside the retried lambda, so a
            // stale refusal repeats all three.
            created = m_dm.stampSummary(refid, stamp);
            reasonTab->PastMedsExecute();
            m_dm.writeSummary(refid);
        });
    });
    // Replaced only after a successful write, so FormClose releases the hold this window last
    // stamped.
    if (written)
        m_hold = stamp;
    // prompt is false on every silent save (tab change, form choice, print, readiness check), so
    // only an explicit Save shows this.
    if (written && prompt)
        Messages::information(created ? QStringLiteral("Created successfully") : QStringLiteral("Updated successfully"));
    return written;
}

// A posted summary's pending edits are dropped and false is returned without any write attempt.
bool Tf_RFA::writeOpenSummary(const std::function<void()> &write)
{
    if (m_dm.summaryPosted()) {
        m_dm.discardSummaryEdits();
        return false;
    }
    // The first StaleRowError may be overwritten unasked when only stamps changed; every later one
    // goes to the user. The loop ends on a successful write or on any false from resolveConflict.
    // Other exceptions leave through the caller.
    for (int attempt = 0;; ++attempt) {
        try {
            write();
            return true;
        } catch (const StaleRowError &) {
            // Only the first refusal may be settled unasked: a row that keeps refusing is the user's call.
            if (!resolveConflict(attempt > 0))
                return false;
        }
    }
}

// Returns false when the summary is posted elsewhere, the user reloads, or the user cancels. A
// stored row that has vanished throws instead.
bool Tf_RFA::resolveConflict(bool askUser)
{
    // Fills brw_StoredRFA with the stored row; its result decides whether the unasked overwrite is
    // allowed.
    const bool contentChanged = m_dm.readStoredSummary();
    const Dataset &stored = m_dm.brw_StoredRFA;
    // Thrown rather than returned, so the caller's step reporting shows it as a failure.
    if (stored.recordCount() == 0)
        throw DbError(QStringLiteral("The clinical summary is no longer in the database; nothing was written."));
    // Posted elsewhere: the screen takes the stored, posted state and the typing moves to the
    // clipboard.
    if (stored[u"CF4POSTED"].isY()) {
        reloadKeepingTypedTexts();
        Messages::warning(QStringLiteral("This clinical summary was posted by %1 at %2 and can no longer change.\r\n\r\n"
                                         "It is shown as posted; what you typed and had not saved is on the clipboard.")
                              .arg(stored[u"POSTEDBYNAME"].asString(), Values::mdyTime12(stored[u"CF4POSTEDDATETIME"].asDateTime())));
        return false;
    }
    // Another workstation only stamped it (opened or saved it unchanged): nothing of theirs is lost.
    if (!contentChanged && !askUser) {
        // Only reached on the first attempt with unchanged content.
        m_dm.overwriteStoredSummary();
        return true;
    }
    // The last writer still holds the row from a known address: the question then names that
    // workstation; otherwise the address is left empty.
    const bool heldThere = stored[u"RECORDHOLDERID"].asInteger() == stored[u"UPDATEDBY"].asInteger() &&
                           !stored[u"RECORDHOLDERIP"].isBlank();
    switch (RecordConflict::ask(QStringLiteral("summary"), heldThere ? stored[u"RECORDHOLDERIP"].asString() : QString(),
                                stored[u"UPDATEDBYNAME"].asString(), stored[u"UPDATEDDATETIME"].asDateTime())) {
    case RecordConflict::Overwrite:
        m_dm.overwriteStoredSummary();
        return true;
    case RecordConflict::Reload:
        reloadKeepingTypedTexts();
        return false;
    case RecordConflict::Cancel:
        break;
    }
    // Cancel also ends here, so writeOpenSummary stops trying.
    return false; // the typing stays on screen, not written
}

// Precondition: attach has run, since the medicine record and all tabs are used.
void Tf_RFA::reloadKeepingTypedTexts()
{
    // Joined with blank lines between texts. An empty list leaves the clipboard as it was.
    const QStringList typed = m_dm.summaryTextsTyped();
    if (!typed.isEmpty())
        QApplication::clipboard()->setText(typed.join(QStringLiteral("\n\n")));
    // Everything a printout reads is read again: the summary, the admission and the medicine lines.
    m_dm.reloadSummary(refid);
    m_drugRecord->load(refid);
    refreshAllTabs();
}

void Tf_RFA::btnSaveClick()
{
    // Left true after the click; every silent save clears it first.
    prompt = true;
    // A posted summary cannot change: only the shown referral is saved, and a refused save ends
    // the click.
    if (m_dm.summaryPosted()) {
        if (!saveShownReferral())
            return;
        Messages::information(QStringLiteral("Saved successfully"));
    } else {
        // The medicine record is saved with its messages only while the CF4 is the selected form.
        if (report == CF4) {
            m_dm.promptSaveDrugs = true;
            m_drugRecord->save();
            m_dm.promptSaveDrugs = false;
        }
        if (SaveExecute())
            saveShownReferral();
    }
    // Runs after either branch, even when the summary save was refused.
    SaveForms(report);
}

// A form with no form record counts as saved.
bool Tf_RFA::SaveForms(int form)
{
    if (!m_dm.formRecord(form))
        return true;
    return writeForm(form, [&] { m_dm.saveFormUpdate(form, refid, m_session.userid); });
}

void Tf_RFA::cxButton8Click()
{
    // Printing needs the posting right.
    if (!mayUse(m_session, Right::Posting))
        return;
    // What prints is what is shown and stored: a save that fails or is not made stops the print.
    if (!m_dm.summaryPosted()) {
        // Silent save: prompt is false during it and restored after.
        const auto restorePrompt = qScopeGuard([this, shown = std::exchange(prompt, false)] { prompt = shown; });
        if (!SaveExecute())
            return;
    }
    // The referral and the form must both save before printing; attachReport must have set
    // m_report.
    if (!saveShownReferral() || !SaveForms(report))
        return;
    m_report->printForm(report, refid);
}

// Runs when posting starts and again in FormClose, so the admission's posting state follows the
// summary.
void Tf_RFA::UpdatePatPosting()
{
    m_dm.updatePatPosting(refid);
}

// Tabs 6 and above have no check and pass.
bool Tf_RFA::manageui(int tab)
{
    switch (tab) {
    case Reason:
        return reasonTab->check();
    case Signs:
        return signsTab->check();
    case ExamA:
        return examTabA->check();
    case ExamB:
        return examTabB->check();
    case Orders:
        return ordersTab->check();
    case Drugs:
        return drugsTab->check();
    default:
        return true;
    }
}

// Unticking the box does nothing. A posted summary's box is disabled, so a click comes only from
// an unposted one being ticked.
void Tf_RFA::PostExecute()
{
    // The box is not bound: the summary is marked posted only once everything below has passed.
    if (!CF4POSTED->isChecked())
        return;
    // Without the right, the box goes back to the stored state.
    if (!mayUse(m_session, Right::Posting)) {
        showPostingState();
        return;
    }
    // However posting ends short of step 8, the box shows the summary as it stands.
    auto showStateOnFailure = qScopeGuard([this] { showPostingState(); });
    // Posting needs a discharge time on the patient row.
    if (m_dm.brw_Patient[u"DATETIMEDISCHARGED"].isNull()) {
        showPostingState();
        Messages::warning(QStringLiteral("Patient is not yet discharged! Cannot post CF4 at the moment."));
        return;
    }
    // The admission's posting state and the medicine record are updated before the checks, so they
    // run even when a check then fails.
    m_dm.promptSaveDrugs = false;
    UpdatePatPosting();
    m_drugRecord->save();
    // All six CF4 tabs are checked in order; the first failing one stops the post.
    for (int tab = Reason; tab <= Drugs; ++tab) {
        if (!manageui(tab)) {
            showPostingState();
            Messages::warning(QStringLiteral("Pls. fill in all required fields! Cannot post CF4 at the moment."));
            return;
        }
    }
    // A refused or failed save stops the post before the user is asked.
    if (!SaveExecute())
        return;
    // On No, qry_RFA's pending changes are cancelled and it is put back into editing.
    if (!Messages::confirm(QStringLiteral("Note: No changes can be made after posting. Do you want to continue?"))) {
        m_dm.qry_RFA.cancel();
        m_dm.qry_RFA.edit();
        return;
    }
    // The admission shows the summary posted at once, not only when the window closes.
    const auto post = [this] { m_dm.postSummary(refid, m_session.userid); };
    if (!writeOpenSummary([&post] { inStep(QStringLiteral("Posting the clinical summary"), post); }))
        return;
    // From here the box already shows "posted", so the guard is not needed.
    showStateOnFailure.dismiss();
    Messages::information(QStringLiteral("Patient Clinical Summary has been posted successfully!"));
    // A user with pharmacy access lands on Drugs, anyone else on Reason.
    activateTab(m_dm.brw_User[u"PHARMACYACCESS"].isY() ? Drugs : Reason);
    refreshAllTabs();
}

void Tf_RFA::showPostingState()
{
    const bool posted = m_dm.summaryPosted();
    CF4POSTED->setChecked(posted);
    CF4POSTED->setEnabled(!posted);
    // Export is offered only for a posted summary.
    btnExportCf4Xml->setEnabled(posted);
}

// Precondition: attach has run, since the orders and drugs tabs are used.
void Tf_RFA::refreshAllTabs()
{
    showPostingState();
    reasonTab->UIRFAExecute();
    signsTab->UIROSExecute();
    examTabA->activate();
    examTabB->activate();
    ordersTab->UIDRORDERExecute();
    drugsTab->UIDRUGSExecute();
}

void Tf_RFA::OverrideExecute()
{
    // Its result is not used; the ZUD box opens for any unposted summary.
    m_signIn();
    // A posted summary's user can no longer change.
    cxDBLookupComboBox1->setEnabled(!m_dm.summaryPosted());
}

// On a posted summary, writeOpenSummary drops the choice and writes nothing.
void Tf_RFA::chooseZud()
{
    writeOpenSummary([this] { m_dm.chooseZud(); });
}

void Tf_RFA::chooseForm(int form)
{
    // The CF4 needs no right; every other form needs FurtherForms.
    if (form == CF4 || mayUse(m_session, Right::FurtherForms))
        selectForm(form);
}

// The order of the steps matters: manageui2 activates a tab, and the tab-changing rule then runs
// with the form selected at that moment.
void Tf_RFA::selectForm(int form)
{
    // The form being left keeps nothing unwritten; a refused save keeps the user on it.
    if (!saveLeftForm(form))
        return;
    // Each case sets prompt false before any save, so form changes save silently.
    switch (form) {
    case CF4:
        prompt = false;
        // During FormShow, isShow skips this save; FormShow saves at its end.
        if (!isShow)
            SaveExecute();
        report = CF4;
        saved = false;
        manageui2(CF4);
        break;
    case CF3:
        // Still the CF4 while its tab is left: the CF4's tab rule runs once more.
        prompt = false;
        // Saved before prepareChosenForm, so the form is prepared over a stored summary.
        SaveExecute();
        if (!prepareChosenForm(CF3))
            return;
        // report is still the old form here. For a CF4 left this way, the tab rule saves the
        // summary and checks the tab once more.
        manageui2(CF3);
        report = CF3;
        break;
    // No summary save or preparation; the pre-fill follows manageui2. The return comes before the
    // saved reset below, so saved keeps its value.
    case ReferralForm:
    case ReferralLetter:
        report = form;
        manageui2(form);
        cxButton8->setText(QString::fromLatin1(pagesOf(form).print));
        prepareReferral(form);
        return;
    default:
        prompt = false;
        SaveExecute();
        if (!prepareChosenForm(form))
            return;
        // Set before manageui2, unlike the CF3. Example: leaving tab 0 for the medical abstract,
        // pageChanging sees report 3, skips the CF4 steps and, with saved false, saves form 3
        // through SaveForms.
        report = form;
        saved = false;
        manageui2(form);
        break;
    }
    // For the CF3 this clears saved after its tabs showed, so the next tab change saves its
    // record.
    if (form != ReferralForm && form != ReferralLetter)
        saved = false;
    cxButton8->setText(QString::fromLatin1(pagesOf(form).print));
}

// Form 0 draws every button unselected, as manageui2 does at a pharmacy location.
void Tf_RFA::drawFormButtons(int form)
{
    const std::pair<QAbstractButton *, QList<int>> buttons[] = {
        {cxButton15, {CF4}},       {cxButton16, {DischargeSummary}}, {cxButton17, {MedicalAbstract}}, {cxButton18, {ClinicalRecord}},
        {cxButton19, {ObHistory}}, {cxButton12, {CF3}},             {cxButton14, {ReferralForm, ReferralLetter}}};
    for (const auto &[button, forms] : buttons) {
        // The selected form's button is drawn flat.
        const bool selected = forms.contains(form);
        if (auto *push = qobject_cast<QPushButton *>(button))
            push->setFlat(selected);
        else
            static_cast<QToolButton *>(button)->setAutoRaise(selected);
        // Set on every button each time, so the previous selection is cleared.
        button->setProperty("selectedForm", selected);
    }
}

void Tf_RFA::manageui2(int form)
{
    // Hiding every tab can move the current index; the flag keeps the tab rules from running on
    // it.
    m_switchingTabs = true;
    for (int tab = 0; tab < TabCount; ++tab)
        cxPageControl1->setTabVisible(tab, false);
    // At a pharmacy location only Drugs shows, with its own caption, whatever form was asked for.
    if (m_dm.pharmacyLoc) {
        cxPageControl1->setTabVisible(Drugs, true);
        cxPageControl1->setTabText(Drugs, QStringLiteral("Drugs and Medicine (Rx Access)"));
        m_switchingTabs = false;
        // The flag is cleared before activateTab so that the tab change runs its rules.
        drawFormButtons(0);
        activateTab(Drugs);
        return;
    }
    drawFormButtons(form);
    // A number outside 1 to 8 leaves every tab hidden and activates none.
    if (form < CF4 || form > ReferralLetter) {
        m_switchingTabs = false;
        return;
    }
    for (int tab : pagesOf(form).tabs)
        cxPageControl1->setTabVisible(tab, true);
    // Restores the caption a pharmacy location may have changed.
    if (form == CF4)
        cxPageControl1->setTabText(Drugs, QString::fromLatin1(tabCaptions[Drugs]));
    m_switchingTabs = false;
    activateTab(pagesOf(form).tabs.first());
}

// Makes `tab` the active one with the rules of a tab change, also when hiding and showing tabs
// already put it in front.
void Tf_RFA::activateTab(int tab)
{
    // A tab change emits currentChanged, which runs the rules.
    if (cxPageControl1->currentIndex() != tab) {
        cxPageControl1->setCurrentIndex(tab);
    } else if (m_activeTab != tab) {
        onCurrentTabChanged(tab);
    }
}

void Tf_RFA::onCurrentTabChanged(int tab)
{
    // Index -1 means no tab is visible.
    if (m_switchingTabs || tab < 0)
        return;
    // m_activeTab moves first, so rules that read it (saveShownReferral) see the new tab.
    const int left = m_activeTab;
    m_activeTab = tab;
    guarded([&] {
        // Only a real change runs the leaving rules; pageChanged runs also when activateTab
        // re-runs the same tab.
        if (left != tab)
            pageChanging(left);
        pageChanged(tab);
    });
}

void Tf_RFA::pageChanging(int leftTab)
{
    // While FormShow selects the first form, nothing is saved or checked.
    if (isShow)
        return;
    if (report == CF4) {
        if (!m_dm.summaryPosted()) {
            prompt = false;
            SaveExecute();
            // Its result is not used.
            manageui(leftTab); // warns only; the change goes ahead
        }
        // Runs on every tab change in the CF4, posted or not.
        ordersTab->search();
    }
    // A form's record is saved once per selection. selectForm clears saved, and the first change
    // saves and sets it.
    if (!saved) {
        SaveForms(report);
        saved = true;
    }
    // Reread on every tab change; each change passes here unless isShow is set.
    m_dm.reloadSignedInUser(m_session.userid);
}

void Tf_RFA::pageChanged(int tab)
{
    // Only the CF4 tabs are refreshed as they come to the front.
    if (report != CF4)
        return;
    switch (tab) {
    case Reason:
        reasonTab->UIRFAExecute();
        break;
    case Signs:
        signsTab->UIROSExecute();
        break;
    case ExamA:
        examTabA->activate();
        break;
    case ExamB:
        examTabB->activate();
        break;
    case Orders:
        ordersTab->UIDRORDERExecute();
        break;
    case Drugs:
        drugsTab->UIDRUGSExecute();
        break;
    default:
        break;
    }
}

void Tf_RFA::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example restoring the minimised window.
    // The opening steps run only when the program shows the window.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void Tf_RFA::FormShow()
{
    // Set first, so a close during the steps below still runs the close sequence.
    m_open = true;
    // attachReport must have set m_report.
    m_report->startNotice();
    loadReferrals();
    raise();
    activateWindow();
    const Dataset &list = m_dm.brw_IpdList;
    // Example: "(IPD) 123-Doe, Jane Ann" from type, id, last, first and middle names.
    cxLabel37->setText(QStringLiteral("(%1) %2-%3, %4 %5")
                           .arg(list[u"ADMISSIONTYPE"].asString(), list[u"ID"].asString(), list[u"LASTNAME"].asString(),
                                list[u"FIRSTNAME"].asString(), list[u"MIDDLENAME"].asString()));
    cxLabel101->setText(list[u"DATETIMEADMITTED"].asString());
    // The discharge caption, colon and date show only for a discharged patient.
    const bool discharged = !list[u"DATETIMEDISCHARGED"].isNull();
    for (QLabel *label : {cxLabel100, cxLabel176, cxLabel102})
        label->setVisible(discharged);
    cxLabel102->setText(discharged ? list[u"DATETIMEDISCHARGED"].asString() : QString());
    ordersTab->setAdmission(refid);

    // isShow silences the tab rules and selectForm's CF4 save during the first selection.
    isShow = true;
    activateTab(Reason);
    selectForm(CF4);
    isShow = false;
    // At a pharmacy location only the CF4 button stays visible.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{cxButton16, cxButton17, cxButton18, cxButton19, cxButton12, cxButton14})
        button->setVisible(!m_dm.pharmacyLoc);
    // Without postCF4 there is no posting, printing or export.
    CF4POSTED->setVisible(m_dm.postCF4);
    cxButton8->setVisible(m_dm.postCF4);
    btnExportCf4Xml->setVisible(m_dm.postCF4);
    showPostingState();

    // Before the save below, so the warning reports the stored hold before this workstation stamps
    // its own.
    warnOfOtherHolder();
    m_dm.promptSaveDrugs = true;
    // The opening save stamps the hold; the medicine record's messages are on again.
    SaveExecute();
    // Last, so kept typing is restored over the state just loaded and saved.
    offerKeptTyping();
}

namespace {

// How long a hold has stood, roughly: "5 min", "3 h 20 min", "2 days".
QString holdAge(const QDateTime &since, const QDateTime &now)
{
    // A hold stamped ahead of the server clock counts as 0. Example: 200 minutes gives "3 h 20
    // min", 3000 minutes gives "2 days".
    const qint64 minutes = std::max<qint64>(0, since.secsTo(now) / 60);
    // Under an hour, minutes only.
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    if (minutes < 24 * 60)
        return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
    // Whole days, rounded down: 1440 to 2879 minutes is "1 day".
    const qint64 days = minutes / (24 * 60);
    return days == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(days);
}

} // namespace

// A summary someone else has open and not posted (another user, or the same user on another
// workstation): say who, where and since when; the user may go on (a save then asks before it
// overwrites what they saved meanwhile).
void Tf_RFA::warnOfOtherHolder()
{
    // findOtherHolder fills qry_RecordHolder, read below, when someone else holds the summary.
    if (!m_dm.findOtherHolder(refid, holder()))
        return;
    // The age is measured against the server clock, like the stamp.
    const Dataset &hold = m_dm.qry_RecordHolder;
    const QDateTime since = hold[u"RECORDHOLDERTIME"].asDateTime();
    Messages::warning(QStringLiteral("This clinical summary is open on another workstation.\r\n\r\n"
                                     "Held by: %1\r\nWorkstation: %2\r\nSince: %3 (%4 ago)\r\n\r\n"
                                     "A hold left by a program that ended without closing the summary is cleared "
                                     "when someone signs in on that workstation.")
                          .arg(hold[u"RECORDHOLDERNAME"].asString(), hold[u"RECORDHOLDERIP"].asString(),
                               Values::mdyTime12(since), holdAge(since, m_dm.serverNow())));
}

// Esc would otherwise hide the dialog without the close sequence.
void Tf_RFA::reject()
{
    close();
}

void Tf_RFA::closeEvent(QCloseEvent *event)
{
    // Never opened, or already closed: nothing to settle.
    if (!m_open) {
        event->accept();
        return;
    }
    // Nobody is there to answer when the save is refused: the typing is kept for the next opening.
    const KeptTyping typed = AppExit::unattended() ? KeptTyping::of(recordsTypedIn()) : KeptTyping();
    // One box tells what failed, whichever steps failed alike (a busy database fails them all).
    StepFailures failures;
    // The medicine save runs only after a settled answer, or when ending, when it runs regardless.
    bool settled = false;
    failures.run(QStringLiteral("Saving the changes"), [&] { settled = settleUnsavedChanges(); });
    // The medicine record is saved without asking, but before the window is done with: a save
    // refused (lines changed on another workstation, the user cancels) keeps the window and its lines.
    if (settled || m_ending)
        failures.run(QStringLiteral("Saving the medicine record"), [&] { settled = saveDrugRecordQuietly() && settled; });
    // Cancel, or a refused save, keeps the window open unless the program is ending.
    if (!settled && !m_ending) {
        event->ignore();
        return;
    }
    // Only when ending unattended with a refused save; offerKeptTyping offers the typing at the
    // next opening.
    if (!settled && !typed.isEmpty()) {
        QString error;
        // A failed keep is only logged; the window still closes.
        if (!typed.keep(refid, &error))
            qWarning().noquote() << "Typing of admission" << refid << "could not be kept:" << error;
    }
    // Runs even after a refused save while ending, so the hold is still released.
    FormClose(failures);
    event->accept();
    // Emitted after the close is accepted, never when it is cancelled.
    emit closed();
}

// One question covers the summary and the referrals; it names the summary whenever the summary
// changed, even when referrals changed too.
bool Tf_RFA::settleUnsavedChanges()
{
    // A posted summary's edits are never offered for saving.
    const bool summaryChanged = !m_dm.summaryPosted() && m_dm.summaryModified();
    QList<int> referrals;
    for (int form : {ReferralForm, ReferralLetter}) {
        if (formTyped(form))
            referrals << form;
    }
    // Nothing here to ask about: the hospital forms are settled on their own.
    if (!summaryChanged && referrals.isEmpty())
        return settleUnsavedForm();
    const QString question = summaryChanged ? QStringLiteral("Save changes to the clinical summary?")
                                            : QStringLiteral("Save changes to the referral form and letter?");
    switch (askToSave(question)) {
    // Yes: the summary, then each referral; the first refusal keeps the window.
    case 0:
        if (summaryChanged && !SaveExecute())
            return false;
        for (int form : std::as_const(referrals)) {
            if (!saveForm(form))
                return false;
        }
        return settleUnsavedForm();
    // No: only the summary's edits are dropped; the referral typing is left as it is.
    case 1:
        if (summaryChanged)
            m_dm.discardSummaryEdits();
        return settleUnsavedForm(); // the referral records are read again at the next opening
    default:
        return false;
    }
}

// Returns the index of the answer in list order: 0 Yes, 1 No, 2 Cancel.
int Tf_RFA::askToSave(const QString &question) const
{
    // Unattended, no question is shown.
    if (AppExit::unattended())
        return 0; // saved as Save would save it
    QStringList answers = {QStringLiteral("Yes"), QStringLiteral("No")};
    // When ending, only Yes and No are offered, so the close cannot be refused.
    if (!m_ending)
        answers << QStringLiteral("Cancel");
    // Any other result reaches the callers' default branch, the same as Cancel.
    return Messages::choose(question, answers);
}

// The summary row and the admission record first, then forms 2 to 8 in order.
QList<AbstractDataset *> Tf_RFA::recordsTypedIn()
{
    QList<AbstractDataset *> records = {&m_dm.qry_RFA, &m_dm.qry_HospRec};
    for (int form = DischargeSummary; form <= ReferralLetter; ++form)
        records << m_dm.printedRecord(form);
    return records;
}

void Tf_RFA::offerKeptTyping()
{
    // Nothing kept for this admission means nothing to offer.
    const std::optional<KeptTyping> kept = KeptTyping::read(refid);
    if (!kept)
        return;
    const QString text = QStringLiteral("When the program was ended on %1, what was typed for this admission could not be saved. "
                                        "It was kept.\r\n\r\n"
                                        "Restore: it is put back in its boxes, to check and save.\r\n"
                                        "Discard: it is deleted.\r\n"
                                        "Later: it is kept until the admission is opened again.")
                             .arg(Values::mdyTime12(kept->when()));
    // "Later" leaves the kept typing stored for the next opening.
    switch (Messages::choose(text, {QStringLiteral("Restore"), QStringLiteral("Discard"), QStringLiteral("Later")})) {
    case 0:
        restoreKeptTyping(*kept);
        KeptTyping::forget(refid);
        break;
    case 1:
        KeptTyping::forget(refid);
        break;
    default:
        break;
    }
}

// Selecting each form first runs its preparation and save, so the typing lands in a prepared
// record.
void Tf_RFA::restoreKeptTyping(const KeptTyping &kept)
{
    // A form's typing goes back with that form chosen, as it was typed.
    for (int form = DischargeSummary; form <= CF3; ++form) {
        // Assumes forms 2 to 6 each have a record.
        if (kept.recordNames().contains(m_dm.printedRecord(form)->name()))
            selectForm(form);
    }
    QStringList unplaced;
    for (AbstractDataset *record : recordsTypedIn()) {
        // The summary's typing cannot go back into a summary posted meanwhile.
        const bool summary = record == &m_dm.qry_RFA || record == &m_dm.qry_HospRec;
        if (summary && m_dm.summaryPosted())
            unplaced << kept.textsOf(*record);
        else
            kept.restoreInto(*record);
    }
    // Nothing unplaced: the clipboard and messages are left alone.
    if (unplaced.isEmpty())
        return;
    QApplication::clipboard()->setText(unplaced.join(QStringLiteral("\n\n")));
    Messages::warning(QStringLiteral("This clinical summary was posted meanwhile and can no longer change.\r\n\r\n"
                                     "What was kept of it is on the clipboard."));
}

// One question names every hospital form with typing.
bool Tf_RFA::settleUnsavedForm()
{
    QList<int> typed;
    QStringList names;
    // Forms 2 to 6; the referrals are asked about in settleUnsavedChanges.
    for (int form = DischargeSummary; form <= CF3; ++form) {
        if (formTyped(form)) {
            typed << form;
            names << nameOf(form);
        }
    }
    if (typed.isEmpty())
        return true;
    // inWords joins the names into one phrase of the question.
    switch (askToSave(QStringLiteral("Save changes to the %1?").arg(inWords(names)))) {
    case 0:
        for (int form : std::as_const(typed)) {
            if (!saveForm(form))
                return false;
        }
        return true;
    // No: each record's pending updates are dropped and the record is put back into editing.
    case 1:
        for (int form : std::as_const(typed)) {
            Dataset &record = *m_dm.printedRecord(form);
            // Drops the typing but leaves the record open for the next choice of the form.
            record.cancelUpdates();
            record.edit();
        }
        return true;
    default:
        return false;
    }
}

// Messages stay off only for this save.
bool Tf_RFA::saveDrugRecordQuietly()
{
    m_dm.promptSaveDrugs = false;
    // The guard turns the messages back on however save() leaves, an exception included.
    const auto prompting = qScopeGuard([this] { m_dm.promptSaveDrugs = true; });
    return m_drugRecord->save();
}

// Each step runs whatever became of the one before: a hold left behind or an admission that
// mirrors a stale posting state would outlive the window.
void Tf_RFA::FormClose(StepFailures &failures)
{
    // Cleared first, so a later close is accepted at once even if a step below fails.
    m_open = false;
    // std::exchange passes the hold this window stamped and clears m_hold for the next admission.
    failures.run(QStringLiteral("Releasing the hold on the clinical summary"),
                 [this] { m_dm.releaseSummaryHolder(refid, std::exchange(m_hold, {})); });
    // Runs even when releasing the hold failed, since failures.run runs each step on its own.
    failures.run(QStringLiteral("Updating the admission's posting state"), [this] { UpdatePatPosting(); });
}
