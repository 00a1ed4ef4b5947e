/*
 * Runs the non-modal clinical summary window for one admission (refid): a form panel picks which
 * form is shown, and the tab widget shows only that form's tabs, with CF4 spread over tabs 0 to 5
 * and each further form on its own pages. Selecting forms, changing tabs, saving, printing and
 * posting pass through writeOpenSummary and resolveConflict, which retry a write refused as stale
 * after settling the conflict with the stored row. Shared state steers the tab-change rules:
 * report is the selected form, prompt decides whether saves announce themselves, saved marks
 * whether the form has been written since it was selected, and isShow and m_switchingTabs suppress
 * the rules while the window builds its view. attach, attachReport and attachReferral must run
 * before the window is shown, since showing, refreshing and closing use the tabs and records they
 * provide. Closing settles unsaved typing, saves the medicine record, then releases the summary
 * hold and updates the admission's posting state.
 */
#include "SummaryWindow.h"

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
#include "Cf4ExportDialog.h"
#include "ReportHolder.h"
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

// Names the six CF4 tab indexes that are switched on. Indexes 6 to 14 are used as plain numbers,
// and TabCount sizes the caption table.
enum Tab { Reason, Signs, ExamA, ExamB, Orders, Drugs, TabCount = 15 };

// Indexed by tab position. In Qt tab and button text "&&" shows a single ampersand instead of
// marking a shortcut.
const char *const tabCaptions[TabCount] = {"Reason for Admission", "Pertinent Signs and Symptoms / ROS", "Physical Examination A",
                                           "Physical Examination B", "Doctors Order", "Drugs and Medicine",
                                           "Discharge Summary", "OB History and Physical Examination", "Medical Abstract",
                                           "Patient's Clinical Record I", "Patient's Clinical Record II",
                                           "Prenatal Consultation", "Delivery Outcome && Postpartum Care", "Refferal Form",
                                           "Refferal Letter"};

// The tabs of each form, the one activated first, and the Print button's caption.
struct FormPages {
    // Tab indexes shown for the form. The first one is the tab showChosenForm activates.
    QList<int> tabs;
    const char *print;
};
// Looks up forms[form - 1], so form numbers count from 1 in this table's order: form 4 gives tabs
// 9 and 10 and the caption "Print PCR".
const FormPages &pagesOf(int form)
{
    static const FormPages forms[] = {
        {{0, 1, 2, 3, 4, 5}, "Print CF4"}, {{6}, "Print Discharge Summary"}, {{8}, "Print Medical Abstract"},
        {{9, 10}, "Print PCR"},            {{7}, "Print OB History && PE"},  {{11, 12}, "Print CF3"},
        {{13}, "Print Refferal Form"},     {{14}, "Print Refferal Letter"},
    };
    return forms[form - 1];
}

// The scroll area takes the page as its widget and resizes it with the viewport, so long tabs
// scroll instead of growing the window.
QWidget *scrolled(QWidget *page)
{
    auto *area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

SummaryWindow::SummaryWindow(Tdm_1 &dm, Session &session, QWidget *parent) : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("summaryWindow"));
    setWindowTitle(QStringLiteral("Patient's Clinical Summary"));
    // Not modal: the rest of the program stays usable while a summary is open.
    setModal(false);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    summaryTabs = new QTabWidget(this);
    summaryTabs->setObjectName(QStringLiteral("summaryTabs"));
    reasonTab = new ReasonTab(dm);
    signsTab = new SignsTab(dm);
    examTabA = new ExamTab(dm, ExamA);
    examTabB = new ExamTab(dm, ExamB);
    summaryTabs->addTab(scrolled(reasonTab), QString::fromLatin1(tabCaptions[Reason]));
    summaryTabs->addTab(scrolled(signsTab), QString::fromLatin1(tabCaptions[Signs]));
    summaryTabs->addTab(scrolled(examTabA), QString::fromLatin1(tabCaptions[ExamA]));
    summaryTabs->addTab(scrolled(examTabB), QString::fromLatin1(tabCaptions[ExamB]));
    // Tabs 4 and 5 come with attach(); the further forms' tabs are pages of their own.
    for (int tab = Orders; tab < TabCount; ++tab)
        summaryTabs->addTab(new QWidget, QString::fromLatin1(tabCaptions[tab]));
    // Needs the placeholder pages added just above, because it replaces those at indexes 6 to 12.
    buildFormTabs();

    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    saveButton = new QPushButton(QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    printButton = new QPushButton(QStringLiteral("Print"), this);
    printButton->setObjectName(QStringLiteral("printButton"));
    exportCf4XmlButton = new QPushButton(QStringLiteral("Export CF4 XML…"), this);
    exportCf4XmlButton->setObjectName(QStringLiteral("exportCf4XmlButton"));
    cf4ExportDialog = new Cf4ExportDialog(dm, session, this);
    // Without autoDefault, pressing Enter in a text box does not click Close, Save, Print or
    // Export.
    for (QPushButton *button : {closeButton, saveButton, printButton, exportCf4XmlButton})
        button->setAutoDefault(false);
    readinessPanel = new Cf4ReadinessPanel(dm, session, this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(readinessPanel->claimReadinessButton);
    bottom->addStretch(1);
    bottom->addWidget(exportCf4XmlButton);
    bottom->addWidget(printButton);
    bottom->addWidget(saveButton);
    bottom->addWidget(closeButton);

    auto *middle = new QHBoxLayout;
    middle->addWidget(buildFormPanel());
    middle->addWidget(summaryTabs, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    layout->addLayout(middle, 1);
    layout->addWidget(readinessPanel);
    layout->addLayout(bottom);

    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(saveButton, &QPushButton::clicked, this, guard([this] { saveSelectedForm(); }));
    connect(printButton, &QPushButton::clicked, this, guard([this] { printSelectedForm(); }));
    connect(exportCf4XmlButton, &QPushButton::clicked, this, guard([this] {
                // Exporting needs the posting right, like printing and posting.
                if (mayUse(m_session, Right::Posting))
                    cf4ExportDialog->exportAdmission(refid);
            }));
    // The claim readiness checks what is shown: a draft is saved first, as the Print button does.
    connect(readinessPanel, &Cf4ReadinessPanel::checkRequested, this, guard([this] {
                // A silent save: prompt is off for the save, and the scope guard puts back its
                // earlier value however the handler ends, exceptions included.
                const auto restorePrompt = qScopeGuard([this, shown = std::exchange(prompt, false)] { prompt = shown; });
                // A posted summary cannot change, so it is checked as stored. Otherwise a failed
                // save stops the check.
                if (m_dm.summaryPosted() || saveSummary())
                    readinessPanel->check(refid);
            }));
    connect(readinessPanel, &Cf4ReadinessPanel::mendRequested, this, [this](int tab) {
        guarded([&] {
            // Switches to CF4 first, so that the tab the panel points to is among the visible
            // ones.
            if (report != CF4)
                selectForm(CF4);
            if (summaryTabs->isTabVisible(tab))
                summaryTabs->setCurrentIndex(tab);
        });
    });
    // Problems the export refuses with are listed in the readiness panel.
    connect(cf4ExportDialog, &Cf4ExportDialog::refused, readinessPanel, &Cf4ReadinessPanel::showProblems);
    connect(this, &SummaryWindow::closed, readinessPanel, &Cf4ReadinessPanel::clear);
    connect(postedBox, &QCheckBox::clicked, this, guard([this] { postSummary(); }));
    connect(overrideButton, &QToolButton::clicked, this, guard([this] { overrideUser(); }));
    connect(zudBox, &QComboBox::activated, this, guard([this] { chooseZud(); }));
    connect(summaryTabs, &QTabWidget::currentChanged, this, [this](int tab) { onCurrentTabChanged(tab); });
    connect(reasonTab, &ReasonTab::refreshed, this, [this](bool posted) {
        // The ZUD box is disabled again on each Reason refresh, so only overrideUser can enable
        // it. Posting and deleting drug lines follow the posted flag.
        zudBox->setEnabled(false);
        postedBox->setEnabled(!posted);
        if (drugsTab)
            drugsTab->deleteLineAction->setEnabled(!posted);
    });
    // Holds stamped from this workstation belong to a program that is gone (the summary open
    // here aside, when the override signs someone in).
    connect(&session, &Session::signedIn, this, guard([this] { m_dm.releaseWorkstationHolds(GetIPAddress(), m_open ? refid : 0); }));
    // The program ends another way than by the main window (a sign-in given up): the window
    // still closes properly.
    connect(&AppExit::instance(), &AppExit::terminating, this, [this] {
        // m_ending lets closeEvent know that nobody can cancel: askToSave offers no Cancel, and
        // the window closes even when a save fails.
        m_ending = true;
        close();
        m_ending = false;
    });
}

QWidget *SummaryWindow::buildHeader()
{
    auto *header = new QWidget(this);
    auto *grid = new QGridLayout(header);
    // No margins, so the header lines up with the tabs below.
    grid->setContentsMargins(0, 0, 0, 0);
    const auto label = [header](const char *name, const QString &text = {}) {
        auto *created = new QLabel(text, header);
        created->setObjectName(QString::fromLatin1(name));
        return created;
    };
    patientCaption = label("patientCaption", QStringLiteral("PATIENT :"));
    patientLabel = label("patientLabel");
    QFont bold = patientLabel->font();
    bold.setBold(true);
    patientLabel->setFont(bold);
    admittedCaption = label("admittedCaption", QStringLiteral("ADMITTED"));
    admittedColon = label("admittedColon", QStringLiteral(":"));
    admittedLabel = label("admittedLabel");
    dischargedCaption = label("dischargedCaption", QStringLiteral("DISCHARGED"));
    dischargedColon = label("dischargedColon", QStringLiteral(":"));
    dischargedLabel = label("dischargedLabel");
    zudCaption = label("zudCaption", QStringLiteral("ZUD"));

    postedBox = new QCheckBox(QStringLiteral("POST CLINICAL SUMMARY"), header);
    postedBox->setObjectName(QStringLiteral("CF4POSTED"));
    zudBox = new QComboBox(header);
    zudBox->setObjectName(QStringLiteral("zudBox"));
    zudBox->setMinimumWidth(260);
    zudBox->setEnabled(false);
    // Fills the combo from brw_ZUD (shows NAME, keeps ID) and writes the chosen ID to qry_RFA's
    // ZUDID.
    bindLookup(zudBox, m_dm.brw_ZUD, QStringLiteral("ID"), QStringLiteral("NAME"), m_dm.qry_RFA,
               QStringLiteral("ZUDID"));
    overrideButton = new QToolButton(header);
    overrideButton->setObjectName(QStringLiteral("overrideButton"));
    overrideButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    overrideButton->setToolTip(QStringLiteral("Override"));

    grid->addWidget(patientCaption, 0, 0);
    grid->addWidget(patientLabel, 0, 1, 1, 3);
    grid->addWidget(admittedCaption, 1, 0);
    grid->addWidget(admittedColon, 1, 1);
    grid->addWidget(admittedLabel, 1, 2);
    grid->addWidget(dischargedCaption, 2, 0);
    grid->addWidget(dischargedColon, 2, 1);
    grid->addWidget(dischargedLabel, 2, 2);
    // The stretch in column 3 pushes the posted box and the ZUD row to the right edge.
    grid->setColumnStretch(3, 1);
    grid->addWidget(postedBox, 0, 4);
    auto *zud = new QHBoxLayout;
    zud->addWidget(zudCaption);
    zud->addWidget(zudBox);
    zud->addWidget(overrideButton);
    grid->addLayout(zud, 1, 4);
    return header;
}

QWidget *SummaryWindow::buildFormPanel()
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
    cf4Button = formButton("cf4Button", QStringLiteral("CF4"));
    medicalAbstractButton = formButton("medicalAbstractButton", QStringLiteral("Medical Abstract "));
    clinicalRecordButton = formButton("clinicalRecordButton", QStringLiteral("Patient's Clinical Record"));
    obHistoryButton = formButton("obHistoryButton", QStringLiteral("OB History and PE"));
    dischargeSummaryButton = formButton("dischargeSummaryButton", QStringLiteral("Discharge Summary"));
    cf3Button = formButton("cf3Button", QStringLiteral("CF3"));
    referralButton = new QToolButton(panel);
    referralButton->setObjectName(QStringLiteral("referralButton"));
    referralButton->setText(QStringLiteral("Refferal"));
    referralButton->setPopupMode(QToolButton::InstantPopup);
    referralButton->setMinimumHeight(40);
    referralButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *referrals = new QMenu(referralButton);
    QAction *letter = referrals->addAction(QStringLiteral("Refferal Letter"));
    letter->setObjectName(QStringLiteral("RefferalLetter"));
    QAction *form = referrals->addAction(QStringLiteral("Refferal Form"));
    form->setObjectName(QStringLiteral("RefferalForm"));
    referralButton->setMenu(referrals);
    column->addWidget(referralButton);
    column->addStretch(1);

    // The referral forms are missing here because they are reached through the tool button's menu.
    const std::pair<QPushButton *, int> buttons[] = {{cf4Button, CF4},           {dischargeSummaryButton, DischargeSummary},
                                                     {medicalAbstractButton, MedicalAbstract}, {clinicalRecordButton, ClinicalRecord},
                                                     {obHistoryButton, ObHistory},      {cf3Button, CF3}};
    for (const auto &[button, number] : buttons)
        connect(button, &QPushButton::clicked, this, guard([this, number = number] { chooseForm(number); }));
    connect(letter, &QAction::triggered, this, guard([this] { chooseForm(ReferralLetter); }));
    connect(form, &QAction::triggered, this, guard([this] { chooseForm(ReferralForm); }));
    return panel;
}

void SummaryWindow::buildFormTabs()
{
    dsTab = new DsTab(m_dm, m_session);
    // formTabs[i] belongs to tab i + 6: tab 9 holds formTabs[3], the PcrTab1.
    formTabs = {dsTab,
                new ObTab(m_dm, m_session),
                new MedAbsTab(m_dm, m_session),
                new PcrTab1(m_dm, m_session),
                new PcrTab2(m_dm, m_session),
                new PrenatalTab(m_dm, m_session),
                new DeliveryTab(m_dm, m_session)};
    for (int tab = 6; tab <= 12; ++tab) {
        // Deleting the placeholder and inserting at the same index keeps every other tab's
        // position.
        delete summaryTabs->widget(tab);
        summaryTabs->insertTab(tab, scrolled(formTabs[tab - 6]), QString::fromLatin1(tabCaptions[tab]));
    }
}

bool SummaryWindow::prepareChosenForm(int form)
{
    // Every form tab is pointed at the current admission, not only the chosen form's.
    for (FormTab *tab : std::as_const(formTabs))
        tab->setAdmission(refid);
    if (form == DischargeSummary)
        dsTab->showPostingState(m_dm.summaryPosted());
    // Choosing a form writes its record at once. A refusal returns false and keeps the previous
    // form selected.
    return saveForm(form);
}

QString SummaryWindow::nameOf(int form)
{
    static const char *const names[] = {"clinical summary", "discharge summary", "medical abstract", "patient's clinical record",
                                        "OB history",       "CF3",               "referral form",    "referral letter"};
    // Indexed from CF4, in the same order as the form numbers.
    return QString::fromLatin1(names[form - CF4]);
}

bool SummaryWindow::writeForm(int form, const std::function<void()> &write)
{
    // The form's record from printedRecord is the row checked for conflicts, and nameOf names it
    // in the conflict prompt.
    return RecordConflict::write(m_dm, *m_dm.printedRecord(form), refid, nameOf(form), write);
}

bool SummaryWindow::saveForm(int form)
{
    const qint32 user = m_session.userid;
    // CF4 and any unknown number reach the default and count as saved: the summary is written by
    // saveSummary instead.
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
        // Both referral forms share one save, told apart by the record printedRecord returns.
        return writeForm(form, [&] { m_dm.saveReferral(*m_dm.printedRecord(form), refid, user); });
    default:
        return true;
    }
}

bool SummaryWindow::formTyped(int form)
{
    const Dataset *record = m_dm.printedRecord(form);
    // A missing or closed record has nothing typed.
    if (!record || !record->isActive())
        return false;
    // A hospital form's new row is only a start until its form is chosen (which saves it); a
    // referral record's, once its menu item filled it.
    if (form <= CF3 && record->state() == AbstractDataset::State::Insert)
        return false;
    // Any other record counts as typed once referralChanged reports changes.
    return m_dm.referralChanged(*record);
}

bool SummaryWindow::saveLeftForm(int chosen)
{
    // Nothing to write when the form stays the same, when CF4 is left (its summary is saved by the
    // selection itself), or when nothing was typed.
    if (chosen == report || report == CF4 || !formTyped(report))
        return true;
    return saveForm(report);
}

void SummaryWindow::attach(DoctorOrderDialog &orderDialog, DrugRecord &drugRecord, std::function<bool()> signIn)
{
    m_drugRecord = &drugRecord;
    m_signIn = std::move(signIn);
    ordersTab = new OrdersTab(m_dm, m_session, orderDialog);
    drugsTab = new DrugsTab(m_dm, drugRecord);
    // Replacing tabs moves the current tab, and the flag keeps those currentChanged signals from
    // running the tab rules.
    m_switchingTabs = true;
    // The Orders and Drugs pages are inserted without the scroll wrapper.
    for (const auto &[tab, page] : {std::pair<int, QWidget *>{Orders, ordersTab}, {Drugs, drugsTab}}) {
        delete summaryTabs->widget(tab);
        summaryTabs->insertTab(tab, page, QString::fromLatin1(tabCaptions[tab]));
    }
    m_switchingTabs = false;
}

void SummaryWindow::attachReport(ReportHolder &report)
{
    m_report = &report;
}

namespace {
// The tab indexes of the referral form and letter, the last two captions.
constexpr int referralFormTab = 13, referralLetterTab = 14;
} // namespace

void SummaryWindow::attachReferral(IcdSelectDialog &selection)
{
    refFormTab = new RefFormTab(m_dm, m_session, selection);
    refLetterTab = new RefLetterTab(m_dm);
    m_switchingTabs = true;
    for (const auto &[tab, page] : {std::pair<int, QWidget *>{referralFormTab, refFormTab}, {referralLetterTab, refLetterTab}}) {
        delete summaryTabs->widget(tab);
        summaryTabs->insertTab(tab, scrolled(page), QString::fromLatin1(tabCaptions[tab]));
        // Referral tabs stay hidden until a referral is chosen, and showChosenForm then shows
        // them.
        summaryTabs->setTabVisible(tab, false);
    }
    m_switchingTabs = false;
}

void SummaryWindow::loadReferrals()
{
    // Opens the referral records of refid before the referral tabs are pointed at it.
    m_dm.openReferrals(refid);
    refFormTab->icdList->setAdmission(refid);
    refLetterTab->setAdmission(refid);
}

bool SummaryWindow::saveShownReferral()
{
    // Only the referral on screen is written. With any other tab active there is nothing to save
    // and the result is true.
    if (m_activeTab == referralFormTab)
        return saveForm(ReferralForm);
    if (m_activeTab == referralLetterTab)
        return saveForm(ReferralLetter);
    return true;
}

void SummaryWindow::prepareReferral(int form)
{
    if (form == ReferralForm)
        m_dm.fillReferralForm(refid, zudBox->currentText());
    else
        m_dm.fillReferralLetter(refid);
}

Tdm_1::Holder SummaryWindow::holder() const
{
    // Identifies this user on this workstation: stamped as the hold and compared by
    // warnOfOtherHolder.
    return {m_session.userid, m_session.username, GetIPAddress()};
}

// The save step: stamps, then writes the summary and the admission record; the message, when
// asked for, only once both are written.
bool SummaryWindow::saveSummary()
{
    bool created = false;
    const Tdm_1::Holder stamp = holder();
    const bool written = writeOpenSummary([&] {
        inStep(QStringLiteral("Saving the clinical summary"), [&] {
            // stampSummary reports whether the row was new, which picks the "Created" or "Updated"
            // message.
            created = m_dm.stampSummary(refid, stamp);
            // The past medical history is rebuilt inside the same write, so a retry after a
            // conflict rebuilds it again.
            reasonTab->rebuildPastMedicalHistory();
            m_dm.writeSummary(refid);
        });
    });
    if (written)
        m_hold = stamp;
    if (written && prompt)
        Messages::information(created ? QStringLiteral("Created successfully") : QStringLiteral("Updated successfully"));
    return written;
}

bool SummaryWindow::writeOpenSummary(const std::function<void()> &write)
{
    // A posted summary drops any edits and reports not written, without trying.
    if (m_dm.summaryPosted()) {
        m_dm.discardSummaryEdits();
        return false;
    }
    // Each StaleRowError is settled by resolveConflict, then the write runs again. The loop ends
    // when the write succeeds or resolveConflict gives up. Other exceptions pass out of the loop.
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

bool SummaryWindow::resolveConflict(bool askUser)
{
    // readStoredSummary reports whether the stored content differs, besides loading the stored row
    // into brw_StoredRFA.
    const bool contentChanged = m_dm.readStoredSummary();
    const Dataset &stored = m_dm.brw_StoredRFA;
    // A vanished row cannot be settled, so this exception propagates out of the write.
    if (stored.recordCount() == 0)
        throw DbError(QStringLiteral("The clinical summary is no longer in the database; nothing was written."));
    if (stored[u"CF4POSTED"].isY()) {
        // A posting made elsewhere wins: the texts typed here go to the clipboard and the view
        // shows the stored, posted row.
        reloadKeepingTypedTexts();
        Messages::warning(QStringLiteral("This clinical summary was posted by %1 at %2 and can no longer change.\r\n\r\n"
                                         "It is shown as posted; what you typed and had not saved is on the clipboard.")
                              .arg(stored[u"POSTEDBYNAME"].asString(), Values::mdyTime12(stored[u"CF4POSTEDDATETIME"].asDateTime())));
        return false;
    }
    // Another workstation only stamped it (opened or saved it unchanged): nothing of theirs is lost.
    if (!contentChanged && !askUser) {
        m_dm.overwriteStoredSummary();
        return true;
    }
    // The workstation is named only when the last updater is also the current holder with a
    // recorded IP. Otherwise the prompt gets an empty address.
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
    return false; // the typing stays on screen, not written
}

void SummaryWindow::reloadKeepingTypedTexts()
{
    // Texts are joined with blank lines, so each field's typing stays apart on the clipboard.
    const QStringList typed = m_dm.summaryTextsTyped();
    if (!typed.isEmpty())
        QApplication::clipboard()->setText(typed.join(QStringLiteral("\n\n")));
    // Everything a printout reads is read again: the summary, the admission and the medicine lines.
    m_dm.reloadSummary(refid);
    // Needs attach to have given m_drugRecord.
    m_drugRecord->load(refid);
    refreshAllTabs();
}

void SummaryWindow::saveSelectedForm()
{
    // A save from the button announces itself. selectForm and the tab rules turn prompt off again.
    prompt = true;
    if (m_dm.summaryPosted()) {
        // On a posted summary only the referral shown can still be saved.
        if (!saveShownReferral())
            return;
        Messages::information(QStringLiteral("Saved successfully"));
    } else {
        if (report == CF4) {
            // When CF4 is shown, the medicine lines are saved with their own prompt before the
            // summary.
            m_dm.promptSaveDrugs = true;
            m_drugRecord->save();
            m_dm.promptSaveDrugs = false;
        }
        if (saveSummary())
            saveShownReferral();
    }
    // Runs whatever the steps above returned.
    SaveForms(report);
}

bool SummaryWindow::SaveForms(int form)
{
    // Forms without a record from formRecord have no update to write.
    if (!m_dm.formRecord(form))
        return true;
    return writeForm(form, [&] { m_dm.saveFormUpdate(form, refid, m_session.userid); });
}

void SummaryWindow::printSelectedForm()
{
    if (!mayUse(m_session, Right::Posting))
        return;
    // What prints is what is shown and stored: a save that fails or is not made stops the print.
    if (!m_dm.summaryPosted()) {
        // Saves silently before printing. The guard restores prompt on every way out of this
        // block.
        const auto restorePrompt = qScopeGuard([this, shown = std::exchange(prompt, false)] { prompt = shown; });
        if (!saveSummary())
            return;
    }
    // Any refused write stops the print, so the printout never shows typing that was not stored.
    if (!saveShownReferral() || !SaveForms(report))
        return;
    m_report->printForm(report, refid);
}

void SummaryWindow::updateAdmissionPosting()
{
    // Copies the summary's posting state onto the admission.
    m_dm.updatePatPosting(refid);
}

bool SummaryWindow::checkTab(int tab)
{
    // Only the six CF4 tabs have required fields. Every other index passes.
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

void SummaryWindow::postSummary()
{
    // The box is not bound: the summary is marked posted only once everything below has passed.
    if (!postedBox->isChecked())
        return;
    // Without the right, the box is reset to the stored state instead of staying ticked.
    if (!mayUse(m_session, Right::Posting)) {
        showPostingState();
        return;
    }
    // However posting ends short of step 8, the box shows the summary as it stands.
    auto showStateOnFailure = qScopeGuard([this] { showPostingState(); });
    // Read from brw_Patient: a null discharge time blocks posting.
    if (m_dm.brw_Patient[u"DATETIMEDISCHARGED"].isNull()) {
        showPostingState();
        Messages::warning(QStringLiteral("Patient is not yet discharged! Cannot post CF4 at the moment."));
        return;
    }
    // The drug save before posting runs without its prompt.
    m_dm.promptSaveDrugs = false;
    updateAdmissionPosting();
    m_drugRecord->save();
    // Checks run in tab order and stop at the first failing tab, so only that tab's warnings are
    // shown.
    for (int tab = Reason; tab <= Drugs; ++tab) {
        if (!checkTab(tab)) {
            showPostingState();
            Messages::warning(QStringLiteral("Pls. fill in all required fields! Cannot post CF4 at the moment."));
            return;
        }
    }
    // saveSummary shows its message here only if prompt was already on.
    if (!saveSummary())
        return;
    if (!Messages::confirm(QStringLiteral("Note: No changes can be made after posting. Do you want to continue?"))) {
        // Cancel then edit discards pending edits and reopens the row for editing, so the summary
        // stays unposted and editable.
        m_dm.qry_RFA.cancel();
        m_dm.qry_RFA.edit();
        return;
    }
    // The admission shows the summary posted at once, not only when the window closes.
    const auto post = [this] { m_dm.postSummary(refid, m_session.userid); };
    // The posting write goes through the same stale-row handling as a save.
    if (!writeOpenSummary([&post] { inStep(QStringLiteral("Posting the clinical summary"), post); }))
        return;
    showStateOnFailure.dismiss();
    Messages::information(QStringLiteral("Patient Clinical Summary has been posted successfully!"));
    // Users with pharmacy access land on the Drugs tab, others on Reason.
    activateTab(m_dm.brw_User[u"PHARMACYACCESS"].isY() ? Drugs : Reason);
    refreshAllTabs();
}

void SummaryWindow::showPostingState()
{
    const bool posted = m_dm.summaryPosted();
    postedBox->setChecked(posted);
    postedBox->setEnabled(!posted);
    // Export is offered only for a posted summary.
    exportCf4XmlButton->setEnabled(posted);
}

void SummaryWindow::refreshAllTabs()
{
    // Needs attach, since the Orders and Drugs tabs are refreshed too.
    showPostingState();
    reasonTab->refreshControls();
    signsTab->refreshControls();
    examTabA->activate();
    examTabB->activate();
    ordersTab->refreshControls();
    drugsTab->refreshControls();
}

void SummaryWindow::overrideUser()
{
    // The outcome of the sign-in is not checked: the ZUD box follows only the posted state.
    m_signIn();
    // A posted summary's user can no longer change.
    zudBox->setEnabled(!m_dm.summaryPosted());
}

void SummaryWindow::chooseZud()
{
    // Goes through writeOpenSummary, so a posted summary drops the choice and a conflict is
    // settled like any save.
    writeOpenSummary([this] { m_dm.chooseZud(); });
}

void SummaryWindow::chooseForm(int form)
{
    // CF4 is open to everyone. Every other form needs the FurtherForms right.
    if (form == CF4 || mayUse(m_session, Right::FurtherForms))
        selectForm(form);
}

// The order of the steps matters: showChosenForm activates a tab, and the tab-changing rule then runs
// with the form selected at that moment.
void SummaryWindow::selectForm(int form)
{
    // The form being left keeps nothing unwritten; a refused save keeps the user on it.
    if (!saveLeftForm(form))
        return;
    // Selecting a form saves the summary silently first, except for the referrals, which only fill
    // their records.
    switch (form) {
    case CF4:
        prompt = false;
        // While showAdmission runs, isShow is set and showAdmission saves the summary itself once
        // the view is built.
        if (!isShow)
            saveSummary();
        report = CF4;
        saved = false;
        showChosenForm(CF4);
        break;
    case CF3:
        // Still the CF4 while its tab is left: the CF4's tab rule runs once more.
        prompt = false;
        // report is set only after showChosenForm, so the tab change it causes still follows CF4's
        // rules and saves CF4 through SaveForms.
        saveSummary();
        if (!prepareChosenForm(CF3))
            return;
        showChosenForm(CF3);
        report = CF3;
        break;
    case ReferralForm:
    case ReferralLetter:
        // Referrals return early and leave saved as it was. They are filled after their tab is
        // shown.
        report = form;
        showChosenForm(form);
        printButton->setText(QString::fromLatin1(pagesOf(form).print));
        prepareReferral(form);
        return;
    default:
        prompt = false;
        saveSummary();
        if (!prepareChosenForm(form))
            return;
        // report and saved change before the tab is shown, so the tab rule writes the new form
        // once through SaveForms.
        report = form;
        saved = false;
        showChosenForm(form);
        break;
    }
    if (form != ReferralForm && form != ReferralLetter)
        saved = false;
    // For CF3 and the forms of the default branch.
    printButton->setText(QString::fromLatin1(pagesOf(form).print));
}

void SummaryWindow::drawFormButtons(int form)
{
    // The referral button stands for both referral forms.
    const std::pair<QAbstractButton *, QList<int>> buttons[] = {
        {cf4Button, {CF4}},
        {dischargeSummaryButton, {DischargeSummary}},
        {medicalAbstractButton, {MedicalAbstract}},
        {clinicalRecordButton, {ClinicalRecord}},
        {obHistoryButton, {ObHistory}},
        {cf3Button, {CF3}},
        {referralButton, {ReferralForm, ReferralLetter}}};
    for (const auto &[button, forms] : buttons) {
        // The selected form's button is drawn flat.
        const bool selected = forms.contains(form);
        if (auto *push = qobject_cast<QPushButton *>(button))
            push->setFlat(selected);
        else
            static_cast<QToolButton *>(button)->setAutoRaise(selected);
        // Selection is also kept as the dynamic property "selectedForm" on each button.
        button->setProperty("selectedForm", selected);
    }
}

void SummaryWindow::showChosenForm(int form)
{
    // Hiding tabs changes the current tab, and the flag keeps those changes from running the tab
    // rules.
    m_switchingTabs = true;
    for (int tab = 0; tab < TabCount; ++tab)
        summaryTabs->setTabVisible(tab, false);
    // A pharmacy location sees only the Drugs tab, under its own caption, whatever form was asked
    // for.
    if (m_dm.pharmacyLoc) {
        summaryTabs->setTabVisible(Drugs, true);
        summaryTabs->setTabText(Drugs, QStringLiteral("Drugs and Medicine (Rx Access)"));
        m_switchingTabs = false;
        drawFormButtons(0);
        activateTab(Drugs);
        return;
    }
    drawFormButtons(form);
    // An unknown form number leaves all tabs hidden and activates none.
    if (form < CF4 || form > ReferralLetter) {
        m_switchingTabs = false;
        return;
    }
    for (int tab : pagesOf(form).tabs)
        summaryTabs->setTabVisible(tab, true);
    if (form == CF4)
        summaryTabs->setTabText(Drugs, QString::fromLatin1(tabCaptions[Drugs]));
    m_switchingTabs = false;
    // The flag is cleared first, so activating runs the tab rules for the form's first tab.
    activateTab(pagesOf(form).tabs.first());
}

// Makes `tab` the active one with the rules of a tab change, also when hiding and showing tabs
// already put it in front.
void SummaryWindow::activateTab(int tab)
{
    if (summaryTabs->currentIndex() != tab) {
        // setCurrentIndex emits currentChanged, which runs the rules.
        summaryTabs->setCurrentIndex(tab);
    } else if (m_activeTab != tab) {
        onCurrentTabChanged(tab);
    }
}

void SummaryWindow::onCurrentTabChanged(int tab)
{
    // Ignores changes made while tabs are being rebuilt, and -1, which QTabWidget reports when no
    // tab is current.
    if (m_switchingTabs || tab < 0)
        return;
    const int left = m_activeTab;
    // m_activeTab is updated before the rules run, so saveShownReferral and any nested activation
    // see the new tab.
    m_activeTab = tab;
    guarded([&] {
        // When the rules run again for the same tab, nothing is saved; only the refresh repeats.
        if (left != tab)
            pageChanging(left);
        pageChanged(tab);
    });
}

void SummaryWindow::pageChanging(int leftTab)
{
    // While the window is being shown, leaving a tab saves and checks nothing.
    if (isShow)
        return;
    if (report == CF4) {
        if (!m_dm.summaryPosted()) {
            prompt = false;
            saveSummary();
            // Leaving a CF4 tab saves silently and runs that tab's check only for its warnings.
            checkTab(leftTab); // warns only; the change goes ahead
        }
        ordersTab->search();
    }
    // saved lets the selected form be written once per selection, not at every tab change.
    if (!saved) {
        SaveForms(report);
        saved = true;
    }
    // Reloads the signed-in user's row, which postSummary reads for pharmacy access.
    m_dm.reloadSignedInUser(m_session.userid);
}

void SummaryWindow::pageChanged(int tab)
{
    // Only CF4's tabs refresh here. The other forms' tabs keep their state.
    if (report != CF4)
        return;
    switch (tab) {
    case Reason:
        reasonTab->refreshControls();
        break;
    case Signs:
        signsTab->refreshControls();
        break;
    case ExamA:
        examTabA->activate();
        break;
    case ExamB:
        examTabB->activate();
        break;
    case Orders:
        ordersTab->refreshControls();
        break;
    case Drugs:
        drugsTab->refreshControls();
        break;
    default:
        break;
    }
}

void SummaryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window.
    // Only a show by the program loads the admission.
    if (!event->spontaneous())
        guarded([this] { showAdmission(); });
}

void SummaryWindow::showAdmission()
{
    // m_open tells closeEvent and the sign-in handler that an admission is loaded.
    m_open = true;
    m_report->startNotice();
    loadReferrals();
    raise();
    activateWindow();
    const Dataset &list = m_dm.brw_IpdList;
    // Shown as "(type) id-last, first middle" from the admission list's current row.
    patientLabel->setText(QStringLiteral("(%1) %2-%3, %4 %5")
                           .arg(list[u"ADMISSIONTYPE"].asString(), list[u"ID"].asString(), list[u"LASTNAME"].asString(),
                                list[u"FIRSTNAME"].asString(), list[u"MIDDLENAME"].asString()));
    admittedLabel->setText(list[u"DATETIMEADMITTED"].asString());
    const bool discharged = !list[u"DATETIMEDISCHARGED"].isNull();
    for (QLabel *label : {dischargedCaption, dischargedColon, dischargedLabel})
        label->setVisible(discharged);
    dischargedLabel->setText(discharged ? list[u"DATETIMEDISCHARGED"].asString() : QString());
    ordersTab->setAdmission(refid);

    // isShow keeps the activation and CF4 selection from saving or running leave rules before the
    // view is complete.
    isShow = true;
    activateTab(Reason);
    selectForm(CF4);
    isShow = false;
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{dischargeSummaryButton, medicalAbstractButton, clinicalRecordButton,
                                                                            obHistoryButton, cf3Button, referralButton})
        button->setVisible(!m_dm.pharmacyLoc);
    // The posting, printing and export controls appear only where postCF4 is set.
    postedBox->setVisible(m_dm.postCF4);
    printButton->setVisible(m_dm.postCF4);
    exportCf4XmlButton->setVisible(m_dm.postCF4);
    showPostingState();

    // Warns before this window's own save stamps the hold, so the other holder is still visible.
    warnOfOtherHolder();
    m_dm.promptSaveDrugs = true;
    // This save stamps the hold and, if needed, creates the row. prompt was turned off by
    // selectForm, so it is silent.
    saveSummary();
    // Offered last, once the summary and forms are loaded, so restored typing lands in open
    // records.
    offerKeptTyping();
}

namespace {

// How long a hold has stood, roughly: "5 min", "3 h 20 min", "2 days".
QString holdAge(const QDateTime &since, const QDateTime &now)
{
    // Clamped at 0, so a start time later than the server's now shows "0 min". 200 minutes gives
    // "3 h 20 min" and 3000 minutes gives "2 days".
    const qint64 minutes = std::max<qint64>(0, since.secsTo(now) / 60);
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    if (minutes < 24 * 60)
        return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
    const qint64 days = minutes / (24 * 60);
    return days == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(days);
}

} // namespace

// A summary someone else has open and not posted (another user, or the same user on another
// workstation): say who, where and since when; the user may go on (a save then asks before it
// overwrites what they saved meanwhile).
void SummaryWindow::warnOfOtherHolder()
{
    // findOtherHolder fills qry_RecordHolder when someone other than holder() has the summary.
    if (!m_dm.findOtherHolder(refid, holder()))
        return;
    const Dataset &hold = m_dm.qry_RecordHolder;
    // Age is measured against the server's clock, the same clock the hold time comes from.
    const QDateTime since = hold[u"RECORDHOLDERTIME"].asDateTime();
    Messages::warning(QStringLiteral("This clinical summary is open on another workstation.\r\n\r\n"
                                     "Held by: %1\r\nWorkstation: %2\r\nSince: %3 (%4 ago)\r\n\r\n"
                                     "A hold left by a program that ended without closing the summary is cleared "
                                     "when someone signs in on that workstation.")
                          .arg(hold[u"RECORDHOLDERNAME"].asString(), hold[u"RECORDHOLDERIP"].asString(),
                               Values::mdyTime12(since), holdAge(since, m_dm.serverNow())));
}

void SummaryWindow::reject()
{
    // Escape reaches reject, so it also goes through closeEvent's saving rules.
    close();
}

void SummaryWindow::closeEvent(QCloseEvent *event)
{
    // Without a loaded admission there is nothing to settle.
    if (!m_open) {
        event->accept();
        return;
    }
    // Nobody is there to answer when the save is refused: the typing is kept for the next opening.
    const KeptTyping typed = AppExit::unattended() ? KeptTyping::of(recordsTypedIn()) : KeptTyping();
    // One box tells what failed, whichever steps failed alike (a busy database fails them all).
    StepFailures failures;
    bool settled = false;
    // settled stays false if this step throws, and the window then stays open unless the program
    // is ending.
    failures.run(QStringLiteral("Saving the changes"), [&] { settled = settleUnsavedChanges(); });
    // The medicine record is saved without asking, but before the window is done with: a save
    // refused (lines changed on another workstation, the user cancels) keeps the window and its lines.
    if (settled || m_ending)
        failures.run(QStringLiteral("Saving the medicine record"), [&] { settled = saveDrugRecordQuietly() && settled; });
    if (!settled && !m_ending) {
        // A refused or cancelled save keeps the window open with its typing.
        event->ignore();
        return;
    }
    if (!settled && !typed.isEmpty()) {
        QString error;
        // A failure to keep the typing is logged only, because the program is ending.
        if (!typed.keep(refid, &error))
            qWarning().noquote() << "Typing of admission" << refid << "could not be kept:" << error;
    }
    closeAdmission(failures);
    event->accept();
    // Connected to the readiness panel, which clears itself.
    emit closed();
}

bool SummaryWindow::settleUnsavedChanges()
{
    // Edits to a posted summary do not count: they are never written.
    const bool summaryChanged = !m_dm.summaryPosted() && m_dm.summaryModified();
    QList<int> referrals;
    for (int form : {ReferralForm, ReferralLetter}) {
        if (formTyped(form))
            referrals << form;
    }
    if (!summaryChanged && referrals.isEmpty())
        return settleUnsavedForm();
    const QString question = summaryChanged ? QStringLiteral("Save changes to the clinical summary?")
                                            : QStringLiteral("Save changes to the referral form and letter?");
    // Answer 0 is Yes, 1 is No, and anything else, Cancel included, keeps the window open.
    switch (askToSave(question)) {
    case 0:
        // A failed save stops the remaining saves and returns false before the forms are asked
        // about.
        if (summaryChanged && !saveSummary())
            return false;
        for (int form : std::as_const(referrals)) {
            if (!saveForm(form))
                return false;
        }
        return settleUnsavedForm();
    case 1:
        // On No only the summary's edits are dropped. The referral records are left as they are.
        if (summaryChanged)
            m_dm.discardSummaryEdits();
        return settleUnsavedForm(); // the referral records are read again at the next opening
    default:
        return false;
    }
}

int SummaryWindow::askToSave(const QString &question) const
{
    // With nobody to answer, everything is saved as Yes would save it.
    if (AppExit::unattended())
        return 0; // saved as Save would save it
    QStringList answers = {QStringLiteral("Yes"), QStringLiteral("No")};
    // While the program ends, Cancel is left out so closing cannot be stopped.
    if (!m_ending)
        answers << QStringLiteral("Cancel");
    return Messages::choose(question, answers);
}

QList<AbstractDataset *> SummaryWindow::recordsTypedIn()
{
    // The summary and hospital records come first, then each printed record from DischargeSummary
    // to ReferralLetter.
    QList<AbstractDataset *> records = {&m_dm.qry_RFA, &m_dm.qry_HospRec};
    for (int form = DischargeSummary; form <= ReferralLetter; ++form)
        records << m_dm.printedRecord(form);
    return records;
}

void SummaryWindow::offerKeptTyping()
{
    const std::optional<KeptTyping> kept = KeptTyping::read(refid);
    // Nothing was kept for this admission.
    if (!kept)
        return;
    const QString text = QStringLiteral("When the program was ended on %1, what was typed for this admission could not be saved. "
                                        "It was kept.\r\n\r\n"
                                        "Restore: it is put back in its boxes, to check and save.\r\n"
                                        "Discard: it is deleted.\r\n"
                                        "Later: it is kept until the admission is opened again.")
                             .arg(Values::mdyTime12(kept->when()));
    switch (Messages::choose(text, {QStringLiteral("Restore"), QStringLiteral("Discard"), QStringLiteral("Later")})) {
    case 0:
        restoreKeptTyping(*kept);
        // The kept typing is forgotten only after Restore or Discard. Later keeps it for the next
        // opening.
        KeptTyping::forget(refid);
        break;
    case 1:
        KeptTyping::forget(refid);
        break;
    default:
        break;
    }
}

void SummaryWindow::restoreKeptTyping(const KeptTyping &kept)
{
    // A form's typing goes back with that form chosen, as it was typed.
    for (int form = DischargeSummary; form <= CF3; ++form) {
        // Selecting the form first prepares its record, so the kept texts go into the record of
        // that form.
        if (kept.recordNames().contains(m_dm.printedRecord(form)->name()))
            selectForm(form);
    }
    QStringList unplaced;
    for (AbstractDataset *record : recordsTypedIn()) {
        // Summary texts cannot go back into a posted summary, so they are collected for the
        // clipboard instead.
        const bool summary = record == &m_dm.qry_RFA || record == &m_dm.qry_HospRec;
        if (summary && m_dm.summaryPosted())
            unplaced << kept.textsOf(*record);
        else
            kept.restoreInto(*record);
    }
    if (unplaced.isEmpty())
        return;
    QApplication::clipboard()->setText(unplaced.join(QStringLiteral("\n\n")));
    Messages::warning(QStringLiteral("This clinical summary was posted meanwhile and can no longer change.\r\n\r\n"
                                     "What was kept of it is on the clipboard."));
}

bool SummaryWindow::settleUnsavedForm()
{
    QList<int> typed;
    QStringList names;
    // Asks once for every hospital form with typing, naming them all in one question.
    for (int form = DischargeSummary; form <= CF3; ++form) {
        if (formTyped(form)) {
            typed << form;
            names << nameOf(form);
        }
    }
    if (typed.isEmpty())
        return true;
    switch (askToSave(QStringLiteral("Save changes to the %1?").arg(inWords(names)))) {
    case 0:
        for (int form : std::as_const(typed)) {
            // The first refused save stops the rest and keeps the window open.
            if (!saveForm(form))
                return false;
        }
        return true;
    case 1:
        for (int form : std::as_const(typed)) {
            Dataset &record = *m_dm.printedRecord(form);
            // cancelUpdates drops the typing, and edit reopens the record for the next typing.
            record.cancelUpdates();
            record.edit();
        }
        return true;
    default:
        return false;
    }
}

bool SummaryWindow::saveDrugRecordQuietly()
{
    m_dm.promptSaveDrugs = false;
    // The guard turns the prompt back on however the save ends.
    const auto prompting = qScopeGuard([this] { m_dm.promptSaveDrugs = true; });
    return m_drugRecord->save();
}

// Each step runs whatever became of the one before: a hold left behind or an admission that
// mirrors a stale posting state would outlive the window.
void SummaryWindow::closeAdmission(StepFailures &failures)
{
    // Cleared first, so a second close is accepted at once even if a step below fails.
    m_open = false;
    failures.run(QStringLiteral("Releasing the hold on the clinical summary"),
                 [this] { m_dm.releaseSummaryHolder(refid, std::exchange(m_hold, {})); });
    failures.run(QStringLiteral("Updating the admission's posting state"), [this] { updateAdmissionPosting(); });
}
