#include "RefLetterTab.h"

#include "Bindings.h"
#include "DateBox.h"
#include "Guard.h"
#include "Tdm_1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

RefLetterTab::RefLetterTab(Tdm_1 &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("RefLetterTab"));
    Dataset &letter = dm.qry_refLetter;
    auto *grid = new QGridLayout;
    int cell = 0;
    // A captioned memo in the next cell of the two columns.
    const auto memo = [&](const QString &caption, const QString &field, int height = 70) {
        auto *edit = new QPlainTextEdit(this);
        edit->setObjectName(QStringLiteral("mem") + field);
        edit->setTabChangesFocus(true);
        edit->setMinimumHeight(height);
        bind(edit, letter, field);
        auto *box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(new QLabel(caption, this));
        box->addWidget(edit);
        grid->addLayout(box, cell / 2, cell % 2);
        ++cell;
        return edit;
    };

    auto *heading = new QLabel(QStringLiteral("REFFERAL LETTER"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    cxButton20 = new QPushButton(QStringLiteral("Copy Info from CF4"), this);
    cxButton20->setObjectName(QStringLiteral("cxButton20"));
    cxButton20->setAutoDefault(false);

    memREFFEREDTO = memo(QStringLiteral("Reffered To"), QStringLiteral("REFFEREDTO"), 44);
    memREFFEREDADDRESS = memo(QStringLiteral("Address"), QStringLiteral("REFFEREDADDRESS"), 44);
    edtREFFEREDDATE = new DateBox(this);
    edtREFFEREDDATE->setObjectName(QStringLiteral("edtREFFEREDDATE"));
    edtREFFEREDDATE->setFixedWidth(110);
    bind(edtREFFEREDDATE, letter, QStringLiteral("REFFEREDDATE"));
    memPHYSICALEXAMINATION = memo(QStringLiteral("Physical Examination"), QStringLiteral("PHYSICALEXAMINATION"));
    memHISTORYOFPRESENTILLNESS = memo(QStringLiteral("History of Present Illness"), QStringLiteral("HISTORYOFPRESENTILLNESS"));
    memCOURSEINTHEWARD = memo(QStringLiteral("Course in the ward"), QStringLiteral("COURSEINTHEWARD"));
    memMEDICATIONGIVEN = memo(QStringLiteral("Medicines Given"), QStringLiteral("MEDICATIONGIVEN"));
    memLABORATORYEXAMINATION = memo(QStringLiteral("Laboratory Physical Examination"), QStringLiteral("LABORATORYEXAMINATION"));
    memFINALDIAGNOSIS = memo(QStringLiteral("Final Diagnosis"), QStringLiteral("FINALDIAGNOSIS"));
    memLATESTPHYSICALEXAMINATION = memo(QStringLiteral("Latest Physical Examination"), QStringLiteral("LATESTPHYSICALEXAMINATION"));
    memPLANS = memo(QStringLiteral("Plans"), QStringLiteral("PLANS"));
    memREASONFORREFFERAL = memo(QStringLiteral("Reason for Refferal"), QStringLiteral("REASONFORREFFERAL"));
    edtREFFEREDBY = new QLineEdit(this);
    edtREFFEREDBY->setObjectName(QStringLiteral("edtREFFEREDBY"));
    bind(edtREFFEREDBY, letter, QStringLiteral("REFFEREDBY"));

    auto *top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch(1);
    top->addWidget(cxButton20);
    auto *dated = new QHBoxLayout;
    dated->addWidget(new QLabel(QStringLiteral("Reffered Date"), this));
    dated->addWidget(edtREFFEREDDATE);
    dated->addStretch(1);
    dated->addWidget(new QLabel(QStringLiteral("Reffered By"), this));
    dated->addWidget(edtREFFEREDBY, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(dated);
    layout->addLayout(grid, 1);

    connect(cxButton20, &QPushButton::clicked, this, guard([this] {
                if (Messages::confirm(QStringLiteral("Copy into from CF4?")))
                    SaveToREFLETTER();
            }));
}

void RefLetterTab::SaveToREFLETTER()
{
    m_dm.copyLetterFromSummary(m_refid);
}
