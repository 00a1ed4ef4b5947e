/*
 * Builds a small dialog with one line edit bound to the NAME field of the dataset row it is given.
 * The box's length limit comes from that field's declared size, and upper-casing is added only on
 * request. "&Save" accepts the dialog and "&Cancel" rejects it; the caller decides what becomes of
 * the row afterwards. The two subclasses differ only in the dataset, the object name, the caption
 * and the letter rule.
 */
#include "NameDialog.h"

#include "Bindings.h"
#include "Tdm_1.h"
#include "UpperCase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NameDialog::NameDialog(Dataset &row, const QString &objectName, const QString &caption, Letters letters, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    descriptionLabel = new QLabel(QStringLiteral("Description:"), this);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    // The limit is read from the NAME field's size, so the box cannot hold more characters than
    // the field keeps.
    nameEdit->setMaxLength(row.fields()[row.fieldIndex(u"NAME")].size);
    // Only Letters::Capitals installs the upper-case behaviour; AsTyped leaves the text as typed.
    if (letters == Letters::Capitals)
        makeUpperCase(nameEdit);
    bind(nameEdit, row, QStringLiteral("NAME"));
    saveButton = new QPushButton(QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(descriptionLabel);
    layout->addWidget(nameEdit);
    layout->addLayout(buttons);
    // The dialog is at least 360 pixels wide and takes its height from the layout; the fixed size
    // stops the user from resizing it.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));

    connect(saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void NameDialog::prepare()
{
    nameEdit->setFocus();
}

// Names a new qry_Freq row and keeps its letters as typed.
AddFrequencyDialog::AddFrequencyDialog(Tdm_1 &dm, QWidget *parent)
    : NameDialog(dm.qry_Freq, QStringLiteral("addFrequencyDialog"), QStringLiteral("Add Frequency"), Letters::AsTyped, parent)
{
}

// Names a new qry_Route row and turns its letters to capitals.
AddRouteDialog::AddRouteDialog(Tdm_1 &dm, QWidget *parent)
    : NameDialog(dm.qry_Route, QStringLiteral("addRouteDialog"), QStringLiteral("Add Route"), Letters::Capitals, parent)
{
}
