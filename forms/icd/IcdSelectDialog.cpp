/*
 * Picks a code from the ICD catalogue in a modal dialog, with a filter line in capitals, a choice
 * between Code and Description, and a grid over brw_icdcode. F3, Return or the trailing search
 * glyph runs search, which asks the data module to filter brw_icdcode by the chosen column. OK or
 * a double-click accepts, and the caller then reads brw_icdcode's current row. prepareShowing is
 * called before each showing: it searches with the text left from the last use, then resets the
 * choice to Code and empties the filter.
 */
#include "IcdSelectDialog.h"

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

IcdSelectDialog::IcdSelectDialog(Tdm_1 &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("icdSelectDialog"));
    setWindowTitle(QStringLiteral("Select ICD"));
    setModal(true);

    filterLabel = new QLabel(QStringLiteral("Filter"), this);
    filterEdit = new QLineEdit(this);
    filterEdit->setObjectName(QStringLiteral("filterEdit"));
    filterEdit->setMaxLength(255); // the longest description
    makeUpperCase(filterEdit);
    filterLabel->setBuddy(filterEdit);
    // The search glyph sits inside the right end of the filter line.
    QAction *glyph = filterEdit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    glyph->setObjectName(QStringLiteral("searchGlyph"));
    glyph->setToolTip(QStringLiteral("Search (F3)"));
    // The filter sees the line edit's events first, so it can catch F3, focus and clicks.
    filterEdit->installEventFilter(this);
    searchByBox = new QComboBox(this);
    searchByBox->setObjectName(QStringLiteral("searchByBox"));
    searchByBox->addItems({QStringLiteral("Code"), QStringLiteral("Description")});

    grid = new DatasetGrid(new DatasetTableModel(dm.brw_icdcode, {{"CODE", "CODE"}, {"DESCRIPTION", "DESCRIPTION"}}),
                           QStringLiteral("catalogueTable"), this);
    catalogueTable = grid->view();
    // With sorting off, rows stay in the order the data module's search leaves them.
    catalogueTable->setSortingEnabled(false);
    // The code column keeps its width; the description takes the rest.
    catalogueTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    catalogueTable->setColumnWidth(0, 112);
    catalogueTable->horizontalHeader()->setStretchLastSection(true);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Return in the filter searches; it must not take whatever row happens to be current.
    for (QPushButton *button : {okButton, cancelButton})
        button->setAutoDefault(false);

    auto *filter = new QHBoxLayout;
    filter->addWidget(filterLabel);
    filter->addWidget(filterEdit, 1);
    filter->addWidget(searchByBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    resize(580, 460);

    // One guarded callable is shared by the glyph and by Return.
    const auto searchTyped = guard([this] { search(filterEdit->text()); });
    connect(glyph, &QAction::triggered, this, searchTyped);
    connect(filterEdit, &QLineEdit::returnPressed, this, searchTyped);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click on a row accepts the dialog just as OK does.
    connect(grid, &DatasetGrid::rowDoubleClicked, this, &QDialog::accept);
}

void IcdSelectDialog::search(const QString &filter)
{
    // Index 0 is "Code" and index 1 is "Description", in the order they were added; a combo with
    // no selection gives −1 and falls to default.
    switch (searchByBox->currentIndex()) {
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

void IcdSelectDialog::prepareShowing()
{
    // The search runs before the reset, so it uses the previous column choice and text. Example:
    // if the last use was Description with "FEVER", the grid shows those rows while the box reads
    // Code and is empty.
    search(filterEdit->text());
    searchByBox->setCurrentIndex(0);
    filterEdit->clear();
    filterEdit->setFocus();
}

bool IcdSelectDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == filterEdit) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
                guarded([this] { search(filterEdit->text()); });
                // Returning true consumes F3 so that the line edit never receives it.
                return true;
            }
            break;
        case QEvent::FocusIn:
        case QEvent::MouseButtonRelease:
            // Entering or clicking the box selects its whole text, once the box has placed its cursor.
            QTimer::singleShot(0, filterEdit, &QLineEdit::selectAll);
            break;
        default:
            break;
        }
    }
    // Every event not consumed above is passed on to QDialog's own filter.
    return QDialog::eventFilter(watched, event);
}
