/*
 * Builds a fixed-size form whose editors are bound, column by column, to the current row of the
 * data module's qry_Users. The physician is chosen from brw_Physicians by ID and stored in PFID.
 * The dialog itself only accepts or rejects; the caller decides whether the row is written or
 * discarded. Its own state is the show-password toggle, which showPassword applies to the echo
 * mode and the icon, and which prepare resets before each showing. An event filter on the
 * physician box lets Delete or Backspace clear the choice.
 */
#include "CredentialsDialog.h"

#include "Bindings.h"
#include "Icons.h"
#include "Tdm_1.h"
#include "UpperCase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

CredentialsDialog::CredentialsDialog(Tdm_1 &dm, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("credentialsDialog"));
    setWindowTitle(QStringLiteral("Credentials"));
    const auto box = [this](const char *name, int length) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(length);
        return edit;
    };
    // The maximum lengths follow the column widths (10 for login and password, 60 for the name),
    // so typed text never exceeds what the column holds.
    userNameEdit = box("userNameEdit", loginLength);
    makeUpperCase(userNameEdit);
    passwordEdit = box("passwordEdit", loginLength);
    showPasswordButton = new QToolButton(this);
    showPasswordButton->setObjectName(QStringLiteral("showPasswordButton"));
    showPasswordButton->setCheckable(true);
    // NoFocus keeps Tab moving from the password straight on to the name box.
    showPasswordButton->setFocusPolicy(Qt::NoFocus);
    showPasswordButton->setToolTip(QStringLiteral("Show or hide the password"));
    nameEdit = box("nameEdit", nameLength);
    makeUpperCase(nameEdit);
    physicianBox = new QComboBox(this);
    physicianBox->setObjectName(QStringLiteral("physicianBox"));
    physicianBox->setToolTip(QStringLiteral("Delete clears the physician"));
    physicianBox->installEventFilter(this);
    pharmacyAccessBox = new QCheckBox(QStringLiteral("Pharmacy Access"), this);
    pharmacyAccessBox->setObjectName(QStringLiteral("pharmacyAccessBox"));
    postRecordBox = new QCheckBox(QStringLiteral("Post Record"), this);
    postRecordBox->setObjectName(QStringLiteral("postRecordBox"));
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    saveButton = new QPushButton(QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    // As the default button, Save is pressed by Enter in any line edit, which accepts the dialog.
    saveButton->setDefault(true);

    auto *password = new QHBoxLayout;
    password->addWidget(passwordEdit, 1);
    password->addWidget(showPasswordButton);
    auto *rights = new QHBoxLayout;
    rights->addWidget(pharmacyAccessBox);
    rights->addWidget(postRecordBox);
    rights->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Username :"), userNameEdit);
    form->addRow(QStringLiteral("Password  :"), password);
    form->addRow(QStringLiteral("Name        :"), nameEdit);
    form->addRow(QStringLiteral("Physician :"), physicianBox);
    form->addRow(QString(), rights);
    form->addRow(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    Dataset &user = dm.qry_Users;
    bind(userNameEdit, user, QStringLiteral("LOGINNAME"));
    bind(passwordEdit, user, QStringLiteral("LOGINPASSWORD"));
    bind(nameEdit, user, QStringLiteral("NAME"));
    bindLookup(physicianBox, dm.brw_Physicians, QStringLiteral("ID"), QStringLiteral("NAME"), user, QStringLiteral("PFID"));
    bind(pharmacyAccessBox, user, QStringLiteral("PHARMACYACCESS"));
    bind(postRecordBox, user, QStringLiteral("UNPOSTZUD"));

    connect(showPasswordButton, &QToolButton::toggled, this, &CredentialsDialog::showPassword);
    connect(saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // The button starts unchecked and toggled fires only on a change, so this call is what hides
    // the password at first.
    showPassword(false);
}

void CredentialsDialog::showPassword(bool shown)
{
    passwordEdit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    showPasswordButton->setIcon(Icons::eye(shown));
}

void CredentialsDialog::prepare()
{
    // Unchecking emits toggled only if the password was left shown, and that hides it again; a
    // password already hidden stays as it is.
    showPasswordButton->setChecked(false);
    userNameEdit->setFocus();
}

bool CredentialsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A user who is no physician after all: Delete takes the physician off.
    if (watched == physicianBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            // Index -1 leaves no item chosen; returning true keeps the key from reaching the box
            // itself.
            physicianBox->setCurrentIndex(-1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
