#pragma once

#include "MessageService.h"

#include <QString>

class ZudApp;

// Signing in without a window, for the commands the program runs from a script: the password comes
// from a file or standard input, the check is the login dialog's, and every failure ends the
// command with a message and an exit code of its own.
namespace Headless {

enum ExitCode {
    Done = 0,
    Failed = 1,        // the database or the output failed
    Usage = 2,         // the command line is incomplete or names an unknown form
    SignInRefused = 3, // wrong user name or password, or the password could not be read
    RightMissing = 4,  // the user may not do this
    NotFound = 5,      // no such admission
};

// Why a command stopped.
struct Failure {
    int exitCode;
    QString message;
};

// Messages of the program's code go to standard error instead of boxes nobody would answer;
// a confirmation is answered No. Installed while it lives.
class ConsoleMessages : public MessageService {
public:
    ConsoleMessages() { install(this); }
    ~ConsoleMessages() override { install(nullptr); }
    bool show(Kind kind, const QString &caption, const QString &text) override;
};

// The first line of `file`, without its line end; "-" reads standard input. Throws Failure.
QString readPassword(const QString &file);

// Connects both of the program's connections as config.txt of the working folder says and reads
// the hospital's record. Throws Failure when there is no config.txt or the database refuses.
void connect(ZudApp &app);

// Signs in as the login dialog does. Throws Failure: SignInRefused for a wrong name or password;
// with `postingRight`, RightMissing for a user without the posting right (who cannot print).
void signIn(ZudApp &app, const QString &user, const QString &password, bool postingRight);

} // namespace Headless
