/*
 * Offers a modal choice from the ICD catalogue: a capitalised filter line (cxButtonEdit2), a
 * Code/Description choice (cxComboBox1) and a grid over brw_icdcode. F3, Return or the trailing
 * glyph runs search, which asks the data module to filter brw_icdcode by the chosen column. OK or
 * a double-click accepts, and the caller reads brw_icdcode's current row. FormShow is called
 * before each showing: it searches with the text left from the last use, then sets the choice back
 * to Code and empties cxButtonEdit2.
 */
#include "Tf_brwICD.h"

#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "Guard.h"
#include "Tdm_1.h"
#include "UpperCase.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

Tf_brwICD::Tf_brwICD(Tdm_1 &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("f_brwICD"));
    setWindowTitle(QStringLiteral("Select ICD"));
    setModal(true);

    cxLabel1 = new QLabel(QStringLiteral("Filter"), this);
    cxButtonEdit2 = new QLineEdit(this);
    cxButtonEdit2->setObjectName(QStringLiteral("cxButtonEdit2"));
    cxButtonEdit2->setMaxLength(255); // the longest description
    makeUpperCase(cxButtonEdit2);
    cxLabel1->setBuddy(cxButtonEdit2);
    // The glyph is an action placed inside the right end of cxButtonEdit2.
    QAction *glyph = cxButtonEdit2->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    glyph->setObjectName(QStringLiteral("searchGlyph"));
    glyph->setToolTip(QStringLiteral("Search (F3)"));
    // This dialog filters cxButtonEdit2's events before the line edit sees them, in order to catch
    // F3, focus and clicks.
    cxButtonEdit2->installEventFilter(this);
    cxComboBox1 = new QComboBox(this);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxComboBox1->addItems({QStringLiteral("Code"), QStringLiteral("Description")});

    grid = new DatasetGrid(new DatasetTableModel(dm.brw_icdcode, {{"CODE", "CODE"}, {"DESCRIPTION", "DESCRIPTION"}}),
                           QStringLiteral("cxGrid1DBTableView1"), this);
    cxGrid1DBTableView1 = grid->view();
    // Sorting is off, so rows keep the order in which the data module's search leaves them.
    cxGrid1DBTableView1->setSortingEnabled(false);
    // The code column keeps its width; the description takes the rest.
    cxGrid1DBTableView1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    cxGrid1DBTableView1->setColumnWidth(0, 112);
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Return in the filter searches; it must not take whatever row happens to be current.
    for (QPushButton *button : {btnOK, btnCancel})
        button->setAutoDefault(false);

    auto *filter = new QHBoxLayout;
    filter->addWidget(cxLabel1);
    filter->addWidget(cxButtonEdit2, 1);
    filter->addWidget(cxComboBox1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    resize(580, 460);

    // The glyph and Return share a single guarded callable.
    const auto searchTyped = guard([this] { search(cxButtonEdit2->text()); });
    connect(glyph, &QAction::triggered, this, searchTyped);
    connect(cxButtonEdit2, &QLineEdit::returnPressed, this, searchTyped);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-clicked row accepts the dialog, the same as btnOK.
    connect(grid, &DatasetGrid::rowDoubleClicked, this, &QDialog::accept);
}

void Tf_brwICD::search(const QString &filter)
{
    // Index 0 is "Code" and index 1 is "Description", as added above; −1 (no selection) falls to
    // default and searches nothing.
    switch (cxComboBox1->currentIndex()) {
    case 0:
        m_dm.searchIcd(Tdm_1::IcdSearchBy::Code, filter);
        break;
    case 1:
        m_dm.searchIcd(Tdm_1::IcdSearchBy::Description, filter);
        break;
    default:
        break; // neither chosen: nothing to search by
    }
}

void Tf_brwICD::FormShow()
{
    // The search comes before the reset, so it uses the earlier column choice and text. Example:
    // if the last use was Description with "FEVER", the grid keeps those rows while cxComboBox1
    // reads Code and cxButtonEdit2 is empty.
    search(cxButtonEdit2->text());
    cxComboBox1->setCurrentIndex(0);
    cxButtonEdit2->clear();
    cxButtonEdit2->setFocus();
}

bool Tf_brwICD::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxButtonEdit2) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
                guarded([this] { search(cxButtonEdit2->text()); });
                // Returning true consumes the F3 key, so cxButtonEdit2 never receives it.
                return true;
            }
            break;
        case QEvent::FocusIn:
        case QEvent::MouseButtonRelease:
            // Entering or clicking the box selects its whole text, once the box has placed its cursor.
            QTimer::singleShot(0, cxButtonEdit2, &QLineEdit::selectAll);
            break;
        default:
            break;
        }
    }
    // Any event not consumed above goes on to QDialog's own filter.
    return QDialog::eventFilter(watched, event);
}
