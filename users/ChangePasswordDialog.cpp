#include "ChangePasswordDialog.h"

#include "MessageService.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The password column holds 10 characters: a longer password would be cut and never match.
constexpr int passwordLength = 10;
} // namespace

ChangePasswordDialog::ChangePasswordDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("changePasswordDialog"));
    auto *layout = new QFormLayout(this);
    newPasswordLabel = new QLabel(QStringLiteral("New Password"), this);
    newPasswordEdit = new QLineEdit(this);
    newPasswordEdit->setObjectName(QStringLiteral("newPasswordEdit"));
    confirmPasswordLabel = new QLabel(QStringLiteral("Confirm Password"), this);
    confirmPasswordEdit = new QLineEdit(this);
    confirmPasswordEdit->setObjectName(QStringLiteral("confirmPasswordEdit"));
    for (QLineEdit *box : {newPasswordEdit, confirmPasswordEdit}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(passwordLength);
    }
    reminderLabel = new QLabel(QStringLiteral("Be sure to remember your password"), this);
    changeButton = new QPushButton(QStringLiteral("&Change Password"), this);
    changeButton->setObjectName(QStringLiteral("changeButton"));
    changeButton->setAutoDefault(false);
    layout->addRow(newPasswordLabel, newPasswordEdit);
    layout->addRow(confirmPasswordLabel, confirmPasswordEdit);
    layout->addRow(reminderLabel);
    layout->addRow(changeButton);
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    connect(changeButton, &QPushButton::clicked, this, [this] {
        if (matches())
            accept();
        else
            sayMismatch();
    });
    // The button follows the boxes as they are typed into, so that no key (Alt+C) can take a
    // new password the confirmation does not repeat.
    for (QLineEdit *box : {newPasswordEdit, confirmPasswordEdit})
        connect(box, &QLineEdit::textChanged, this, &ChangePasswordDialog::updateButton);
    // Leaving the confirmation for another box of the dialog says when it does not match; the
    // focus leaving the dialog (closed, another window) says nothing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old == confirmPasswordEdit && now && now != confirmPasswordEdit && isAncestorOf(now) && !matches())
            sayMismatch();
    });
}

void ChangePasswordDialog::prepare()
{
    newPasswordEdit->clear();
    confirmPasswordEdit->clear();
    setWindowTitle(QStringLiteral("Change your password"));
    updateButton();
    newPasswordEdit->setFocus();
}

QString ChangePasswordDialog::newPassword() const
{
    return newPasswordEdit->text();
}

bool ChangePasswordDialog::matches() const
{
    return !(newPasswordEdit->text().isEmpty() && confirmPasswordEdit->text().isEmpty()) && newPasswordEdit->text() == confirmPasswordEdit->text();
}

void ChangePasswordDialog::updateButton()
{
    changeButton->setEnabled(matches());
}

void ChangePasswordDialog::sayMismatch()
{
    Messages::information(QStringLiteral("Confirm password does not match. Please enter again."));
}
