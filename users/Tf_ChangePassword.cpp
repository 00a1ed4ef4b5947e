#include "Tf_ChangePassword.h"

#include "MessageService.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The password column holds 10 characters: a longer password would be cut and never match.
constexpr int passwordLength = 10;
} // namespace

Tf_ChangePassword::Tf_ChangePassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("f_ChangePassword"));
    auto *layout = new QFormLayout(this);
    Label1 = new QLabel(QStringLiteral("New Password"), this);
    cxTextEdit1 = new QLineEdit(this);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    Label2 = new QLabel(QStringLiteral("Confirm Password"), this);
    cxTextEdit2 = new QLineEdit(this);
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    for (QLineEdit *box : {cxTextEdit1, cxTextEdit2}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(passwordLength);
        box->installEventFilter(this);
    }
    Label3 = new QLabel(QStringLiteral("Be sure to remember your password"), this);
    cxButton1 = new QPushButton(QStringLiteral("&Change Password"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setAutoDefault(false);
    layout->addRow(Label1, cxTextEdit1);
    layout->addRow(Label2, cxTextEdit2);
    layout->addRow(Label3);
    layout->addRow(cxButton1);
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::accept);
}

void Tf_ChangePassword::prepare()
{
    cxTextEdit1->clear();
    cxTextEdit2->clear();
    setWindowTitle(QStringLiteral("Change your password"));
    updateButton(false);
    cxTextEdit1->setFocus();
}

QString Tf_ChangePassword::newPassword() const
{
    return cxTextEdit1->text();
}

bool Tf_ChangePassword::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut)
        updateButton(watched == cxTextEdit2);
    return QDialog::eventFilter(watched, event);
}

void Tf_ChangePassword::updateButton(bool leavingConfirmation)
{
    const QString first = cxTextEdit1->text(), second = cxTextEdit2->text();
    if (first.isEmpty() && second.isEmpty()) {
        cxButton1->setEnabled(false);
    } else if (first == second) {
        cxButton1->setEnabled(true);
    } else {
        if (leavingConfirmation)
            Messages::information(QStringLiteral("Confirm password does not match. Please enter again."));
        cxButton1->setEnabled(false);
    }
}
