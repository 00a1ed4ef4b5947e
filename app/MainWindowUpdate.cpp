// The main window's update notice: the check on the update timer and from "System Update", the
// tray icon's balloon, the change logs and the hand-over to the updater.
#include "MainWindow.h"

#include "AppExit.h"
#include "DialogRunner.h"
#include "Guard.h"
#include "MessageService.h"
#include "Processes.h"
#include "ChangeLogsDialog.h"
#include "UpdateCheck.h"
#include "UpdateLog.h"
#include "ZudApp.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

constexpr auto balloonTitle = "ZUD CF4 Template";
constexpr auto updateQuestion =
    "Note: Application will be terminated and will automatically run after a short while. Do you want to continue?";
constexpr auto notConfigured =
    "System updates are not configured on this workstation (config.txt names no update server).";
constexpr auto unexpectedAnswer = "The update server answered something unexpected.";
// The updater's one parameter: the product's number on the version and download servers.
constexpr auto productNumber = "2";

} // namespace

void MainWindow::connectUpdateCheck()
{
    updateCheck = new UpdateCheck(this);
    updaterProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/zud-updater");
    connect(updateCheck, &UpdateCheck::exactDateRead, this, [this](const QDateTime &date) { exactDate = date; });
    connect(updateCheck, &UpdateCheck::bugsFixedRead, this, [this](const QString &notes) { bugsfixed = notes; });
    connect(updateCheck, &UpdateCheck::updateLogsRead, this, [this](const QString &notes) { updatelogs = notes; });
    connect(updateCheck, &UpdateCheck::newerFound, this, &MainWindow::showUpdateBalloon);
    connect(updateCheck, &UpdateCheck::refused, this, [this](const QString &path, const QString &reason) {
        // The log lives beside the updater, in the program's folder.
        UpdateLog(QFileInfo(updaterProgram).path())
            .write(QStringLiteral("Update check: the answer to %1 was refused: %2.").arg(path, reason));
        // The timer's check says nothing; the user who asked is told, and asked nothing more.
        if (!m_balloonClickAfterCheck)
            return;
        m_balloonClickAfterCheck = false;
        QApplication::restoreOverrideCursor();
        Messages::warning(QString::fromLatin1(unexpectedAnswer));
    });
    connect(updateCheck, &UpdateCheck::finished, this, guard([this] {
                if (!m_balloonClickAfterCheck)
                    return;
                m_balloonClickAfterCheck = false;
                QApplication::restoreOverrideCursor();
                openUpdateNotice();
            }));
    connect(updateTimer, &QTimer::timeout, updateCheck, [this] { updateCheck->start(dateUpdated); });
    connect(systemUpdateAction, &QAction::triggered, this, guard([this] { checkForUpdateNow(); }));
    connect(trayIcon, &QSystemTrayIcon::messageClicked, this, guard([this] { openUpdateNotice(); }));
}

void MainWindow::attachChangeLogs(ChangeLogsDialog &changeLogs)
{
    m_changeLogs = &changeLogs;
    connect(m_changeLogs, &ChangeLogsDialog::updateRequested, this, guard([this] {
                if (SysUpdate())
                    m_changeLogs->accept();
            }));
}

void MainWindow::showUpdateBalloon()
{
    const QString text = QStringLiteral("New Update is Available as of ") +
                         QLocale(QLocale::English).toString(exactDate, QStringLiteral("MM/dd/yyyy hh:mm AP"));
    trayIcon->show();
    trayIcon->showMessage(QString::fromLatin1(balloonTitle), text, QSystemTrayIcon::Information);
    emit balloonShown(QString::fromLatin1(balloonTitle), text);
}

void MainWindow::checkForUpdateNow()
{
    if (!updateCheck->configured()) {
        Messages::information(QString::fromLatin1(notConfigured));
        return;
    }
    // The answer may take a while; the windows go on meanwhile, and a second click adds nothing.
    if (m_balloonClickAfterCheck)
        return;
    m_balloonClickAfterCheck = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    updateCheck->start(dateUpdated);
}

void MainWindow::openUpdateNotice()
{
    if (bugsfixed.isEmpty() && updatelogs.isEmpty()) {
        SysUpdate();
        return;
    }
    if (m_changeLogsShowing)
        return;
    m_changeLogsShowing = true;
    m_changeLogs->setNotes(bugsfixed, updatelogs);
    m_changeLogs->prepare(exactDate);
    execDialog(*m_changeLogs);
    m_changeLogsShowing = false;
}

bool MainWindow::SysUpdate()
{
    if (m_updateSettings.update.trimmed().isEmpty() || m_updateSettings.download.trimmed().isEmpty()) {
        Messages::information(QString::fromLatin1(notConfigured));
        return false;
    }
    if (!Messages::confirm(QString::fromLatin1(updateQuestion)))
        return false;
    // The program closes as on exit: the summary is settled first, and its user may keep it.
    if (!m_app.endSession())
        return false;
    // The updater fetches the package afresh every time (no cache lies between), and starts in
    // the folder the program was started in, where it finds config.txt.
    if (!QProcess::startDetached(updaterProgram, {QString::fromLatin1(productNumber)})) {
        Messages::warning(QStringLiteral("The updater (%1) could not be started. The application keeps running.")
                              .arg(updaterProgram));
        signInAgain();
        return false;
    }
    // Other copies of this installation end now; this one ends through its own exit.
    KillTask(QCoreApplication::applicationFilePath());
    AppExit::terminate();
    return true;
}
