/*
 * A modeless dialog with a bar and a label under it. start sets the range to 0..maximum and shows
 * the window, step adds one and repaints the bar and label at once instead of waiting for the
 * event loop, and finish hides the window.
 */
#include "ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("progressWindow"));
    // A placeholder title that start replaces with its caption.
    setWindowTitle(QStringLiteral("ProgressBar"));
    setModal(false);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressLabel = new QLabel(this);
    progressLabel->setObjectName(QStringLiteral("progressLabel"));
    progressLabel->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(progressBar);
    layout->addWidget(progressLabel);
    setMinimumWidth(420);
}

void ProgressWindow::start(const QString &caption, int maximum)
{
    setWindowTitle(caption);
    progressBar->setMinimum(0);
    progressBar->setValue(0);
    progressBar->setMaximum(maximum);
    progressLabel->clear();
    show();
    // An immediate repaint, so the window is drawn before the work begins.
    repaint();
}

void ProgressWindow::step(const QString &text)
{
    progressBar->setValue(progressBar->value() + 1);
    progressLabel->setText(text);
    progressBar->repaint();
    progressLabel->repaint();
}

void ProgressWindow::finish()
{
    hide();
}
