#include "ZudApp.h"

#include "BusyCursor.h"
#include "DialogRunner.h"
#include "DrugRecord.h"
#include "Tf_DoctorOrder.h"
#include "Tf_RFA.h"
#include "Tf_ChangePassword.h"
#include "Tf_Login.h"
#include "Tf_Main.h"
#include "Tf_Progress.h"
#include "Tf_Report.h"
#include "WindowShell.h"

ZudApp::ZudApp()
{
    installBusyCursor();
    dm_1 = std::make_unique<Tdm_1>();
    f_Main = std::make_unique<Tf_Main>(*this);
    f_ChangePassword = std::make_unique<Tf_ChangePassword>();
    f_Login = std::make_unique<Tf_Login>(*dm_1, session, *f_ChangePassword);
    f_RFA = std::make_unique<Tf_RFA>(*dm_1, session);
    f_DoctorOrder = std::make_unique<Tf_DoctorOrder>(*dm_1, session);
    f_Progress = std::make_unique<Tf_Progress>();
    f_Report = std::make_unique<Tf_Report>();
    f_Meds = std::make_unique<WindowShell>(QStringLiteral("f_Meds"), QStringLiteral("Drugs and Medicines"));
    f_Freq = std::make_unique<WindowShell>(QStringLiteral("f_Freq"), QStringLiteral("Add Frequency"));
    f_Route = std::make_unique<WindowShell>(QStringLiteral("f_Route"), QStringLiteral("Add Route"));
    f_Users = std::make_unique<WindowShell>(QStringLiteral("f_Users"), QStringLiteral("Users"));
    f_UserTemp = std::make_unique<WindowShell>(QStringLiteral("f_UserTemp"), QStringLiteral("Credentials"));
    f_Charges = std::make_unique<WindowShell>(QStringLiteral("f_Charges"), QString());
    f_ChangeLogs = std::make_unique<WindowShell>(QStringLiteral("f_ChangeLogs"), QString());
    f_UnpostRemarks = std::make_unique<WindowShell>(QStringLiteral("f_UnpostRemarks"), QString());
    f_brwICD = std::make_unique<WindowShell>(QStringLiteral("f_brwICD"), QString());

    drugRecord = std::make_unique<DrugRecord>(*dm_1, session, *f_Progress);
    f_RFA->attach(*f_DoctorOrder, *drugRecord, [this] { return showLogin(); });
    f_Main->attachSummaryWindow();
}

// Windows go before the data module their controls are bound to.
ZudApp::~ZudApp() = default;

bool ZudApp::showLogin()
{
    f_Login->prepare();
    return execDialog(*f_Login) == QDialog::Accepted;
}
