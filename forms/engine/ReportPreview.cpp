/*
 * A print preview dialog for one page plan. preview copies the plan into m_plan, and the preview
 * widget asks for it to be painted whenever it updates, through paintSheets onto the widget's own
 * printer; the page label follows previewChanged. The toolbar's Print and Export PDF commands,
 * each wrapped by guard, open their dialogs and pass the same stored plan to ReportOutput, and
 * Close rejects the dialog.
 */
#include "ReportPreview.h"

#include "DialogRunner.h"
#include "Guard.h"
#include "ReportOutput.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// A high-resolution printer set to full page, so the preview paints from the paper's corner just
// as print does.
ReportPreview::ReportPreview(QWidget *parent) : QDialog(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    m_printer->setFullPage(true);

    previewWidget = new QPrintPreviewWidget(m_printer.get(), this);
    previewWidget->setObjectName(QStringLiteral("previewWidget"));
    connect(previewWidget, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { guarded([&] { ReportOutput::paintSheets(m_plan, *printer); }); });
    // The label is rewritten whenever the preview changes its page or page count.
    connect(previewWidget, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::showPageNumber);

    auto *bar = new QToolBar(this);
    const auto action = [this, bar](const char *name, const QString &caption, QStyle::StandardPixmap icon) {
        QAction *created = bar->addAction(style()->standardIcon(icon), caption);
        created->setObjectName(QString::fromLatin1(name));
        return created;
    };
    actPrint = action("actPrint", QStringLiteral("Print..."), QStyle::SP_DialogApplyButton);
    actPrint->setShortcut(QKeySequence::Print);
    actExportPdf = action("actExportPdf", QStringLiteral("Export PDF"), QStyle::SP_DriveFDIcon);
    bar->addSeparator();
    QAction *first = action("actFirstPage", QStringLiteral("First Page"), QStyle::SP_MediaSkipBackward);
    QAction *previous = action("actPreviousPage", QStringLiteral("Previous Page"), QStyle::SP_MediaSeekBackward);
    pagesLabel = new QLabel(this);
    pagesLabel->setObjectName(QStringLiteral("pagesLabel"));
    bar->addWidget(pagesLabel);
    QAction *next = action("actNextPage", QStringLiteral("Next Page"), QStyle::SP_MediaSeekForward);
    QAction *last = action("actLastPage", QStringLiteral("Last Page"), QStyle::SP_MediaSkipForward);
    bar->addSeparator();
    QAction *zoomIn = action("actZoomIn", QStringLiteral("Zoom In"), QStyle::SP_ArrowUp);
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction *zoomOut = action("actZoomOut", QStringLiteral("Zoom Out"), QStyle::SP_ArrowDown);
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    QAction *fitWidth = action("actFitWidth", QStringLiteral("Fit Width"), QStyle::SP_TitleBarMaxButton);
    QAction *wholePage = action("actWholePage", QStringLiteral("Whole Page"), QStyle::SP_TitleBarNormalButton);
    bar->addSeparator();
    actClose = action("actClose", QStringLiteral("Close"), QStyle::SP_DialogCloseButton);
    // The commands say what they do; page moves and zoom are plain arrows.
    for (QAction *command : {actPrint, actExportPdf, actClose}) {
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(command)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }

    connect(actPrint, &QAction::triggered, this, guard([this] { printPages(); }));
    connect(actExportPdf, &QAction::triggered, this, guard([this] { exportPdf(); }));
    // The preview widget counts pages from 1.
    connect(first, &QAction::triggered, previewWidget, [this] { previewWidget->setCurrentPage(1); });
    connect(previous, &QAction::triggered, previewWidget, [this] { previewWidget->setCurrentPage(previewWidget->currentPage() - 1); });
    connect(next, &QAction::triggered, previewWidget, [this] { previewWidget->setCurrentPage(previewWidget->currentPage() + 1); });
    connect(last, &QAction::triggered, previewWidget, [this] { previewWidget->setCurrentPage(previewWidget->pageCount()); });
    connect(zoomIn, &QAction::triggered, previewWidget, [this] { previewWidget->zoomIn(); });
    connect(zoomOut, &QAction::triggered, previewWidget, [this] { previewWidget->zoomOut(); });
    connect(fitWidth, &QAction::triggered, previewWidget, &QPrintPreviewWidget::fitToWidth);
    connect(wholePage, &QAction::triggered, previewWidget, &QPrintPreviewWidget::fitInView);
    // Close rejects the dialog.
    connect(actClose, &QAction::triggered, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    continuedLabel = new QLabel(this);
    continuedLabel->setObjectName(QStringLiteral("continuedLabel"));
    continuedLabel->setWordWrap(true);
    continuedLabel->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(bar);
    layout->addWidget(continuedLabel);
    layout->addWidget(previewWidget, 1);
    resize(900, 1000);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::preview(const PagePlan &plan)
{
    // The plan is copied before updatePreview, because the update asks for painting, and painting
    // reads m_plan.
    m_plan = plan;
    setWindowTitle(QStringLiteral("Print Preview - ") + plan.title);
    // Lists the boxes whose text went on to continuation sheets, and is hidden when there are
    // none.
    continuedLabel->setText(QStringLiteral("Too long for their boxes: ") + plan.continued.join(QStringLiteral("; ")));
    continuedLabel->setVisible(!plan.continued.isEmpty());
    previewWidget->updatePreview();
    // Each preview starts on the first page, fitted to the width.
    previewWidget->setCurrentPage(1);
    previewWidget->fitToWidth();
    execDialog(*this);
}

void ReportPreview::showPageNumber()
{
    pagesLabel->setText(QStringLiteral(" Page %1 of %2 ").arg(previewWidget->currentPage()).arg(previewWidget->pageCount()));
}

void ReportPreview::printPages()
{
    // Every sheet unless the user chooses a range again: the last job's choice is not kept.
    m_printer->setPrintRange(QPrinter::AllPages);
    // A from and to of 0 means no range, so sheetsToPrint prints every sheet unless the user picks
    // a range in the dialog.
    m_printer->setFromTo(0, 0);
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setObjectName(QStringLiteral("printDialog"));
    // The dialog's range is limited to sheets 1 to the sheet count, and the current-page choice is
    // offered.
    dialog.setMinMax(1, int(m_plan.sheets.size()));
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    // The preview's current page counts from 1, and print takes a sheet index from 0.
    if (execDialog(dialog) == QDialog::Accepted)
        ReportOutput::print(m_plan, *m_printer, previewWidget->currentPage() - 1);
}

void ReportPreview::exportPdf()
{
    QFileDialog dialog(this, QStringLiteral("Export PDF"), QString(), QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("exportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Suggests a file named after the plan's title; the default suffix adds .pdf to a name typed
    // without it.
    dialog.selectFile(m_plan.title + QStringLiteral(".pdf"));
    // Nothing is written when the dialog is cancelled or no file is chosen.
    if (execDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A file that cannot be written throws, and the error goes to the guard wrapping the action.
    ReportOutput::writePdf(m_plan, dialog.selectedFiles().constFirst());
}
