#include "AppExit.h"
#include "Cf4XmlCommand.h"
#include "CheckDbCommand.h"
#include "ExportCommand.h"
#include "FolderSwap.h"
#include "ReadablePalette.h"
#include "ReportFonts.h"
#include "TerminationSignal.h"
#include "MainWindow.h"
#include "ZudApp.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    if (Cf4XmlCommand::requested(argc, argv)) {
        QCoreApplication application(argc, argv);
        return Cf4XmlCommand::run(QCoreApplication::arguments());
    }
    if (CheckDbCommand::requested(argc, argv)) {
        QCoreApplication application(argc, argv);
        return CheckDbCommand::run();
    }
    // Commands for scripts run without a screen.
    const bool exporting = ExportCommand::requested(argc, argv);
    if (exporting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZUD CF4"));
    QApplication::setOrganizationName(QStringLiteral("ZUD"));
    if (exporting)
        return ExportCommand::run(QApplication::arguments());
    // An update stopped half-way (a power cut) is completed or undone first; when that brought
    // another build back, that build runs instead of this one.
    if (finishStoppedUpdate(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1), QDir::currentPath()))
        return 0;

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(readablePalette(QApplication::style()->standardPalette()));
    ReportFonts::registerFonts();
    ZudApp zud;
    // Ended by another copy's update (or by the workstation): close as on exit, with nobody to
    // answer a question.
    handleTerminationSignal(&application, [] { AppExit::endUnattended(); });
    // The whole screen also where no window manager maximises (a kiosk, a virtual screen).
    zud.mainWindow->setGeometry(zud.mainWindow->screen()->availableGeometry());
    zud.mainWindow->showMaximized();
    return QApplication::exec();
}
