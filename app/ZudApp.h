#pragma once

#include "Session.h"
#include "Tdm_1.h"

#include <memory>

class DrugActions;
class DrugRecord;
class ChangeLogsDialog;
class ChangePasswordDialog;
class MedicineChargesDialog;
class DoctorOrderDialog;
class AddFrequencyDialog;
class SummaryWindow;
class LoginDialog;
class MainWindow;
class DrugCatalogueDialog;
class ProgressWindow;
class ReportHolder;
class PrinterOffsetDialog;
class AddRouteDialog;
class UnpostRemarksDialog;
class UsersWindow;
class CredentialsDialog;
class IcdSelectDialog;

// The application object: creates the data module and then every window once, in a fixed order;
// the windows live, hidden when not in use, until the program ends.
class ZudApp {
public:
    ZudApp();
    ~ZudApp();

    // Shows the login dialog modally; false when the user gave up (the program is then ending).
    bool showLogin();
    // Ends the signed-in user's session, as log off, program exit and the update do: open
    // modal dialogs are left as their Cancel leaves them, the summary window runs its close
    // sequence, the users window closes, and nobody is signed in afterwards (the windows let go
    // of what they showed). False, with everything as it was, when the user keeps the summary
    // window open.
    bool endSession();

    // Reads config.txt of the working folder; false when there is none (the settings are then
    // those of an empty file).
    static bool readConfig(DbSettings &settings);
    // Connects the data module and the report holder to the database of `settings`.
    void connectDatabases(const DbSettings &settings);

    std::unique_ptr<Tdm_1> dm_1;
    Session session;

    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<ChangePasswordDialog> changePasswordDialog;
    std::unique_ptr<LoginDialog> loginDialog;
    std::unique_ptr<SummaryWindow> summaryWindow;
    std::unique_ptr<DoctorOrderDialog> doctorOrderDialog;
    std::unique_ptr<ProgressWindow> progressWindow;
    std::unique_ptr<ReportHolder> reportHolder;
    std::unique_ptr<PrinterOffsetDialog> printerOffsetDialog;
    std::unique_ptr<DrugCatalogueDialog> drugCatalogueDialog;
    std::unique_ptr<AddFrequencyDialog> addFrequencyDialog;
    std::unique_ptr<AddRouteDialog> addRouteDialog;
    std::unique_ptr<UsersWindow> usersWindow;
    std::unique_ptr<CredentialsDialog> credentialsDialog;
    std::unique_ptr<MedicineChargesDialog> medicineChargesDialog;
    std::unique_ptr<ChangeLogsDialog> changeLogsDialog;
    std::unique_ptr<UnpostRemarksDialog> unpostRemarksDialog;
    std::unique_ptr<IcdSelectDialog> icdSelectDialog;

    // The medicine record of the open admission, worked on by the drugs tab and the main window.
    std::unique_ptr<DrugRecord> drugRecord;
    // The drugs tab's dialogs: catalogue, frequency, route, charges.
    std::unique_ptr<DrugActions> drugActions;
};
