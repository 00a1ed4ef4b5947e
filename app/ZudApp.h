#pragma once

#include "Session.h"
#include "Tdm_1.h"

#include <memory>

class DrugActions;
class DrugRecord;
class Tf_ChangeLogs;
class Tf_ChangePassword;
class Tf_Charges;
class Tf_DoctorOrder;
class Tf_Freq;
class Tf_RFA;
class Tf_Login;
class Tf_Main;
class Tf_Meds;
class Tf_Progress;
class Tf_Report;
class Tf_PrinterOffset;
class Tf_Route;
class Tf_UnpostRemarks;
class Tf_Users;
class Tf_UserTemp;
class Tf_brwICD;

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

    std::unique_ptr<Tf_Main> f_Main;
    std::unique_ptr<Tf_ChangePassword> f_ChangePassword;
    std::unique_ptr<Tf_Login> f_Login;
    std::unique_ptr<Tf_RFA> f_RFA;
    std::unique_ptr<Tf_DoctorOrder> f_DoctorOrder;
    std::unique_ptr<Tf_Progress> f_Progress;
    std::unique_ptr<Tf_Report> f_Report;
    std::unique_ptr<Tf_PrinterOffset> f_PrinterOffset;
    std::unique_ptr<Tf_Meds> f_Meds;
    std::unique_ptr<Tf_Freq> f_Freq;
    std::unique_ptr<Tf_Route> f_Route;
    std::unique_ptr<Tf_Users> f_Users;
    std::unique_ptr<Tf_UserTemp> f_UserTemp;
    std::unique_ptr<Tf_Charges> f_Charges;
    std::unique_ptr<Tf_ChangeLogs> f_ChangeLogs;
    std::unique_ptr<Tf_UnpostRemarks> f_UnpostRemarks;
    std::unique_ptr<Tf_brwICD> f_brwICD;

    // The medicine record of the open admission, worked on by the drugs tab and the main window.
    std::unique_ptr<DrugRecord> drugRecord;
    // The drugs tab's dialogs: catalogue, frequency, route, charges.
    std::unique_ptr<DrugActions> drugActions;
};
