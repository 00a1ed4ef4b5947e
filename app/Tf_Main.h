#pragma once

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
class Tf_CheckDatabase;
class ZudApp;

// The main window: filter bar, in-patient list, legend and status bar, the menus, and the
// start-up sequence that runs the first time it is shown.
class Tf_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tf_Main(ZudApp &app);

    // The build: appended to the window titles, and compared with the version server's date.
    static constexpr auto buildStamp = "0825202110000";
    static QDateTime buildDateTime() { return QDateTime(QDate(2021, 8, 25), QTime(11, 0)); }

    qint32 hospid = 0;       // the admission last opened with View Patient; the search re-selects it
    QDateTime dateUpdated;   // the build's date-time
    QDateTime exactDate;     // the newest build's date-time reported by the version server
    QString bugsfixed, updatelogs;
    QDateTime d1, d2;        // the date range in effect for the list

    // The start-up sequence; runs once, when the window is first shown (later calls do nothing).
    void startUp();

    void Logoff1Click();
    void ExitApplication1Click();
    // "Check Database" (administrators): the database check for the hospital's IT staff.
    void CheckDatabase1Click();

    // The list search with the search text as given (every refresh of the list runs it).
    void search(const QString &text);
    // Opens the current list row's admission in the clinical summary window.
    void ViewPatExecute();
    // Reloads the drugs and medicine list of the admission open in the summary window.
    void viewDrugs();
    // Takes the list back when the summary window closes (made after this window).
    void attachSummaryWindow();

    // Menus and actions
    QAction *Logoff1, *ExitApplication1, *Users1, *SystemUpdate1, *CheckDatabase1;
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

    ZudApp &m_app;
    bool m_started = false;
    Tf_CheckDatabase *f_CheckDatabase = nullptr; // made when first asked for
};
