/*
 * Provides the Qt message boxes that MessageService::current() falls back to when no service is
 * installed, and the Messages helpers that route every box through current(). A null caption is
 * replaced by the kind's default caption. show returns true for every kind except a confirmation,
 * where only Yes gives true. choose builds a box from named buttons and maps the button pressed
 * back to its index.
 */
#include "MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

class QtMessageService : public MessageService {
public:
    bool show(Kind kind, const QString &caption, const QString &text) override
    {
        // The active window parents the box and may be null.
        QWidget *parent = QApplication::activeWindow();
        switch (kind) {
        case Kind::Information:
            QMessageBox::information(parent, caption, text);
            return true;
        case Kind::Warning:
            QMessageBox::warning(parent, caption, text);
            return true;
        case Kind::Confirmation:
            // No is the default, so Enter alone does not confirm.
            return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
                   QMessageBox::Yes;
        case Kind::Error:
            QMessageBox::critical(parent, caption, text);
            return true;
        }
        return false;
    }

    int choose(const QString &caption, const QString &text, const QStringList &buttons, int defaultButton) override
    {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, QApplication::activeWindow());
        QList<QAbstractButton *> added;
        for (const QString &button : buttons)
            added << box.addButton(button, QMessageBox::ActionRole);
        // With no buttons there is nothing to show, so -1 is returned.
        if (added.isEmpty())
            return -1;
        // An out-of-range defaultButton falls back to the first button through value(); Esc maps
        // to the last.
        box.setDefaultButton(static_cast<QPushButton *>(added.value(defaultButton, added.first())));
        box.setEscapeButton(added.last());
        box.exec();
        const int pressed = int(added.indexOf(box.clickedButton()));
        // A box closed without a click on the added buttons answers with the last index, as Esc
        // does.
        return pressed < 0 ? int(added.size()) - 1 : pressed;
    }
};

MessageService *installed = nullptr;

bool showBox(MessageService::Kind kind, const QString &text, const QString &caption)
{
    // isNull rather than isEmpty: a caption given as an empty non-null string is kept as it is.
    return MessageService::current().show(kind, caption.isNull() ? Messages::defaultCaption(kind) : caption, text);
}

} // namespace

MessageService &MessageService::current()
{
    static QtMessageService qtBoxes;
    return installed ? *installed : qtBoxes;
}

void MessageService::install(MessageService *service)
{
    installed = service;
}

namespace Messages {

QString defaultCaption(MessageService::Kind kind)
{
    switch (kind) {
    case MessageService::Kind::Information:
        return QStringLiteral("Information");
    case MessageService::Kind::Warning:
        return QStringLiteral("Warning");
    case MessageService::Kind::Confirmation:
        return QStringLiteral("Confirm");
    case MessageService::Kind::Error:
        return QStringLiteral("Error");
    }
    return {};
}

void information(const QString &text, const QString &caption) { showBox(MessageService::Kind::Information, text, caption); }
void warning(const QString &text, const QString &caption) { showBox(MessageService::Kind::Warning, text, caption); }
// True only when the service reports Yes.
bool confirm(const QString &text, const QString &caption) { return showBox(MessageService::Kind::Confirmation, text, caption); }
void error(const QString &text, const QString &caption) { showBox(MessageService::Kind::Error, text, caption); }

int choose(const QString &text, const QStringList &buttons, const QString &caption, int defaultButton)
{
    return MessageService::current().choose(
        caption.isNull() ? defaultCaption(MessageService::Kind::Confirmation) : caption, text, buttons, defaultButton);
}

} // namespace Messages
