#include "HeadlessSignIn.h"

#include "Config.h"
#include "Session.h"
#include "Tdm_1.h"

#include <QDir>
#include <QFile>

namespace HeadlessSignIn {

QString signIn(Tdm_1 &dm, Session &session, const QString &user, const QString &passwordFile)
{
    QFile file(passwordFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("The password file %1 cannot be read: %2").arg(passwordFile, file.errorString());
    // The first line, without its line end; the rest of the file is not read.
    QString password = QString::fromUtf8(file.readLine());
    while (password.endsWith(u'\n') || password.endsWith(u'\r'))
        password.chop(1);

    DbSettings settings;
    if (!Config::readFile(QString::fromLatin1(Config::fileName), settings))
        return QStringLiteral("config.txt not found in %1.").arg(QDir::currentPath());
    dm.db_1.open(settings);
    if (!dm.findUser(user, password))
        return QStringLiteral("Sign-in refused for %1: wrong user name or password, or a removed user.").arg(user);
    dm.recordSignIn();
    const Dataset &signedIn = dm.brw_User;
    session.signIn(signedIn[u"NAME"].asString(), signedIn[u"ID"].asInteger(), signedIn[u"PFID"].asInteger(),
                   signedIn[u"ADMINISTRATOR"].isY(), dm.postCF4);
    if (!dm.postCF4)
        return QStringLiteral("%1 has no posting right: only users who post summaries may export them.").arg(user);
    return {};
}

} // namespace HeadlessSignIn
