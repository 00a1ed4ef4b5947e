#pragma once

#include <QObject>

// Ends the program: leaves the event loop once control returns to it. Windows ask this rather
// than quitting themselves, so that whoever watches (the tests) sees that the program ends.
class AppExit : public QObject {
    Q_OBJECT
public:
    static AppExit &instance();
    static void terminate();

signals:
    void terminating();
};
