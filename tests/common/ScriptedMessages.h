#pragma once

#include "MessageService.h"

#include <QList>
#include <QStringList>

// Records every message box instead of showing it; confirmations take their answers from a
// script (Yes when the script is empty, unless told otherwise), questions of more answers the
// index of theirs (the first button when that script is empty). Questions are recorded as
// confirmations. Installed while it lives.
class ScriptedMessages : public MessageService {
public:
    struct Shown {
        Kind kind;
        QString caption;
        QString text;
    };

    ScriptedMessages() { install(this); }
    ~ScriptedMessages() override { install(nullptr); }

    bool show(Kind kind, const QString &caption, const QString &text) override
    {
        shown.append({kind, caption, text});
        if (kind != Kind::Confirmation)
            return true;
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }

    int choose(const QString &caption, const QString &text, const QStringList &buttons, int defaultButton) override
    {
        shown.append({Kind::Confirmation, caption, text});
        offered << buttons;
        defaults << defaultButton;
        return choices.isEmpty() ? 0 : choices.takeFirst();
    }

    QStringList texts() const
    {
        QStringList all;
        for (const Shown &message : shown)
            all << message.text;
        return all;
    }
    QStringList texts(Kind kind) const
    {
        QStringList some;
        for (const Shown &message : shown) {
            if (message.kind == kind)
                some << message.text;
        }
        return some;
    }
    void clear()
    {
        shown.clear();
        offered.clear();
        defaults.clear();
    }

    QList<Shown> shown;
    QList<bool> answers;
    bool defaultAnswer = true;
    QList<int> choices;          // answers to the questions of choose(), by button index
    QList<QStringList> offered;  // the buttons each of those questions offered
    QList<int> defaults;         // the button each of them gave to Enter
};
