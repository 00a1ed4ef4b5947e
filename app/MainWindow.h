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
class ChangeLogsDialog;
class CheckDatabaseDialog;
class UpdateCheck;
class ZudApp;

// The main window: filter bar, in-patient list, legend and status bar, the menus, and the
// start-up sequence that runs the first time it is shown.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(ZudApp &app);

    qint32 hospid = 0;       // the admission last opened with View Patient; the search re-selects it
    QDateTime dateUpdated;   // the build's date-time
    QDateTime exactDate;     // the newest build's date-time reported by the version server
    QString bugsfixed, updatelogs;
    QDateTime d1, d2;        // the date range in effect for the list

    // The start-up sequence; runs once, when the window is first shown (later calls do nothing).
    void startUp();

    // Ends the session (every window's close sequence; the user may keep the summary open) and
    // shows the login; the list is filled again for whoever signs in.
    void logOff();
    // The login after a session ended, and the list for the user who signed in.
    void signInAgain();
    void exitApplication();
    // "Check Database" (administrators): the database check for the hospital's IT staff.
    void checkDatabase();
    // Opens the users window (administrators).
    void showUsers();
    // Takes the current list row's posted summary back to draft, with the reason the user gives.
    void unpostSelected();

    // The list search with the search text as given (every refresh of the list runs it).
    void search(const QString &text);
    // Opens the current list row's admission in the clinical summary window.
    void viewPatient();
    // Reloads the drugs and medicine list of the admission open in the summary window.
    void viewDrugs();
    // Takes the list back when the summary window closes (made after this window).
    void attachSummaryWindow();

    // Update notice: "System Update" checks at once, then acts as a click on the balloon does.
    void checkForUpdateNow();
    // Shows the change logs of a newer build, or goes to the update question when none is known.
    void openUpdateNotice();
    // Asks, then hands over to the updater and ends the program; false when it does not.
    bool SysUpdate();
    // The change-log window (made after this window) and its "UPDATE" button.
    void attachChangeLogs(ChangeLogsDialog &changeLogs);
    UpdateCheck *updateCheck;
    QString updaterProgram; // the updater beside the program

    // Menus and actions
    QAction *logOffAction, *exitAction, *usersAction, *systemUpdateAction, *printerOffsetAction, *checkDatabaseAction;
    QAction *viewPatientAction, *unpostAction;
    // Filter bar
    QButtonGroup *statusGroup;
    QDateEdit *fromDateBox, *toDateBox;
    QComboBox *filterBox;
    QLineEdit *searchEdit;
    QPushButton *searchButton;
    // List, legend, status bar
    InpatientGrid *grid;
    QTableView *inpatientTable;
    QLabel *emptyLegend, *draftLegend, *postedLegend;
    QCheckBox *autoRefreshBox;
    QLabel *statusUser;
    // Non-visual parts
    QTimer *refreshTimer, *updateTimer;
    QSystemTrayIcon *trayIcon;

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
    CheckDatabaseDialog *checkDatabaseDialog = nullptr; // made when first asked for
    UpdateSettings m_updateSettings;
    ChangeLogsDialog *m_changeLogs = nullptr;
    bool m_changeLogsShowing = false;
    bool m_balloonClickAfterCheck = false;
};
