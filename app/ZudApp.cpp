/*
 * Builds the data module, every window and the links between them, and holds the sign-in and
 * sign-out steps. The constructor creates the data module first because most windows take a
 * reference to it, then the windows, and wires windows to each other only once both sides exist.
 * endSession closes what a session opened and records the sign-out; readConfig and
 * connectDatabases point the data module and the report holder at one database.
 */
#include "ZudApp.h"

#include "BusyCursor.h"
#include "Config.h"
#include "DialogRunner.h"
#include "DrugActions.h"
#include "DrugRecord.h"
#include "DrugsTab.h"
#include "NameDialog.h"
#include "MedicineChargesDialog.h"
#include "DoctorOrderDialog.h"
#include "DrugCatalogueDialog.h"
#include "SummaryWindow.h"
#include "ChangeLogsDialog.h"
#include "ChangePasswordDialog.h"
#include "LoginDialog.h"
#include "MainWindow.h"
#include "PrinterOffset.h"
#include "ProgressWindow.h"
#include "ReportHolder.h"
#include "UnpostRemarksDialog.h"
#include "CredentialsDialog.h"
#include "UsersWindow.h"
#include "IcdSelectDialog.h"

#include <QApplication>
#include <QTextStream>

ZudApp::ZudApp()
{
    installBusyCursor();
    // Created before every window that is handed *dm_1.
    dm_1 = std::make_unique<Tdm_1>();
    mainWindow = std::make_unique<MainWindow>(*this);
    changePasswordDialog = std::make_unique<ChangePasswordDialog>();
    // The login dialog keeps a reference to the change-password dialog, so that one is created
    // first.
    loginDialog = std::make_unique<LoginDialog>(*dm_1, session, *changePasswordDialog);
    summaryWindow = std::make_unique<SummaryWindow>(*dm_1, session);
    doctorOrderDialog = std::make_unique<DoctorOrderDialog>(*dm_1, session);
    progressWindow = std::make_unique<ProgressWindow>();
    reportHolder = std::make_unique<ReportHolder>(*dm_1);
    printerOffsetDialog = std::make_unique<PrinterOffsetDialog>();
    drugCatalogueDialog = std::make_unique<DrugCatalogueDialog>(*dm_1, session);
    addFrequencyDialog = std::make_unique<AddFrequencyDialog>(*dm_1);
    addRouteDialog = std::make_unique<AddRouteDialog>(*dm_1);
    usersWindow = std::make_unique<UsersWindow>(*dm_1, session);
    credentialsDialog = std::make_unique<CredentialsDialog>(*dm_1);
    medicineChargesDialog = std::make_unique<MedicineChargesDialog>(*dm_1);
    changeLogsDialog = std::make_unique<ChangeLogsDialog>();
    unpostRemarksDialog = std::make_unique<UnpostRemarksDialog>();
    icdSelectDialog = std::make_unique<IcdSelectDialog>(*dm_1);

    // Needs the progress window made above.
    drugRecord = std::make_unique<DrugRecord>(*dm_1, session, *progressWindow);
    // The summary window gets a callback into showLogin, returning whether the user signed in
    // again.
    summaryWindow->attach(*doctorOrderDialog, *drugRecord, [this] { return showLogin(); });
    summaryWindow->attachReport(*reportHolder);
    summaryWindow->attachReferral(*icdSelectDialog);
    // Made only after all five dialogs it references exist.
    drugActions = std::make_unique<DrugActions>(*dm_1, session, *drugRecord, *drugCatalogueDialog, *addFrequencyDialog, *addRouteDialog,
                                                *medicineChargesDialog);
    drugActions->attach(*summaryWindow->drugsTab);
    usersWindow->attach(*credentialsDialog);
    mainWindow->attachSummaryWindow();
    mainWindow->attachChangeLogs(*changeLogsDialog);
}

// Windows go before the data module their controls are bound to.
ZudApp::~ZudApp() = default;

bool ZudApp::showLogin()
{
    loginDialog->prepare();
    return execDialog(*loginDialog) == QDialog::Accepted;
}

bool ZudApp::endSession()
{
    // Every visible modal dialog except the login dialog is rejected, as its Cancel would do.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (dialog && dialog != loginDialog.get() && dialog->isModal() && dialog->isVisible())
            dialog->reject();
    }
    // Refused close: no sign-out is recorded and the session stays signed in.
    if (!summaryWindow->close())
        return false;
    // The sign-out is recorded in the data module before session.signOut clears the session.
    dm_1->recordSignOut();
    session.signOut(); // the users window closes itself
    return true;
}

bool ZudApp::readConfig(DbSettings &settings)
{
    if (Config::readFile(QString::fromLatin1(Config::fileName), settings))
        return true;
    // No file: parsing an empty stream gives the settings of an empty file, and false tells the
    // caller none was read.
    QString none;
    QTextStream empty(&none);
    settings = Config::parse(empty);
    return false;
}

void ZudApp::connectDatabases(const DbSettings &settings)
{
    // Both hold their own db_1, opened with the same settings.
    dm_1->db_1.open(settings);
    reportHolder->db_1.open(settings);
}
