#pragma once

#include "PagePlan.h"

#include <QDialog>

#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;

// The print preview: every printout is shown here before anything reaches paper. From it the user
// prints (on the chosen printer, the chosen sheets and copies) or exports a PDF file. There is no
// page setup: each form prints on its own paper, as the form is drawn.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Shows the prepared sheets modally until the user closes the preview.
    void preview(const PagePlan &plan);
    const PagePlan &plan() const { return m_plan; }

    void printPages();
    void exportPdf();

    QAction *actPrint, *actExportPdf, *actClose;
    QPrintPreviewWidget *previewWidget;
    QLabel *pagesLabel;
    QLabel *continuedLabel; // names the boxes whose text goes on on a continuation sheet

private:
    void showPageNumber();

    PagePlan m_plan;
    std::unique_ptr<QPrinter> m_printer;
};
