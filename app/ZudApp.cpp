#include "ZudApp.h"

#include "BusyCursor.h"
#include "Config.h"
#include "DialogRunner.h"
#include "DrugActions.h"
#include "DrugRecord.h"
#include "DrugsTab.h"
#include "NameDialog.h"
#include "Tf_Charges.h"
#include "Tf_DoctorOrder.h"
#include "Tf_Meds.h"
#include "Tf_RFA.h"
#include "Tf_ChangeLogs.h"
#include "Tf_ChangePassword.h"
#include "Tf_Login.h"
#include "Tf_Main.h"
#include "PrinterOffset.h"
#include "Tf_Progress.h"
#include "Tf_Report.h"
#include "Tf_UnpostRemarks.h"
#include "Tf_UserTemp.h"
#include "Tf_Users.h"
#include "Tf_brwICD.h"

#include <QApplication>
#include <QTextStream>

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
    f_Report = std::make_unique<Tf_Report>(*dm_1);
    f_PrinterOffset = std::make_unique<Tf_PrinterOffset>();
    f_Meds = std::make_unique<Tf_Meds>(*dm_1, session);
    f_Freq = std::make_unique<Tf_Freq>(*dm_1);
    f_Route = std::make_unique<Tf_Route>(*dm_1);
    f_Users = std::make_unique<Tf_Users>(*dm_1, session);
    f_UserTemp = std::make_unique<Tf_UserTemp>(*dm_1);
    f_Charges = std::make_unique<Tf_Charges>(*dm_1);
    f_ChangeLogs = std::make_unique<Tf_ChangeLogs>();
    f_UnpostRemarks = std::make_unique<Tf_UnpostRemarks>();
    f_brwICD = std::make_unique<Tf_brwICD>(*dm_1);

    drugRecord = std::make_unique<DrugRecord>(*dm_1, session, *f_Progress);
    f_RFA->attach(*f_DoctorOrder, *drugRecord, [this] { return showLogin(); });
    f_RFA->attachReport(*f_Report);
    f_RFA->attachReferral(*f_brwICD);
    drugActions = std::make_unique<DrugActions>(*dm_1, session, *drugRecord, *f_Meds, *f_Freq, *f_Route, *f_Charges);
    drugActions->attach(*f_RFA->drugsTab);
    f_Users->attach(*f_UserTemp);
    f_Main->attachSummaryWindow();
    f_Main->attachChangeLogs(*f_ChangeLogs);
}

// Windows go before the data module their controls are bound to.
ZudApp::~ZudApp() = default;

bool ZudApp::showLogin()
{
    f_Login->prepare();
    return execDialog(*f_Login) == QDialog::Accepted;
}

bool ZudApp::endSession()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (dialog && dialog != f_Login.get() && dialog->isModal() && dialog->isVisible())
            dialog->reject();
    }
    if (!f_RFA->close())
        return false;
    dm_1->recordSignOut();
    session.signOut(); // the users window closes itself
    return true;
}

bool ZudApp::readConfig(DbSettings &settings)
{
    if (Config::readFile(QString::fromLatin1(Config::fileName), settings))
        return true;
    QString none;
    QTextStream empty(&none);
    settings = Config::parse(empty);
    return false;
}

void ZudApp::connectDatabases(const DbSettings &settings)
{
    dm_1->db_1.open(settings);
    f_Report->db_1.open(settings);
}
