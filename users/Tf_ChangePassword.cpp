#include "Tf_ChangePassword.h"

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
    connect(cxButton1, &QPushButton::clicked, this, [this] {
        if (matches())
            accept();
        else
            sayMismatch();
    });
    // The button follows the boxes as they are typed into, so that no key (Alt+C) can take a
    // new password the confirmation does not repeat.
    for (QLineEdit *box : {cxTextEdit1, cxTextEdit2})
        connect(box, &QLineEdit::textChanged, this, &Tf_ChangePassword::updateButton);
    // Leaving the confirmation for another box of the dialog says when it does not match; the
    // focus leaving the dialog (closed, another window) says nothing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old == cxTextEdit2 && now && now != cxTextEdit2 && isAncestorOf(now) && !matches())
            sayMismatch();
    });
}

void Tf_ChangePassword::prepare()
{
    cxTextEdit1->clear();
    cxTextEdit2->clear();
    setWindowTitle(QStringLiteral("Change your password"));
    updateButton();
    cxTextEdit1->setFocus();
}

QString Tf_ChangePassword::newPassword() const
{
    return cxTextEdit1->text();
}

bool Tf_ChangePassword::matches() const
{
    return !(cxTextEdit1->text().isEmpty() && cxTextEdit2->text().isEmpty()) && cxTextEdit1->text() == cxTextEdit2->text();
}

void Tf_ChangePassword::updateButton()
{
    cxButton1->setEnabled(matches());
}

void Tf_ChangePassword::sayMismatch()
{
    Messages::information(QStringLiteral("Confirm password does not match. Please enter again."));
}
