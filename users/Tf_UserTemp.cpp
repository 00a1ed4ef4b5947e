/*
 * Builds a credentials dialog whose login, password and name edits, physician combo box and two
 * check boxes are bound to fields of dm.qry_Users. Save accepts the dialog and Close rejects it,
 * and the caller decides what follows. A checkable tool button switches the password edit between
 * masked and plain text through showPassword. prepare resets that button and the focus and is
 * meant to run before each showing. An event filter on the combo box turns Delete and Backspace
 * into clearing its selection.
 */
#include "Tf_UserTemp.h"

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

Tf_UserTemp::Tf_UserTemp(Tdm_1 &dm, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("f_UserTemp"));
    setWindowTitle(QStringLiteral("Credentials"));
    // Makes a line edit owned by the dialog, with an object name and a maximum length, so every
    // edit is built the same way.
    const auto box = [this](const char *name, int length) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(length);
        return edit;
    };
    cxDBTextEdit1 = box("cxDBTextEdit1", loginLength);
    makeUpperCase(cxDBTextEdit1);
    cxDBTextEdit2 = box("cxDBTextEdit2", loginLength);
    cxButton1 = new QToolButton(this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setCheckable(true);
    // With no focus the eye button is skipped by Tab, and clicking it leaves the keyboard in the
    // password edit.
    cxButton1->setFocusPolicy(Qt::NoFocus);
    cxButton1->setToolTip(QStringLiteral("Show or hide the password"));
    cxDBTextEdit3 = box("cxDBTextEdit3", nameLength);
    makeUpperCase(cxDBTextEdit3);
    cxDBLookupComboBox1 = new QComboBox(this);
    cxDBLookupComboBox1->setObjectName(QStringLiteral("cxDBLookupComboBox1"));
    cxDBLookupComboBox1->setToolTip(QStringLiteral("Delete clears the physician"));
    cxDBLookupComboBox1->installEventFilter(this);
    cxDBCheckBox1 = new QCheckBox(QStringLiteral("Pharmacy Access"), this);
    cxDBCheckBox1->setObjectName(QStringLiteral("cxDBCheckBox1"));
    cxDBCheckBox2 = new QCheckBox(QStringLiteral("Post Record"), this);
    cxDBCheckBox2->setObjectName(QStringLiteral("cxDBCheckBox2"));
    cxButton2 = new QPushButton(QStringLiteral("&Close"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton3 = new QPushButton(QStringLiteral("&Save"), this);
    cxButton3->setObjectName(QStringLiteral("cxButton3"));
    // As the default button, Save is pressed by Enter in any edit, which accepts the dialog.
    cxButton3->setDefault(true);

    auto *password = new QHBoxLayout;
    password->addWidget(cxDBTextEdit2, 1);
    password->addWidget(cxButton1);
    auto *rights = new QHBoxLayout;
    rights->addWidget(cxDBCheckBox1);
    rights->addWidget(cxDBCheckBox2);
    rights->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cxButton3);
    buttons->addWidget(cxButton2);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Username :"), cxDBTextEdit1);
    form->addRow(QStringLiteral("Password  :"), password);
    form->addRow(QStringLiteral("Name        :"), cxDBTextEdit3);
    form->addRow(QStringLiteral("Physician :"), cxDBLookupComboBox1);
    // The empty label puts the two check boxes in the field column, under the edits.
    form->addRow(QString(), rights);
    form->addRow(buttons);
    // The width is at least 420 and the height is the layout's own; a hint of 380x210 gives
    // 420x210.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    Dataset &user = dm.qry_Users;
    bind(cxDBTextEdit1, user, QStringLiteral("LOGINNAME"));
    bind(cxDBTextEdit2, user, QStringLiteral("LOGINPASSWORD"));
    bind(cxDBTextEdit3, user, QStringLiteral("NAME"));
    // The combo box lists brw_Physicians by NAME and keys them by ID; the chosen ID goes to the
    // user's PFID field.
    bindLookup(cxDBLookupComboBox1, dm.brw_Physicians, QStringLiteral("ID"), QStringLiteral("NAME"), user, QStringLiteral("PFID"));
    bind(cxDBCheckBox1, user, QStringLiteral("PHARMACYACCESS"));
    bind(cxDBCheckBox2, user, QStringLiteral("UNPOSTZUD"));

    connect(cxButton1, &QToolButton::toggled, this, &Tf_UserTemp::showPassword);
    connect(cxButton3, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    // Starts masked, so the echo mode matches the unchecked button before any toggle.
    showPassword(false);
}

void Tf_UserTemp::showPassword(bool shown)
{
    cxDBTextEdit2->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    cxButton1->setIcon(Icons::eye(shown));
}

void Tf_UserTemp::prepare()
{
    // setChecked emits toggled only when the state changes; an unchecked button already means a
    // masked password.
    cxButton1->setChecked(false);
    cxDBTextEdit1->setFocus();
}

bool Tf_UserTemp::eventFilter(QObject *watched, QEvent *event)
{
    // A user who is no physician after all: Delete takes the physician off.
    if (watched == cxDBLookupComboBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            // An index of -1 leaves the combo box with no selection.
            cxDBLookupComboBox1->setCurrentIndex(-1);
            // Returning true consumes the key, so the combo box never handles it; every other
            // event goes to QDialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
