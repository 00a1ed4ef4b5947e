/*
 * Shows a modeless progress window. `start` resets the bar to 0 of `maximum` and shows the window.
 * `step` advances the bar by one and shows a text. `finish` hides the window. Call `start` before
 * the steps, since `step` only adds to the current value.
 */
#include "Tf_Progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

Tf_Progress::Tf_Progress(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("f_Progress"));
    setWindowTitle(QStringLiteral("ProgressBar"));
    setModal(false);
    cxProgressBar1 = new QProgressBar(this);
    cxProgressBar1->setObjectName(QStringLiteral("cxProgressBar1"));
    cxLabel1 = new QLabel(this);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxLabel1->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxProgressBar1);
    layout->addWidget(cxLabel1);
    setMinimumWidth(420);
}

void Tf_Progress::start(const QString &caption, int maximum)
{
    setWindowTitle(caption);
    cxProgressBar1->setMinimum(0);
    cxProgressBar1->setValue(0);
    cxProgressBar1->setMaximum(maximum);
    cxLabel1->clear();
    show();
    // The window paints immediately rather than waiting for the event loop, so it shows while the
    // caller's work keeps this thread busy.
    repaint();
}

void Tf_Progress::step(const QString &text)
{
    // QProgressBar ignores a value outside its range, so steps beyond `maximum` leave the bar full
    // as it was.
    cxProgressBar1->setValue(cxProgressBar1->value() + 1);
    cxLabel1->setText(text);
    cxProgressBar1->repaint();
    cxLabel1->repaint();
}

void Tf_Progress::finish()
{
    hide();
}
