/*
 * Shows a fixed-size dialog that collects the reason for unposting a summary: a bold caption, a
 * text box limited to remarksLength characters and Unpost and Close buttons. The caller calls
 * prepare() before each showing to set the caption and empty the box, runs the dialog, then reads
 * remarks() after an accept.
 */
#include "Tf_UnpostRemarks.h"

#include "InputFilter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tf_UnpostRemarks::Tf_UnpostRemarks(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("f_UnpostRemarks"));
    cxLabel1 = new QLabel(QStringLiteral("Remarks to Unpost"), this);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    QFont bold = cxLabel1->font();
    bold.setBold(true);
    cxLabel1->setFont(bold);
    cxMemo1 = new QPlainTextEdit(this);
    cxMemo1->setObjectName(QStringLiteral("cxMemo1"));
    // InputFilter caps what can be typed into the box at remarksLength characters.
    InputFilter::limit(cxMemo1, remarksLength);
    cxButton1 = new QPushButton(QStringLiteral("Unpost"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2 = new QPushButton(QStringLiteral("Close"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    for (QPushButton *button : {cxButton1, cxButton2})
        button->setAutoDefault(false); // Enter starts a new line of the remarks

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxLabel1);
    layout->addWidget(cxMemo1, 1);
    layout->addLayout(buttons);
    // Fixed at 460 by 260 pixels; the text box takes all the height that is left.
    setFixedSize(460, 260);

    // Unpost accepts and Close rejects; the caller tells the two apart from the dialog's result
    // code.
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tf_UnpostRemarks::prepare(const QString &caption)
{
    setWindowTitle(caption);
    // The remarks of an earlier unposting are cleared, and the cursor waits in the box, ready for
    // typing.
    cxMemo1->clear();
    cxMemo1->setFocus();
}

QString Tf_UnpostRemarks::remarks() const
{
    // Returned as typed, with no trimming; the caller decides whether blank remarks are
    // acceptable.
    return cxMemo1->toPlainText();
}
