#pragma once

#include <QString>

class Session;
class Tdm_1;

// Signing in without windows, for the commands a script or a scheduled task runs: the database
// that config.txt in the working folder names, the password read from a file (never from the
// command line, which other users of the machine can see), and the posting right required.
namespace HeadlessSignIn {

// Connects the data module and signs `user` in. Returns why that failed, or an empty text.
// A database that cannot be reached throws DbError.
QString signIn(Tdm_1 &dm, Session &session, const QString &user, const QString &passwordFile);

} // namespace HeadlessSignIn
