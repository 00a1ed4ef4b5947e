/*
 * Builds the referral letter tab: a title row with the copy button, a row with the referred date
 * and referrer, and a two-column grid of captioned memos, each editor bound to a column of
 * dm.qry_refLetter. The memo helper places memos by a shared cell counter, so the order of its
 * calls decides where each memo sits. The copy button asks first and then hands the data module
 * the admission id last passed to setAdmission; until that call the id is 0.
 */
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
    // Counts the memos placed so far; memo n goes to row n / 2 and column n % 2, so the eleven
    // memos fill rows 0 to 5 and leave row 5's right cell empty.
    int cell = 0;
    // A captioned memo in the next cell of the two columns.
    const auto memo = [&](const QString &caption, const QString &field, int height = 70) {
        auto *edit = new QPlainTextEdit(this);
        edit->setObjectName(QStringLiteral("mem") + field);
        // Tab moves to the next editor instead of typing a tab character into the memo.
        edit->setTabChangesFocus(true);
        edit->setMinimumHeight(height);
        // Ties the memo to the letter's column of the same name, which is also the suffix of its
        // object name.
        bind(edit, letter, field);
        auto *box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(new QLabel(caption, this));
        box->addWidget(edit);
        // Example: the third memo, Physical Examination, has cell 2 and lands in row 1, column 0,
        // under Reffered To.
        grid->addLayout(box, cell / 2, cell % 2);
        ++cell;
        return edit;
    };

    auto *heading = new QLabel(QStringLiteral("REFFERAL LETTER"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    copyFromCf4Button = new QPushButton(QStringLiteral("Copy Info from CF4"), this);
    copyFromCf4Button->setObjectName(QStringLiteral("copyFromCf4Button"));
    copyFromCf4Button->setAutoDefault(false);

    // Only the two address memos ask for 44 pixels; every other memo takes the default minimum of
    // 70.
    referredToMemo = memo(QStringLiteral("Reffered To"), QStringLiteral("REFFEREDTO"), 44);
    referredAddressMemo = memo(QStringLiteral("Address"), QStringLiteral("REFFEREDADDRESS"), 44);
    // The date box is built outside the memo helper, so it takes no grid cell and the memo order
    // stays unbroken.
    referredDateBox = new DateBox(this);
    referredDateBox->setObjectName(QStringLiteral("referredDateBox"));
    referredDateBox->setFixedWidth(110);
    bind(referredDateBox, letter, QStringLiteral("REFFEREDDATE"));
    physicalExaminationMemo = memo(QStringLiteral("Physical Examination"), QStringLiteral("PHYSICALEXAMINATION"));
    historyMemo = memo(QStringLiteral("History of Present Illness"), QStringLiteral("HISTORYOFPRESENTILLNESS"));
    courseInTheWardMemo = memo(QStringLiteral("Course in the ward"), QStringLiteral("COURSEINTHEWARD"));
    medicinesGivenMemo = memo(QStringLiteral("Medicines Given"), QStringLiteral("MEDICATIONGIVEN"));
    laboratoryMemo = memo(QStringLiteral("Laboratory Physical Examination"), QStringLiteral("LABORATORYEXAMINATION"));
    finalDiagnosisMemo = memo(QStringLiteral("Final Diagnosis"), QStringLiteral("FINALDIAGNOSIS"));
    latestExaminationMemo = memo(QStringLiteral("Latest Physical Examination"), QStringLiteral("LATESTPHYSICALEXAMINATION"));
    plansMemo = memo(QStringLiteral("Plans"), QStringLiteral("PLANS"));
    reasonMemo = memo(QStringLiteral("Reason for Refferal"), QStringLiteral("REASONFORREFFERAL"));
    referredByEdit = new QLineEdit(this);
    referredByEdit->setObjectName(QStringLiteral("referredByEdit"));
    bind(referredByEdit, letter, QStringLiteral("REFFEREDBY"));

    auto *top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch(1);
    top->addWidget(copyFromCf4Button);
    auto *dated = new QHBoxLayout;
    dated->addWidget(new QLabel(QStringLiteral("Reffered Date"), this));
    dated->addWidget(referredDateBox);
    dated->addStretch(1);
    dated->addWidget(new QLabel(QStringLiteral("Reffered By"), this));
    // The stretch factor of 1 gives the referrer's edit all width left over in the date row.
    dated->addWidget(referredByEdit, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(dated);
    // Only the grid gets stretch, so extra height goes to the memos and the two top rows keep
    // their size.
    layout->addLayout(grid, 1);

    connect(copyFromCf4Button, &QPushButton::clicked, this, guard([this] {
                // On a declined question nothing is copied and the letter stays as it is.
                if (Messages::confirm(QStringLiteral("Copy into from CF4?")))
                    copyFromCf4();
            }));
}

void RefLetterTab::copyFromCf4()
{
    m_dm.copyLetterFromSummary(m_refid);
}
