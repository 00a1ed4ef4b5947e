#pragma once

#include <QObject>

// Ends the program: leaves the event loop once control returns to it. Windows ask this rather
// than quitting themselves, so that whoever watches (the tests) sees that the program ends.
class AppExit : public QObject {
    Q_OBJECT
public:
    static AppExit &instance();
    static void terminate();
    // Ends the program with nobody at the screen (the workstation or an update ends it): the
    // windows close as on exit, but no box waits for an answer. Each question is answered as
    // the window's own unattended rule says, every other box goes to the log, and open modal
    // dialogs give way.
    static void endUnattended();
    // True while the windows close for endUnattended().
    static bool unattended();

signals:
    void terminating();
};
