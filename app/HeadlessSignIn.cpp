#include "HeadlessSignIn.h"

#include "DbError.h"
#include "Session.h"
#include "ZudApp.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace Headless {

bool ConsoleMessages::show(Kind kind, const QString &caption, const QString &text)
{
    QTextStream(stderr) << (caption.isEmpty() ? Messages::defaultCaption(kind) : caption) << ": " << text << Qt::endl;
    return kind != Kind::Confirmation;
}

QString readPassword(const QString &file)
{
    QFile source;
    const bool opened = file == u"-" ? source.open(stdin, QIODevice::ReadOnly | QIODevice::Text)
                                     : (source.setFileName(file), source.open(QIODevice::ReadOnly | QIODevice::Text));
    if (!opened)
        throw Failure{SignInRefused, QStringLiteral("Cannot read the password file %1.").arg(file)};
    QString line = QString::fromUtf8(source.readLine());
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

void connect(ZudApp &app)
{
    DbSettings settings;
    if (!ZudApp::readConfig(settings))
        throw Failure{Failed, QStringLiteral("config.txt not found in %1.").arg(QDir::currentPath())};
    try {
        app.connectDatabases(settings);
        app.dm_1->openCompanyInfo();
    } catch (const DbError &error) {
        throw Failure{Failed, QStringLiteral("Cannot connect to the database: %1").arg(error.text())};
    }
}

void signIn(ZudApp &app, const QString &user, const QString &password, bool postingRight)
{
    Tdm_1 &dm = *app.dm_1;
    if (!dm.findUser(user, password))
        throw Failure{SignInRefused, QStringLiteral("Sign-in refused: wrong user name or password.")};
    dm.recordSignIn();
    const Dataset &row = dm.brw_User;
    app.session.signIn(row[u"NAME"].asString(), row[u"ID"].asInteger(), row[u"PFID"].asInteger(), row[u"ADMINISTRATOR"].isY(),
                       dm.postCF4);
    if (postingRight && !dm.postCF4)
        throw Failure{RightMissing, QStringLiteral("%1 may not print summaries (no posting right).").arg(user)};
}

} // namespace Headless
