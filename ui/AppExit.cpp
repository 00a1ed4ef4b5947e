#include "AppExit.h"

#include "MessageService.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

bool endingUnattended = false;

// Writes what would have been shown to the log; questions get the answer Esc gives.
class LoggedMessages : public MessageService {
public:
    bool show(Kind kind, const QString &caption, const QString &text) override
    {
        qWarning().noquote() << "Program ending unattended;" << caption << "not shown:" << text;
        return kind != Kind::Confirmation;
    }
    int choose(const QString &caption, const QString &text, const QStringList &buttons, int defaultButton) override
    {
        qWarning().noquote() << "Program ending unattended;" << caption << "not asked:" << text;
        return MessageService::choose(caption, text, buttons, defaultButton);
    }
};

} // namespace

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

void AppExit::endUnattended()
{
    LoggedMessages logged;
    MessageService &previous = MessageService::current();
    MessageService::install(&logged);
    endingUnattended = true;
    emit instance().terminating();
    endingUnattended = false;
    MessageService::install(&previous);
    // exit, not quit: quit asks every window to close first, and a modal dialog open at this
    // moment (the login) may refuse; exit leaves every running event loop, that dialog's too.
    QCoreApplication::exit(0);
}

bool AppExit::unattended()
{
    return endingUnattended;
}
