#pragma once

#include <QString>
#include <QStringList>

// Every information, warning, confirmation and error box of the program goes through here. The
// program installs the Qt message boxes; tests install a recorder that answers from a script.
class MessageService {
public:
    enum class Kind { Information, Warning, Confirmation, Error };

    virtual ~MessageService() = default;
    // Shows a box and returns whether the user answered Yes (confirmations) or OK.
    virtual bool show(Kind kind, const QString &caption, const QString &text) = 0;
    // Shows a question with the buttons named (`defaultButton` answers Enter; Esc and the close
    // box answer the last) and returns the index of the one pressed. A service that shows no
    // questions answers as Esc does.
    virtual int choose(const QString &caption, const QString &text, const QStringList &buttons, int defaultButton = 0)
    {
        Q_UNUSED(caption);
        Q_UNUSED(text);
        Q_UNUSED(defaultButton);
        return int(buttons.size()) - 1;
    }

    static MessageService &current();
    // Installs a service (not owned); nullptr goes back to the Qt message boxes.
    static void install(MessageService *service);
};

// The boxes by kind, with the usual captions unless a caption is given.
namespace Messages {
void information(const QString &text, const QString &caption = QString());
void warning(const QString &text, const QString &caption = QString());
bool confirm(const QString &text, const QString &caption = QString()); // Yes → true
void error(const QString &text, const QString &caption = QString());
// A question with more answers than Yes and No: the index of the button pressed (the last on Esc,
// `defaultButton` on Enter).
int choose(const QString &text, const QStringList &buttons, const QString &caption = QString(), int defaultButton = 0);
QString defaultCaption(MessageService::Kind kind);
} // namespace Messages
