/*
 * Builds and runs the main window: a filter bar (Admitted or Discharged, admission dates, filter
 * field, search text) above the in-patient grid, a colour legend with counts below it, and a
 * status line naming the signed-in user. The constructor creates the menus, bars and timers before
 * connecting handlers, because connectListHandlers and connectUpdateCheck use the pointers those
 * builders set. The first show defers startUp, which connects the databases, shows the login and
 * runs the first search. search is the one path that fills the list: the button, Enter, the
 * refresh timer, the summary's closing and unposting all go through it. viewPatient and
 * unpostSelected both close an open summary window before they act, then locate the row again by
 * its ID.
 */
#include "MainWindow.h"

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
#include "CheckDatabaseDialog.h"
#include "LoginDialog.h"
#include "UpdateCheck.h"
#include "DrugRecord.h"
#include "SummaryWindow.h"
#include "UnpostRemarksDialog.h"
#include "UsersWindow.h"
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

// Makes a fixed 16x16 legend square: the colour goes into a style sheet by its #rrggbb name, with
// a one-pixel grey border.
QLabel *swatch(const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(16, 16);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #7f7f7f;").arg(colour.name()));
    return label;
}

} // namespace

MainWindow::MainWindow(ZudApp &app) : m_app(app)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("ZUD - CF4 V2.02"));
    // Must come first: the unpost action is added to the table below, and the session handlers
    // enable and disable these actions.
    buildMenus();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(buildFilterBar());
    // The grid shows the data module's brw_IpdList; the Disposition column starts hidden because
    // the Admitted radio starts checked, and search shows it only for discharged patients.
    grid = new InpatientGrid(app.dm_1->brw_IpdList, central);
    inpatientTable = grid->view();
    // With ActionsContextMenu the table's right-click menu lists only the actions added to it,
    // here Unpost, which stays disabled until a user with the posting right signs in.
    inpatientTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    inpatientTable->addAction(unpostAction);
    grid->setDispositionVisible(false);
    layout->addWidget(grid, 1);
    layout->addWidget(buildLegendBar());
    setCentralWidget(central);

    // An empty label with the same stretch as the user label shares the bar's width with it, so
    // the user's name does not sit at the far left.
    statusBar()->addWidget(new QLabel(this), 1);
    statusUser = new QLabel(this);
    statusUser->setObjectName(QStringLiteral("statusUser"));
    statusBar()->addWidget(statusUser, 1);
    // Each action follows the session's flags: Users and Check Database for administrators, Unpost
    // for the posting right; the handlers still check the right again through mayUse.
    connect(&app.session, &Session::signedIn, this, [this] {
        statusUser->setText(QStringLiteral("User : ") + m_app.session.username);
        usersAction->setEnabled(m_app.session.administrator);
        checkDatabaseAction->setEnabled(m_app.session.administrator);
        unpostAction->setEnabled(m_app.session.postingRight);
    });
    // Behind the login nothing of the user who left shows; the list came empty (recordSignOut),
    // and a refresh finds it so until someone signs in.
    connect(&app.session, &Session::signedOut, this, [this] {
        statusUser->clear();
        for (QAction *action : {usersAction, checkDatabaseAction, unpostAction})
            action->setEnabled(false);
        // Cleared so the next user's first search does not re-select the previous user's
        // admission.
        hospid = 0;
        emptyLegend->setText(QStringLiteral("Empty"));
        draftLegend->setText(QStringLiteral("Draft"));
        postedLegend->setText(QStringLiteral("Posted"));
    });

    refreshTimer = new QTimer(this);
    refreshTimer->setObjectName(QStringLiteral("refreshTimer"));
    // 20000 ms is a refresh every 20 s, running only while Auto-Refresh is ticked; the update
    // timer's 1000000 ms is about 16.7 minutes between update checks.
    refreshTimer->setInterval(20000);
    updateTimer = new QTimer(this);
    updateTimer->setObjectName(QStringLiteral("updateTimer"));
    updateTimer->setInterval(1000000);

    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setObjectName(QStringLiteral("trayIcon"));
    trayIcon->setToolTip(QStringLiteral("ZUD CF4 Template"));
    trayIcon->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));

    // Last, because these connect to the search box, date boxes, grid, timers, actions and tray
    // icon created above.
    connectListHandlers();
    connectUpdateCheck();
}

void MainWindow::connectListHandlers()
{
    // The button and Enter search with the text as typed; the refresh timer passes it trimmed.
    connect(searchButton, &QPushButton::clicked, this, guard([this] { search(searchEdit->text()); }));
    connect(searchEdit, &QLineEdit::returnPressed, this, guard([this] { search(searchEdit->text()); }));
    searchEdit->installEventFilter(this);
    connect(refreshTimer, &QTimer::timeout, this, guard([this] { search(searchEdit->text().trimmed()); }));
    connect(autoRefreshBox, &QCheckBox::toggled, refreshTimer, [this](bool ticked) {
        if (ticked)
            refreshTimer->start();
        else
            refreshTimer->stop();
    });
    // The range is what the boxes show, however the date got there: typed, stepped with the
    // arrow keys or picked from the calendar.
    connect(fromDateBox, &QDateEdit::dateChanged, this, [this](const QDate &date) { d1 = date.startOfDay(); });
    // d2 ends on the last millisecond of the chosen day: picking 03/15 gives 03/15 23:59:59.999.
    connect(toDateBox, &QDateEdit::dateChanged, this, [this](const QDate &date) { d2 = QDateTime(date, QTime(23, 59, 59, 999)); });
    // A double click goes through the View Patient action, so both ways run the same handler.
    connect(grid, &InpatientGrid::rowDoubleClicked, viewPatientAction, &QAction::trigger);
    connect(viewPatientAction, &QAction::triggered, this, guard([this] { viewPatient(); }));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Clicking into the search box selects its whole text.
    if (watched == searchEdit && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease))
        QTimer::singleShot(0, searchEdit, &QLineEdit::selectAll);
    // The event still reaches the search box; selectAll is queued with a zero timer so it runs
    // after the line edit's own focus and click handling, which would otherwise place the cursor
    // and drop the selection.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::search(const QString &text)
{
    Tdm_1 &dm = *m_app.dm_1;
    // The boxes are set from d1 and d2, and the filter below reads the boxes back.
    fromDateBox->setDate(d1.date());
    toDateBox->setDate(d2.date());
    // Button id 1 is Discharged, as buildFilterBar numbers the radios.
    const bool discharged = statusGroup->checkedId() == 1;
    grid->setDispositionVisible(discharged);

    InpatientFilter filter;
    filter.discharged = discharged;
    // Indexes 0 and 1 match LASTNAME and FIRSTNAME in filterBox; every other index, HOSPNO's 2
    // included, searches by hospital record number.
    filter.by = filterBox->currentIndex() == 0   ? InpatientFilter::By::LastName
                : filterBox->currentIndex() == 1 ? InpatientFilter::By::FirstName
                                                : InpatientFilter::By::HospitalRecordNumber;
    // The range is compared to the minute: the end day's last minute falls outside it.
    filter.start = fromDateBox->date().startOfDay();
    filter.end = QDateTime(toDateBox->date(), QTime(23, 59));
    filter.text = text;
    // Fills brw_IpdList and the data module's empty, draft and posted counts, which the legend
    // reads next.
    dm.searchInpatients(filter);

    // The English locale groups thousands, so a count of 1234 shows as "Empty (1,234)".
    const QLocale english(QLocale::English);
    emptyLegend->setText(QStringLiteral("Empty (%1)").arg(english.toString(dm.empty)));
    draftLegend->setText(QStringLiteral("Draft (%1)").arg(english.toString(dm.draft)));
    postedLegend->setText(QStringLiteral("Posted (%1)").arg(english.toString(dm.posted)));
    // Re-selects the admission last opened with View Patient; when it is not in the new result,
    // nothing more is done.
    if (hospid > 0)
        dm.brw_IpdList.locate(u"ID", hospid);
}

void MainWindow::viewPatient()
{
    Tdm_1 &dm = *m_app.dm_1;
    // An empty list or no current row opens nothing.
    if (dm.brw_IpdList.currentRow() < 0)
        return;
    const qint64 id = dm.brw_IpdList[u"ID"].asLargeInt();
    SummaryWindow &summary = *m_app.summaryWindow;
    if (summary.isOpen()) {
        // The same admission is already open: the window is brought back instead of reloaded, and
        // the mask clears only the minimised bit, so a maximised window stays maximised.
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
    // If the admission no longer opens, the list is searched again so the stale row goes.
    if (!dm.openAdmission(id)) {
        Messages::information(QStringLiteral("This admission is no longer available: it was cancelled or removed after "
                                             "the list was loaded. The list is refreshed."));
        search(searchEdit->text().trimmed());
        return;
    }
    // No auto-refresh while the summary is open; attachSummaryWindow restarts it when the summary
    // closes.
    refreshTimer->stop();
    // Remembered so each later search re-selects this admission.
    hospid = qint32(id);
    // Set before viewDrugs, which loads the drugs by summaryWindow->refid.
    m_app.summaryWindow->refid = id;
    dm.openSummary();
    // The second argument tests brw_RFA after openSummary has run, so these two calls keep this
    // order.
    dm.openFormRecords(id, dm.brw_RFA.recordCount() > 0);
    viewDrugs();
    // The window gets the screen's available area before it is shown maximised.
    m_app.summaryWindow->setGeometry(screen()->availableGeometry());
    m_app.summaryWindow->showMaximized();
}

void MainWindow::viewDrugs()
{
    m_app.drugRecord->load(m_app.summaryWindow->refid);
}

void MainWindow::attachSummaryWindow()
{
    // Closing the summary restarts the refresh timer, or refreshes the list at once.
    connect(m_app.summaryWindow.get(), &SummaryWindow::closed, this, guard([this] {
                // With Auto-Refresh ticked, the first refresh after closing comes only when the
                // restarted timer fires, up to 20 s later.
                if (autoRefreshBox->isChecked())
                    refreshTimer->start();
                else
                    search(searchEdit->text().trimmed());
            }));
}

// Users, Check Database and Unpost start disabled until a sign-in enables them; View Patient and
// Unpost are in no menu and are reached by a double click and the table's right-click menu.
void MainWindow::buildMenus()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("Menu"));
    logOffAction = menu->addAction(QStringLiteral("Log off"));
    logOffAction->setObjectName(QStringLiteral("logOffAction"));
    menu->addSeparator();
    exitAction = menu->addAction(QStringLiteral("Exit Application"));
    exitAction->setObjectName(QStringLiteral("exitAction"));

    QMenu *settings = menuBar()->addMenu(QStringLiteral("Settings"));
    usersAction = settings->addAction(QStringLiteral("Users"));
    usersAction->setObjectName(QStringLiteral("usersAction"));
    usersAction->setEnabled(false);
    systemUpdateAction = settings->addAction(QStringLiteral("System Update"));
    systemUpdateAction->setObjectName(QStringLiteral("systemUpdateAction"));
    printerOffsetAction = settings->addAction(QStringLiteral("Printer Offset..."));
    printerOffsetAction->setObjectName(QStringLiteral("printerOffsetAction"));
    checkDatabaseAction = settings->addAction(QStringLiteral("Check Database"));
    checkDatabaseAction->setObjectName(QStringLiteral("checkDatabaseAction"));
    checkDatabaseAction->setEnabled(false);

    viewPatientAction = new QAction(QStringLiteral("&View Patient"), this);
    viewPatientAction->setObjectName(QStringLiteral("viewPatientAction"));
    unpostAction = new QAction(QStringLiteral("Unpost"), this);
    unpostAction->setObjectName(QStringLiteral("unpostAction"));
    unpostAction->setEnabled(false);

    connect(logOffAction, &QAction::triggered, this, guard([this] { logOff(); }));
    connect(exitAction, &QAction::triggered, this, guard([this] { exitApplication(); }));
    connect(printerOffsetAction, &QAction::triggered, this, guard([this] {
                // The dialog is prepared afresh before each run.
                m_app.printerOffsetDialog->prepare();
                execDialog(*m_app.printerOffsetDialog);
            }));
    connect(usersAction, &QAction::triggered, this, guard([this] { showUsers(); }));
    connect(unpostAction, &QAction::triggered, this, guard([this] { unpostSelected(); }));
    connect(checkDatabaseAction, &QAction::triggered, this, guard([this] { checkDatabase(); }));
}

void MainWindow::checkDatabase()
{
    // The right is checked here too, not only through the action's enabled state.
    if (!mayUse(m_app.session, Right::Administrator))
        return;
    // Made on first use, owned by this window and reused by later checks.
    if (!checkDatabaseDialog)
        checkDatabaseDialog = new CheckDatabaseDialog(this);
    // The check runs before the dialog is shown.
    checkDatabaseDialog->runCheck();
    execDialog(*checkDatabaseDialog);
}

QWidget *MainWindow::buildFilterBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *statusBox = new QGroupBox(bar);
    auto *statusLayout = new QHBoxLayout(statusBox);
    statusGroup = new QButtonGroup(bar);
    statusGroup->setObjectName(QStringLiteral("statusGroup"));
    const QString statuses[] = {QStringLiteral("Admitted"), QStringLiteral("Discharged")};
    // The ids 0 and 1 are what search's checkedId test and startUp's default rely on.
    for (int item = 0; item < 2; ++item) {
        auto *radio = new QRadioButton(statuses[item], statusBox);
        statusGroup->addButton(radio, item);
        statusLayout->addWidget(radio);
    }
    statusGroup->button(0)->setChecked(true);
    layout->addWidget(statusBox);

    layout->addWidget(new QLabel(QStringLiteral("Date Admitted"), bar));
    fromDateBox = new QDateEdit(bar);
    fromDateBox->setObjectName(QStringLiteral("fromDateBox"));
    toDateBox = new QDateEdit(bar);
    toDateBox->setObjectName(QStringLiteral("toDateBox"));
    for (QDateEdit *box : {fromDateBox, toDateBox}) {
        box->setCalendarPopup(true);
        box->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        typeOverDateSections(box);
        layout->addWidget(box);
    }

    layout->addWidget(new QLabel(QStringLiteral("Filter"), bar));
    filterBox = new QComboBox(bar);
    filterBox->setObjectName(QStringLiteral("filterBox"));
    // search maps the combo box's index to the filter by this order.
    filterBox->addItems({QStringLiteral("LASTNAME"), QStringLiteral("FIRSTNAME"), QStringLiteral("HOSPNO")});
    layout->addWidget(filterBox);

    layout->addWidget(new QLabel(QStringLiteral("Search"), bar));
    searchEdit = new QLineEdit(bar);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setMinimumWidth(220);
    makeUpperCase(searchEdit);
    layout->addWidget(searchEdit);
    searchButton = new QPushButton(QStringLiteral("Search"), bar);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    layout->addWidget(searchButton);

    auto *picture = new QLabel(bar);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    layout->addWidget(picture);
    auto *note = new QLabel(QStringLiteral("Note: Double click to view patient"), bar);
    note->setStyleSheet(QStringLiteral("color: #a40000;")); // a red that reads on the window's grey
    layout->addWidget(note);
    layout->addStretch(1);
    return bar;
}

QWidget *MainWindow::buildLegendBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *legend = new QLabel(QStringLiteral("LEGEND:"), bar);
    QFont bold = legend->font();
    bold.setBold(true);
    legend->setFont(bold);
    layout->addWidget(legend);

    // Returns the caption label so search can write the counts into it and sign-out can restore
    // the plain caption.
    const auto addEntry = [&](const QColor &colour, const QString &objectName, const QString &caption) {
        layout->addWidget(swatch(colour, bar));
        auto *label = new QLabel(caption, bar);
        label->setObjectName(objectName);
        layout->addWidget(label);
        layout->addSpacing(12);
        return label;
    };
    // The system's inactive-caption gradient colour of the hospital's workstations.
    emptyLegend = addEntry(QColor(215, 228, 242), QStringLiteral("emptyLegend"), QStringLiteral("Empty"));
    draftLegend = addEntry(InpatientGrid::draftColour(), QStringLiteral("draftLegend"), QStringLiteral("Draft"));
    postedLegend = addEntry(InpatientGrid::postedColour(), QStringLiteral("postedLegend"), QStringLiteral("Posted"));
    layout->addStretch(1);
    autoRefreshBox = new QCheckBox(QStringLiteral("Auto-Refresh"), bar);
    autoRefreshBox->setObjectName(QStringLiteral("autoRefreshBox"));
    layout->addWidget(autoRefreshBox);
    return bar;
}

void MainWindow::showEvent(QShowEvent *event)
{
    // showEvent runs on every show; startUp's m_started flag makes only the first one count.
    QMainWindow::showEvent(event);
    // Let the window paint before the modal login appears over it.
    QTimer::singleShot(0, this, [this] { startUp(); });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The session ends first; the summary's user may still keep its window open.
    if (!m_app.endSession()) {
        // The session refused to end (its user kept the summary open), so the window stays.
        event->ignore();
        return;
    }
    event->accept();
    AppExit::terminate();
}

void MainWindow::connectDatabases()
{
    DbSettings settings;
    // A missing config file only warns; the connection goes on with the settings as read.
    if (!ZudApp::readConfig(settings))
        Messages::warning(QStringLiteral("Config.txt not found. Please create a config textfile."));
    // The server is passed on only for the SQL Server engine; other engines get an empty name.
    setDatabaseServer(settings.engine() == SqlEngine::SqlServer ? settings.server : QString());
    m_app.connectDatabases(settings);
}

void MainWindow::startUp()
{
    if (m_started)
        return;
    m_started = true;
    // The order matters: the window title needs the company record, the update check needs the
    // update settings before its timer starts, and everything after the login is skipped when the
    // login fails, with m_started still true.
    guarded([this] {
        Tdm_1 &dm = *m_app.dm_1;
        connectDatabases();
        dm.openCompanyInfo();
        dateUpdated = BuildInfo::dateTime();
        m_updateSettings = Config::readUpdateFile(QString::fromLatin1(Config::fileName));
        updateCheck->setServer(m_updateSettings.update);
        updateTimer->start();

        m_app.loginDialog->setWindowTitle(QString::fromLatin1(productTitle) + u' ' + BuildInfo::stamp());
        if (!m_app.showLogin())
            return;

        setWindowTitle(dm.brw_CompanyInfo[u"NAME"].asString() + u' ' + QString::fromLatin1(productTitle) +
                       QStringLiteral(" Build ") + BuildInfo::stamp());
        const QDateTime now = QDateTime::currentDateTime();
        d1 = defaultRangeStart(now);
        // If the new date differs from what the box showed, its dateChanged handler resets d1 to
        // that day's start; the same happens below to d2, which becomes that day's 23:59:59.999.
        fromDateBox->setDate(d1.date());
        d2 = defaultRangeEnd(now);
        toDateBox->setDate(d2.date());
        filterBox->setCurrentIndex(0);
        statusGroup->button(0)->setChecked(true);
        // The first search has empty text.
        search(QString());
        trayIcon->hide();
    });
}

void MainWindow::logOff()
{
    // The login returns only after the session has ended; if it does not end, the user stays
    // signed in.
    if (m_app.endSession())
        signInAgain();
}

void MainWindow::signInAgain()
{
    if (m_app.showLogin())
        search(searchEdit->text().trimmed());
}

void MainWindow::exitApplication()
{
    // Both the confirmation and the end of the session must succeed before the program ends.
    if (Messages::confirm(QStringLiteral("Do you want to exit application?")) && m_app.endSession())
        AppExit::terminate();
}

void MainWindow::showUsers()
{
    if (mayUse(m_app.session, Right::Administrator))
        m_app.usersWindow->showUsers();
}

void MainWindow::unpostSelected()
{
    Tdm_1 &dm = *m_app.dm_1;
    // A reference to the list dataset, so its fields always read the current row, also after the
    // locate below.
    const Dataset &row = dm.brw_IpdList;
    if (row.currentRow() < 0 || !mayUse(m_app.session, Right::Posting))
        return;
    const qint64 id = row[u"ID"].asLargeInt();
    // The summary window works on the summary's datasets, which the unposting re-queries: it
    // closes first, as it does when another patient is opened.
    if (m_app.summaryWindow->isVisible()) {
        if (!m_app.summaryWindow->close())
            return;
        // Closing may refresh the list (attachSummaryWindow's handler), so the row is found again
        // by its ID; if it is gone, nothing is unposted.
        if (!dm.brw_IpdList.locate(u"ID", id))
            return;
    }
    // False when the summary is not posted, which the message reports.
    if (!dm.startUnposting(id)) {
        Messages::information(QStringLiteral("Record is still unposted!"));
        return;
    }
    UnpostRemarksDialog &remarks = *m_app.unpostRemarksDialog;
    // Builds a caption such as "(T) 17-LAST, FIRST MIDDLE" from the current row, read after any
    // re-locate above.
    remarks.prepare(QStringLiteral("(%1) %2-%3, %4 %5")
                        .arg(row[u"ADMISSIONTYPE"].asString(), row[u"ID"].asString(), row[u"LASTNAME"].asString(),
                             row[u"FIRSTNAME"].asString(), row[u"MIDDLENAME"].asString()));
    if (execDialog(remarks) != QDialog::Accepted) {
        // Cancel and empty remarks each cancel qry_RFA before returning; only the path through
        // unpostSummary goes on.
        dm.qry_RFA.cancel();
        return;
    }
    // Remarks of only spaces count as empty, but unpostSummary gets the remarks untrimmed.
    if (remarks.remarks().trimmed().isEmpty()) {
        dm.qry_RFA.cancel();
        Messages::warning(QStringLiteral("Remarks cannot be empty!"));
        return;
    }
    dm.unpostSummary(id, remarks.remarks(), m_app.session.userid);
    Messages::information(QStringLiteral("Record has been unposted successfully!"));
    // The refresh shows the new counts, the row now counted as a draft.
    search(searchEdit->text());
    dm.brw_IpdList.locate(u"ID", id); // the row stays the current one, now a draft
}
