#include "CheckDbCommand.h"
#include "Tf_Main.h"
#include "ZudApp.h"

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    // Commands for the hospital's IT staff run without the windows.
    if (argc > 1 && qstrcmp(argv[1], "--check-db") == 0)
        return runCheckDbCommand(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZUD CF4"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ZudApp zud;
    // The whole screen also where no window manager maximises (a kiosk, a virtual screen).
    zud.f_Main->setGeometry(zud.f_Main->screen()->availableGeometry());
    zud.f_Main->showMaximized();
    return QApplication::exec();
}
