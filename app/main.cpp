#include "ReadablePalette.h"
#include "Tf_Main.h"
#include "ZudApp.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZUD CF4"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(readablePalette(QApplication::style()->standardPalette()));
    ZudApp zud;
    // The whole screen also where no window manager maximises (a kiosk, a virtual screen).
    zud.f_Main->setGeometry(zud.f_Main->screen()->availableGeometry());
    zud.f_Main->showMaximized();
    return QApplication::exec();
}
