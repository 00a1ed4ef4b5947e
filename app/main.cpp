#include "Tf_Main.h"
#include "ZudApp.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZUD CF4"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ZudApp zud;
    zud.f_Main->showMaximized();
    return QApplication::exec();
}
