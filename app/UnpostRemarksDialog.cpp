/*
 * Shows the remarks dialog for unposting a summary: a bold caption, a text box limited to
 * remarksLength characters, and Unpost and Close buttons in a fixed-size window. prepare() sets
 * the caption and empties the box before each showing. After the dialog is accepted, remarks()
 * returns the text, and the caller works out from the dialog's result which button closed it.
 */
#include "UnpostRemarksDialog.h"

#include "InputFilter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

UnpostRemarksDialog::UnpostRemarksDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("unpostRemarksDialog"));
    remarksLabel = new QLabel(QStringLiteral("Remarks to Unpost"), this);
    remarksLabel->setObjectName(QStringLiteral("remarksLabel"));
    QFont bold = remarksLabel->font();
    bold.setBold(true);
    remarksLabel->setFont(bold);
    remarksMemo = new QPlainTextEdit(this);
    remarksMemo->setObjectName(QStringLiteral("remarksMemo"));
    // InputFilter caps the box at remarksLength, 500 characters, so no more than that can be typed
    // in.
    InputFilter::limit(remarksMemo, remarksLength);
    unpostButton = new QPushButton(QStringLiteral("Unpost"), this);
    unpostButton->setObjectName(QStringLiteral("unpostButton"));
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton *button : {unpostButton, closeButton})
        button->setAutoDefault(false); // Enter starts a new line of the remarks

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(unpostButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(remarksLabel);
    layout->addWidget(remarksMemo, 1);
    layout->addLayout(buttons);
    // Fixed at 460 by 260 pixels; the user cannot resize it, and the text box takes the height
    // left over after the caption and buttons.
    setFixedSize(460, 260);

    // Unpost ends the dialog with Accepted and Close with Rejected; there is no other way out that
    // gives Accepted.
    connect(unpostButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void UnpostRemarksDialog::prepare(const QString &caption)
{
    setWindowTitle(caption);
    // Clearing on each prepare() keeps the remarks of an earlier unposting from carrying over;
    // focus goes to the box so typing starts at once.
    remarksMemo->clear();
    remarksMemo->setFocus();
}

QString UnpostRemarksDialog::remarks() const
{
    // The text is returned untrimmed; whether blank remarks are acceptable is for the caller to
    // decide.
    return remarksMemo->toPlainText();
}
