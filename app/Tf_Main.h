#pragma once

#include "Config.h"

#include <QDateTime>
#include <QMainWindow>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSystemTrayIcon;
class QTableView;
class QTimer;
class InpatientGrid;
class Tf_ChangeLogs;
class Tf_CheckDatabase;
class UpdateCheck;
class ZudApp;

// The main window: filter bar, in-patient list, legend and status bar, the menus, and the
// start-up sequence that runs the first time it is shown.
class Tf_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tf_Main(ZudApp &app);

    qint32 hospid = 0;       // the admission last opened with View Patient; the search re-selects it
    QDateTime dateUpdated;   // the build's date-time
    QDateTime exactDate;     // the newest build's date-time reported by the version server
    QString bugsfixed, updatelogs;
    QDateTime d1, d2;        // the date range in effect for the list

    // The start-up sequence; runs once, when the window is first shown (later calls do nothing).
    void startUp();

    // Ends the session (every window's close sequence; the user may keep the summary open) and
    // shows the login; the list is filled again for whoever signs in.
    void Logoff1Click();
    // The login after a session ended, and the list for the user who signed in.
    void signInAgain();
    void ExitApplication1Click();
    // "Check Database" (administrators): the database check for the hospital's IT staff.
    void CheckDatabase1Click();
    // Opens the users window (administrators).
    void Users1Click();
    // Takes the current list row's posted summary back to draft, with the reason the user gives.
    void UnpostExecute();

    // The list search with the search text as given (every refresh of the list runs it).
    void search(const QString &text);
    // Opens the current list row's admission in the clinical summary window.
    void ViewPatExecute();
    // Reloads the drugs and medicine list of the admission open in the summary window.
    void viewDrugs();
    // Takes the list back when the summary window closes (made after this window).
    void attachSummaryWindow();

    // Update notice: "System Update" checks at once, then acts as a click on the balloon does.
    void SystemUpdate1Click();
    // Shows the change logs of a newer build, or goes to the update question when none is known.
    void TrayIcon1BalloonClick();
    // Asks, then hands over to the updater and ends the program; false when it does not.
    bool SysUpdate();
    // The change-log window (made after this window) and its "UPDATE" button.
    void attachChangeLogs(Tf_ChangeLogs &changeLogs);
    UpdateCheck *updateCheck;
    QString updaterProgram; // the updater beside the program

    // Menus and actions
    QAction *Logoff1, *ExitApplication1, *Users1, *SystemUpdate1, *PrinterOffset1, *CheckDatabase1;
    QAction *ViewPat, *Unpost;
    // Filter bar
    QButtonGroup *rgStatus;
    QDateEdit *deFrom, *deTo;
    QComboBox *cbFilter;
    QLineEdit *edtSearch;
    QPushButton *btnSearch;
    // List, legend, status bar
    InpatientGrid *grid;
    QTableView *cxGrid1DBTableView1;
    QLabel *lblEmpty, *lblDraft, *lblPosted;
    QCheckBox *chkAutoRefresh;
    QLabel *statusUser;
    // Non-visual parts
    QTimer *tmr_Refresh, *tmr_Update;
    QSystemTrayIcon *TrayIcon1;

signals:
    // The tray icon's balloon was shown with this text.
    void balloonShown(const QString &title, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void connectListHandlers();
    QWidget *buildFilterBar();
    QWidget *buildLegendBar();
    void connectDatabases();
    void connectUpdateCheck();
    void showUpdateBalloon();

    ZudApp &m_app;
    bool m_started = false;
    Tf_CheckDatabase *f_CheckDatabase = nullptr; // made when first asked for
    UpdateSettings m_updateSettings;
    Tf_ChangeLogs *m_changeLogs = nullptr;
    bool m_changeLogsShowing = false;
    bool m_balloonClickAfterCheck = false;
};
