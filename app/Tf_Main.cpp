/*
 * Builds the program's main window and runs the in-patient list behind it. The constructor lays
 * out the filter bar, the list grid and a legend bar, then ties handlers to buttons, timers and
 * the session's sign-in and sign-out signals. The first showing defers startUp(), which connects
 * the databases, starts the update timer, shows the login and fills the list. search() runs each
 * refresh: it reads the filter widgets into an InpatientFilter, queries through the data module
 * and writes the counts into the legend. Opening a patient and unposting both close an open
 * summary window first, and closing that window brings the list back through
 * attachSummaryWindow().
 */
#include "Tf_Main.h"

#include "AppExit.h"
#include "BuildInfo.h"
#include "Config.h"
#include "DateRange.h"
#include "DateSections.h"
#include "DialogRunner.h"
#include "Guard.h"
#include "InpatientFilter.h"
#include "InpatientGrid.h"
#include "DialogRunner.h"
#include "PrinterOffset.h"
#include "Rights.h"
#include "Tf_CheckDatabase.h"
#include "Tf_Login.h"
#include "UpdateCheck.h"
#include "DrugRecord.h"
#include "Tf_RFA.h"
#include "Tf_UnpostRemarks.h"
#include "Tf_Users.h"
#include "UpperCase.h"
#include "Workstation.h"
#include "ZudApp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr auto productTitle = "Zudmarin CF4 Template V1.02";

// A 16 by 16 coloured square with a grey border, drawn by a style sheet, used as a legend key.
QLabel *swatch(const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(16, 16);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #7f7f7f;").arg(colour.name()));
    return label;
}

} // namespace

Tf_Main::Tf_Main(ZudApp &app) : m_app(app)
{
    setObjectName(QStringLiteral("f_Main"));
    setWindowTitle(QStringLiteral("ZUD - CF4 V2.02"));
    // The menus come first: the Unpost action they create is added to the grid's context menu
    // below.
    buildMenus();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(buildFilterBar());
    grid = new InpatientGrid(app.dm_1->brw_IpdList, central);
    cxGrid1DBTableView1 = grid->view();
    cxGrid1DBTableView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    cxGrid1DBTableView1->addAction(Unpost);
    // The disposition column starts hidden because the list opens on Admitted; search() shows it
    // only for Discharged.
    grid->setDispositionVisible(false);
    layout->addWidget(grid, 1);
    layout->addWidget(buildLegendBar());
    setCentralWidget(central);

    // An empty label with stretch 1 takes the left half of the status bar, which puts the user
    // name in the right half.
    statusBar()->addWidget(new QLabel(this), 1);
    statusUser = new QLabel(this);
    statusUser->setObjectName(QStringLiteral("statusUser"));
    statusBar()->addWidget(statusUser, 1);
    connect(&app.session, &Session::signedIn, this, [this] {
        statusUser->setText(QStringLiteral("User : ") + m_app.session.username);
        // The administrator and posting rights are read afresh at each sign-in, so a user with
        // fewer rights never keeps the previous user's actions.
        Users1->setEnabled(m_app.session.administrator);
        CheckDatabase1->setEnabled(m_app.session.administrator);
        Unpost->setEnabled(m_app.session.postingRight);
    });
    // Behind the login nothing of the user who left shows; the list came empty (recordSignOut),
    // and a refresh finds it so until someone signs in.
    connect(&app.session, &Session::signedOut, this, [this] {
        statusUser->clear();
        for (QAction *action : {Users1, CheckDatabase1, Unpost})
            action->setEnabled(false);
        // Clearing hospid stops the next search from re-selecting the row the previous user
        // opened.
        hospid = 0;
        lblEmpty->setText(QStringLiteral("Empty"));
        lblDraft->setText(QStringLiteral("Draft"));
        lblPosted->setText(QStringLiteral("Posted"));
    });

    tmr_Refresh = new QTimer(this);
    tmr_Refresh->setObjectName(QStringLiteral("tmr_Refresh"));
    // 20000 ms is a list refresh every 20 seconds while Auto-Refresh is ticked.
    tmr_Refresh->setInterval(20000);
    tmr_Update = new QTimer(this);
    tmr_Update->setObjectName(QStringLiteral("tmr_Update"));
    // 1000000 ms, one tick every 16 minutes 40 seconds; startUp() starts it.
    tmr_Update->setInterval(1000000);

    TrayIcon1 = new QSystemTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("ZUD CF4 Template"));
    TrayIcon1->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));

    // Runs after the filter bar, legend bar and timers exist, since the handlers connect to those
    // widgets.
    connectListHandlers();
    connectUpdateCheck();
}

void Tf_Main::connectListHandlers()
{
    // The button and Enter search with the text exactly as typed; the timed refresh below trims it
    // first.
    connect(btnSearch, &QPushButton::clicked, this, guard([this] { search(edtSearch->text()); }));
    connect(edtSearch, &QLineEdit::returnPressed, this, guard([this] { search(edtSearch->text()); }));
    edtSearch->installEventFilter(this);
    connect(tmr_Refresh, &QTimer::timeout, this, guard([this] { search(edtSearch->text().trimmed()); }));
    // tmr_Refresh is the receiver, so this connection goes away together with the timer.
    connect(chkAutoRefresh, &QCheckBox::toggled, tmr_Refresh, [this](bool ticked) {
        if (ticked)
            tmr_Refresh->start();
        else
            tmr_Refresh->stop();
    });
    // The range is what the boxes show, however the date got there: typed, stepped with the
    // arrow keys or picked from the calendar.
    connect(deFrom, &QDateEdit::dateChanged, this, [this](const QDate &date) { d1 = date.startOfDay(); });
    // The end of the range is the last millisecond of the chosen day; search() still compares only
    // to the minute.
    connect(deTo, &QDateEdit::dateChanged, this, [this](const QDate &date) { d2 = QDateTime(date, QTime(23, 59, 59, 999)); });
    // A double-click goes through the View Patient action, the same path as any other trigger of
    // it.
    connect(grid, &InpatientGrid::rowDoubleClicked, ViewPat, &QAction::trigger);
    connect(ViewPat, &QAction::triggered, this, guard([this] { ViewPatExecute(); }));
}

bool Tf_Main::eventFilter(QObject *watched, QEvent *event)
{
    // Clicking into the search box selects its whole text.
    if (watched == edtSearch && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease))
        QTimer::singleShot(0, edtSearch, &QLineEdit::selectAll);
    // The event goes on unchanged; this filter only adds the selection.
    return QMainWindow::eventFilter(watched, event);
}

void Tf_Main::search(const QString &text)
{
    Tdm_1 &dm = *m_app.dm_1;
    // The boxes are set from the stored range before they are read, so the filter below always
    // uses the range in effect.
    deFrom->setDate(d1.date());
    deTo->setDate(d2.date());
    // Button id 1 is Discharged, from the ids given in buildFilterBar.
    const bool discharged = rgStatus->checkedId() == 1;
    grid->setDispositionVisible(discharged);

    InpatientFilter filter;
    filter.discharged = discharged;
    // Index 0 is LASTNAME and 1 FIRSTNAME; any other index, HOSPNO included, searches the hospital
    // record number. The order of the combo box items must match.
    filter.by = cbFilter->currentIndex() == 0   ? InpatientFilter::By::LastName
                : cbFilter->currentIndex() == 1 ? InpatientFilter::By::FirstName
                                                : InpatientFilter::By::HospitalRecordNumber;
    // The range is compared to the minute: the end day's last minute falls outside it.
    filter.start = deFrom->date().startOfDay();
    filter.end = QDateTime(deTo->date(), QTime(23, 59));
    filter.text = text;
    dm.searchInpatients(filter);

    const QLocale english(QLocale::English);
    // Counts use English number grouping; for example 1234 empty records show as "Empty (1,234)".
    lblEmpty->setText(QStringLiteral("Empty (%1)").arg(english.toString(dm.empty)));
    lblDraft->setText(QStringLiteral("Draft (%1)").arg(english.toString(dm.draft)));
    lblPosted->setText(QStringLiteral("Posted (%1)").arg(english.toString(dm.posted)));
    // Re-selects the admission last opened, when it is still in the list.
    if (hospid > 0)
        dm.brw_IpdList.locate(u"ID", hospid);
}

void Tf_Main::ViewPatExecute()
{
    Tdm_1 &dm = *m_app.dm_1;
    // No current row means nothing to open.
    if (dm.brw_IpdList.currentRow() < 0)
        return;
    const qint64 id = dm.brw_IpdList[u"ID"].asLargeInt();
    Tf_RFA &summary = *m_app.f_RFA;
    if (summary.isOpen()) {
        // The same patient is already open: the window comes back from minimized and to the front,
        // and nothing is reloaded.
        if (summary.refid == id) {
            summary.setWindowState((summary.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            summary.raise();
            summary.activateWindow();
            return;
        }
        // The open summary closes as by its Close button before another takes its place; closing
        // refreshes the list, which then shows the chosen row again.
        if (!summary.close() || !dm.brw_IpdList.locate(u"ID", id))
            return;
    }
    // The row may be stale: the admission is checked before anything of the summary window is
    // touched.
    if (!dm.openAdmission(id)) {
        Messages::information(QStringLiteral("This admission is no longer available: it was cancelled or removed after "
                                             "the list was loaded. The list is refreshed."));
        search(edtSearch->text().trimmed());
        return;
    }
    // Auto-refresh stops while the summary is open; closing it restarts the timer or refreshes
    // (attachSummaryWindow).
    tmr_Refresh->stop();
    hospid = qint32(id);
    // refid is set before viewDrugs(), which loads the drugs by it.
    m_app.f_RFA->refid = id;
    dm.openSummary();
    // The second argument tells whether the summary just opened has any record.
    dm.openFormRecords(id, dm.brw_RFA.recordCount() > 0);
    viewDrugs();
    // The geometry is set to the screen's usable area first, so the window also has that size when
    // it is later restored from maximized.
    m_app.f_RFA->setGeometry(screen()->availableGeometry());
    m_app.f_RFA->showMaximized();
}

void Tf_Main::viewDrugs()
{
    // Uses whatever admission refid holds, so it must be called only after ViewPatExecute has set
    // it.
    m_app.drugRecord->load(m_app.f_RFA->refid);
}

void Tf_Main::attachSummaryWindow()
{
    // Closing the summary restarts the refresh timer, or refreshes the list at once.
    connect(m_app.f_RFA.get(), &Tf_RFA::closed, this, guard([this] {
                if (chkAutoRefresh->isChecked())
                    tmr_Refresh->start();
                else
                    search(edtSearch->text().trimmed());
            }));
}

void Tf_Main::buildMenus()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("Menu"));
    Logoff1 = menu->addAction(QStringLiteral("Log off"));
    Logoff1->setObjectName(QStringLiteral("Logoff1"));
    menu->addSeparator();
    ExitApplication1 = menu->addAction(QStringLiteral("Exit Application"));
    ExitApplication1->setObjectName(QStringLiteral("ExitApplication1"));

    QMenu *settings = menuBar()->addMenu(QStringLiteral("Settings"));
    Users1 = settings->addAction(QStringLiteral("Users"));
    Users1->setObjectName(QStringLiteral("Users1"));
    // Disabled until a sign-in with administrator rights enables it; the same holds for Check
    // Database below and for Unpost with the posting right.
    Users1->setEnabled(false);
    SystemUpdate1 = settings->addAction(QStringLiteral("System Update"));
    SystemUpdate1->setObjectName(QStringLiteral("SystemUpdate1"));
    PrinterOffset1 = settings->addAction(QStringLiteral("Printer Offset..."));
    PrinterOffset1->setObjectName(QStringLiteral("PrinterOffset1"));
    CheckDatabase1 = settings->addAction(QStringLiteral("Check Database"));
    CheckDatabase1->setObjectName(QStringLiteral("CheckDatabase1"));
    CheckDatabase1->setEnabled(false);

    // View Patient and Unpost are in no menu: the grid's double-click triggers View Patient, and
    // Unpost sits in the grid's context menu.
    ViewPat = new QAction(QStringLiteral("&View Patient"), this);
    ViewPat->setObjectName(QStringLiteral("ViewPat"));
    Unpost = new QAction(QStringLiteral("Unpost"), this);
    Unpost->setObjectName(QStringLiteral("Unpost"));
    Unpost->setEnabled(false);

    connect(Logoff1, &QAction::triggered, this, guard([this] { Logoff1Click(); }));
    connect(ExitApplication1, &QAction::triggered, this, guard([this] { ExitApplication1Click(); }));
    connect(PrinterOffset1, &QAction::triggered, this, guard([this] {
                m_app.f_PrinterOffset->prepare();
                execDialog(*m_app.f_PrinterOffset);
            }));
    connect(Users1, &QAction::triggered, this, guard([this] { Users1Click(); }));
    connect(Unpost, &QAction::triggered, this, guard([this] { UnpostExecute(); }));
    connect(CheckDatabase1, &QAction::triggered, this, guard([this] { CheckDatabase1Click(); }));
}

void Tf_Main::CheckDatabase1Click()
{
    // The right is checked again here, not only through the action's enabled state.
    if (!mayUse(m_app.session, Right::Administrator))
        return;
    // Made on first use and kept for later ones; it is a child of this window, so Qt deletes it
    // together with the window.
    if (!f_CheckDatabase)
        f_CheckDatabase = new Tf_CheckDatabase(this);
    // The check fills the report before the dialog opens; "Run Again" repeats it from inside.
    f_CheckDatabase->runCheck();
    execDialog(*f_CheckDatabase);
}

QWidget *Tf_Main::buildFilterBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *statusBox = new QGroupBox(bar);
    auto *statusLayout = new QHBoxLayout(statusBox);
    rgStatus = new QButtonGroup(bar);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    const QString statuses[] = {QStringLiteral("Admitted"), QStringLiteral("Discharged")};
    for (int item = 0; item < 2; ++item) {
        auto *radio = new QRadioButton(statuses[item], statusBox);
        // Ids 0 (Admitted) and 1 (Discharged) are what search() tests.
        rgStatus->addButton(radio, item);
        statusLayout->addWidget(radio);
    }
    // Admitted is the default choice; startUp() selects it again after sign-in.
    rgStatus->button(0)->setChecked(true);
    layout->addWidget(statusBox);

    layout->addWidget(new QLabel(QStringLiteral("Date Admitted"), bar));
    deFrom = new QDateEdit(bar);
    deFrom->setObjectName(QStringLiteral("deFrom"));
    deTo = new QDateEdit(bar);
    deTo->setObjectName(QStringLiteral("deTo"));
    for (QDateEdit *box : {deFrom, deTo}) {
        box->setCalendarPopup(true);
        box->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        typeOverDateSections(box);
        layout->addWidget(box);
    }

    layout->addWidget(new QLabel(QStringLiteral("Filter"), bar));
    cbFilter = new QComboBox(bar);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    cbFilter->addItems({QStringLiteral("LASTNAME"), QStringLiteral("FIRSTNAME"), QStringLiteral("HOSPNO")});
    layout->addWidget(cbFilter);

    layout->addWidget(new QLabel(QStringLiteral("Search"), bar));
    edtSearch = new QLineEdit(bar);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setMinimumWidth(220);
    makeUpperCase(edtSearch);
    layout->addWidget(edtSearch);
    btnSearch = new QPushButton(QStringLiteral("Search"), bar);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    layout->addWidget(btnSearch);

    auto *picture = new QLabel(bar);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    layout->addWidget(picture);
    auto *note = new QLabel(QStringLiteral("Note: Double click to view patient"), bar);
    note->setStyleSheet(QStringLiteral("color: #a40000;")); // a red that reads on the window's grey
    layout->addWidget(note);
    layout->addStretch(1);
    return bar;
}

QWidget *Tf_Main::buildLegendBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *legend = new QLabel(QStringLiteral("LEGEND:"), bar);
    QFont bold = legend->font();
    bold.setBold(true);
    legend->setFont(bold);
    layout->addWidget(legend);

    // Adds a colour key, its caption label and a 12-pixel gap, and returns the label so search()
    // can write counts into it.
    const auto addEntry = [&](const QColor &colour, const QString &objectName, const QString &caption) {
        layout->addWidget(swatch(colour, bar));
        auto *label = new QLabel(caption, bar);
        label->setObjectName(objectName);
        layout->addWidget(label);
        layout->addSpacing(12);
        return label;
    };
    // The system's inactive-caption gradient colour of the hospital's workstations.
    lblEmpty = addEntry(QColor(215, 228, 242), QStringLiteral("lblEmpty"), QStringLiteral("Empty"));
    // The draft and posted keys take their colours from the grid, so the legend matches the rows
    // it explains.
    lblDraft = addEntry(InpatientGrid::draftColour(), QStringLiteral("lblDraft"), QStringLiteral("Draft"));
    lblPosted = addEntry(InpatientGrid::postedColour(), QStringLiteral("lblPosted"), QStringLiteral("Posted"));
    layout->addStretch(1);
    chkAutoRefresh = new QCheckBox(QStringLiteral("Auto-Refresh"), bar);
    chkAutoRefresh->setObjectName(QStringLiteral("chkAutoRefresh"));
    layout->addWidget(chkAutoRefresh);
    return bar;
}

void Tf_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Let the window paint before the modal login appears over it.
    QTimer::singleShot(0, this, [this] { startUp(); });
}

void Tf_Main::closeEvent(QCloseEvent *event)
{
    // The session ends first; the summary's user may still keep its window open.
    if (!m_app.endSession()) {
        // An ignored close event keeps the window and the program running.
        event->ignore();
        return;
    }
    event->accept();
    AppExit::terminate();
}

void Tf_Main::connectDatabases()
{
    DbSettings settings;
    // A missing config file is reported, but the connection is still tried with the settings as
    // they were read.
    if (!ZudApp::readConfig(settings))
        Messages::warning(QStringLiteral("Config.txt not found. Please create a config textfile."));
    // The server name is passed on only for the SQL Server engine; any other engine gets an empty
    // string.
    setDatabaseServer(settings.engine() == SqlEngine::SqlServer ? settings.server : QString());
    m_app.connectDatabases(settings);
}

void Tf_Main::startUp()
{
    if (m_started)
        return;
    m_started = true;
    guarded([this] {
        Tdm_1 &dm = *m_app.dm_1;
        // The databases are connected before the company details, update settings and login that
        // need them.
        connectDatabases();
        dm.openCompanyInfo();
        dateUpdated = BuildInfo::dateTime();
        m_updateSettings = Config::readUpdateFile(QString::fromLatin1(Config::fileName));
        updateCheck->setServer(m_updateSettings.update);
        tmr_Update->start();

        m_app.f_Login->setWindowTitle(QString::fromLatin1(productTitle) + u' ' + BuildInfo::stamp());
        // A cancelled login leaves the window with no list and no title change.
        if (!m_app.showLogin())
            return;

        setWindowTitle(dm.brw_CompanyInfo[u"NAME"].asString() + u' ' + QString::fromLatin1(productTitle) +
                       QStringLiteral(" Build ") + BuildInfo::stamp());
        const QDateTime now = QDateTime::currentDateTime();
        // The default range comes from the current time; the date boxes are set to match, which
        // also fires their dateChanged handlers.
        d1 = defaultRangeStart(now);
        deFrom->setDate(d1.date());
        d2 = defaultRangeEnd(now);
        deTo->setDate(d2.date());
        cbFilter->setCurrentIndex(0);
        rgStatus->button(0)->setChecked(true);
        // The first search uses an empty search text.
        search(QString());
        TrayIcon1->hide();
    });
}

void Tf_Main::Logoff1Click()
{
    // The login appears only when the session really ended; if it was kept, the user stays signed
    // in.
    if (m_app.endSession())
        signInAgain();
}

void Tf_Main::signInAgain()
{
    // When the login is cancelled no search runs, and the list stays as the sign-out left it.
    if (m_app.showLogin())
        search(edtSearch->text().trimmed());
}

void Tf_Main::ExitApplication1Click()
{
    // Nothing ends unless the user confirms and the session then ends.
    if (Messages::confirm(QStringLiteral("Do you want to exit application?")) && m_app.endSession())
        AppExit::terminate();
}

void Tf_Main::Users1Click()
{
    if (mayUse(m_app.session, Right::Administrator))
        m_app.f_Users->showUsers();
}

void Tf_Main::UnpostExecute()
{
    Tdm_1 &dm = *m_app.dm_1;
    const Dataset &row = dm.brw_IpdList;
    // Needs a current row and the posting right, checked here again as well.
    if (row.currentRow() < 0 || !mayUse(m_app.session, Right::Posting))
        return;
    const qint64 id = row[u"ID"].asLargeInt();
    // The summary window works on the summary's datasets, which the unposting re-queries: it
    // closes first, as it does when another patient is opened.
    if (m_app.f_RFA->isVisible()) {
        if (!m_app.f_RFA->close())
            return;
        if (!dm.brw_IpdList.locate(u"ID", id))
            return;
    }
    // startUnposting refusing the row ends it here with a message; nothing is left to cancel.
    if (!dm.startUnposting(id)) {
        Messages::information(QStringLiteral("Record is still unposted!"));
        return;
    }
    Tf_UnpostRemarks &remarks = *m_app.f_UnpostRemarks;
    // The caption reads "(admission type) id-last name, first name middle name".
    remarks.prepare(QStringLiteral("(%1) %2-%3, %4 %5")
                        .arg(row[u"ADMISSIONTYPE"].asString(), row[u"ID"].asString(), row[u"LASTNAME"].asString(),
                             row[u"FIRSTNAME"].asString(), row[u"MIDDLENAME"].asString()));
    // Any rejection of the dialog cancels the pending change on qry_RFA, so nothing is saved.
    if (execDialog(remarks) != QDialog::Accepted) {
        dm.qry_RFA.cancel();
        return;
    }
    // Remarks made only of spaces or newlines count as empty; the pending change is cancelled the
    // same way.
    if (remarks.remarks().trimmed().isEmpty()) {
        dm.qry_RFA.cancel();
        Messages::warning(QStringLiteral("Remarks cannot be empty!"));
        return;
    }
    // The remarks are saved as typed, not trimmed, together with the signed-in user's id.
    dm.unpostSummary(id, remarks.remarks(), m_app.session.userid);
    Messages::information(QStringLiteral("Record has been unposted successfully!"));
    search(edtSearch->text());
    dm.brw_IpdList.locate(u"ID", id); // the row stays the current one, now a draft
}
