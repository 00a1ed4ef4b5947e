/*
 * Signs a user in for the window-less commands, in a fixed order that stops at the first failure.
 * It reads the first line of the password source, reads config.txt and opens the database, then
 * looks up the user and records the sign-in. Next it fills the session and finally requires the
 * posting right. Each failure comes back as a Refusal whose text is meant for the console.
 * ConsoleMessages prints each message on the standard error and returns false only for a
 * confirmation question.
 */
#include "HeadlessSignIn.h"

#include "Config.h"
#include "Session.h"
#include "Tdm_1.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace HeadlessSignIn {

Refusal signIn(Tdm_1 &dm, Session &session, const QString &user, const QString &passwordFile)
{
    QFile file;
    // "-" means the password is read from the standard input instead of a named file.
    const bool fromInput = passwordFile == u"-";
    if (!fromInput)
        file.setFileName(passwordFile);
    if (!(fromInput ? file.open(stdin, QIODevice::ReadOnly | QIODevice::Text) : file.open(QIODevice::ReadOnly | QIODevice::Text)))
        return {Refusal::Kind::Setup, QStringLiteral("The password file %1 cannot be read: %2").arg(passwordFile, file.errorString())};
    // The first line, without its line end; the rest of the file is not read.
    QString password = QString::fromUtf8(file.readLine());
    // Strips every trailing line feed and carriage return, so a line ending in "\r\n" still gives
    // the bare password.
    while (password.endsWith(u'\n') || password.endsWith(u'\r'))
        password.chop(1);

    DbSettings settings;
    if (!Config::readFile(QString::fromLatin1(Config::fileName), settings))
        return {Refusal::Kind::Setup, QStringLiteral("config.txt not found in %1.").arg(QDir::currentPath())};
    dm.db_1.open(settings);
    if (!dm.findUser(user, password))
        return {Refusal::Kind::Credentials,
                QStringLiteral("Sign-in refused for %1: wrong user name or password, or a removed user.").arg(user)};
    // The sign-in is recorded and the session filled before the posting right is checked, so a
    // user refused below is already recorded and present in the session.
    dm.recordSignIn();
    const Dataset &signedIn = dm.brw_User;
    session.signIn(signedIn[u"NAME"].asString(), signedIn[u"ID"].asInteger(), signedIn[u"PFID"].asInteger(),
                   signedIn[u"ADMINISTRATOR"].isY(), dm.postCF4, dm.pharmacyLoc);
    if (!dm.postCF4)
        return {Refusal::Kind::PostingRight,
                QStringLiteral("%1 has no posting right: only users who post summaries may print or export them.").arg(user)};
    return {};
}

bool ConsoleMessages::show(Kind kind, const QString &, const QString &text)
{
    QTextStream(stderr) << text << Qt::endl;
    // Returns false only for a confirmation question; every other kind of message returns true.
    return kind != Kind::Confirmation;
}

} // namespace HeadlessSignIn
