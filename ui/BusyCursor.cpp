/*
 * Hooks the connection's busy reports to Qt's override cursor: a wait cursor while busy, restored
 * after.
 */
#include "BusyCursor.h"

#include "Connection.h"

#include <QCursor>
#include <QGuiApplication>

void installBusyCursor()
{
    Connection::setBusyHook([](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    });
}
