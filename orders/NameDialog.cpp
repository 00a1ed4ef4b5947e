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
    cxLabel1 = new QLabel(QStringLiteral("Description:"), this);
    cxDBTextEdit1 = new QLineEdit(this);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    cxDBTextEdit1->setMaxLength(row.fields()[row.fieldIndex(u"NAME")].size);
    if (letters == Letters::Capitals)
        makeUpperCase(cxDBTextEdit1);
    bind(cxDBTextEdit1, row, QStringLiteral("NAME"));
    cxButton1 = new QPushButton(QStringLiteral("&Save"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setDefault(true);
    cxButton2 = new QPushButton(QStringLiteral("&Cancel"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxLabel1);
    layout->addWidget(cxDBTextEdit1);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));

    connect(cxButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void NameDialog::prepare()
{
    cxDBTextEdit1->setFocus();
}

Tf_Freq::Tf_Freq(Tdm_1 &dm, QWidget *parent)
    : NameDialog(dm.qry_Freq, QStringLiteral("f_Freq"), QStringLiteral("Add Frequency"), Letters::AsTyped, parent)
{
}

Tf_Route::Tf_Route(Tdm_1 &dm, QWidget *parent)
    : NameDialog(dm.qry_Route, QStringLiteral("f_Route"), QStringLiteral("Add Route"), Letters::Capitals, parent)
{
}
