#pragma once

#include "MessageService.h"

#include <QString>

class Session;
class Tdm_1;

// Signing in without windows, for the commands a script or a scheduled task runs: the database
// that config.txt in the working folder names, the password read from a file ("-": standard input;
// never from the command line, which other users of the machine can see), and the posting right
// required.
namespace HeadlessSignIn {

// Why a sign-in did not let the command go on.
struct Refusal {
    enum class Kind {
        None,
        Setup,        // no password or no config.txt to read
        Credentials,  // wrong user name or password, or a removed user
        PostingRight, // the user may not post (nor print, nor export) summaries
    };
    Kind kind = Kind::None;
    QString text;

    explicit operator bool() const { return kind != Kind::None; }
};

// Connects the data module and signs `user` in. A database that cannot be reached throws DbError.
Refusal signIn(Tdm_1 &dm, Session &session, const QString &user, const QString &passwordFile);

// What would be a message box goes to the standard error; a question is answered No. Installed
// while it lives.
class ConsoleMessages : public MessageService {
public:
    ConsoleMessages() { install(this); }
    ~ConsoleMessages() override { install(nullptr); }
    bool show(Kind kind, const QString &caption, const QString &text) override;
};

} // namespace HeadlessSignIn
