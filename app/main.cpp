#include "AppExit.h"
#include "Cf4XmlCommand.h"
#include "ReadablePalette.h"
#include "TerminationSignal.h"
#include "Tf_Main.h"
#include "ZudApp.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    if (Cf4XmlCommand::requested(argc, argv)) {
        QCoreApplication application(argc, argv);
        return Cf4XmlCommand::run(QCoreApplication::arguments());
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZUD CF4"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(readablePalette(QApplication::style()->standardPalette()));
    ZudApp zud;
    // Ended by another copy's update (or by the workstation): close as if the user had exited.
    handleTerminationSignal(&application, [] { AppExit::terminate(); });
    // The whole screen also where no window manager maximises (a kiosk, a virtual screen).
    zud.f_Main->setGeometry(zud.f_Main->screen()->availableGeometry());
    zud.f_Main->showMaximized();
    return QApplication::exec();
}
