#include "AppExit.h"

#include <QCoreApplication>

AppExit &AppExit::instance()
{
    static AppExit exit;
    return exit;
}

void AppExit::terminate()
{
    emit instance().terminating();
    QCoreApplication::quit();
}
