/*
 * Runs the database check in a modal dialog and shows its report one line at a time in a
 * fixed-width, non-wrapping text box. runCheck() can be called before the dialog opens, and "Run
 * Again" calls it again.
 */
#include "Tf_CheckDatabase.h"

#include "Config.h"
#include "DbCheck.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

Tf_CheckDatabase::Tf_CheckDatabase(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("f_CheckDatabase"));
    setWindowTitle(QStringLiteral("Check Database"));
    setModal(true);
    memoResult = new QPlainTextEdit(this);
    memoResult->setObjectName(QStringLiteral("memoResult"));
    memoResult->setReadOnly(true);
    memoResult->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoResult->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    btnRun = new QPushButton(QStringLiteral("&Run Again"), this);
    btnRun->setObjectName(QStringLiteral("btnRun"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnRun);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memoResult, 1);
    layout->addLayout(buttons);
    resize(980, 560);
    connect(btnRun, &QPushButton::clicked, this, &Tf_CheckDatabase::runCheck);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

bool Tf_CheckDatabase::runCheck()
{
    // Each run starts from an empty report, so results of different runs never mix.
    memoResult->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every way out, including an exception thrown by the check.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Returns the check's own result; the "Run Again" connection ignores it.
    return DbCheck::runWithConfig(QString::fromLatin1(Config::fileName), [this](const DbCheck::Line &line) {
        memoResult->appendPlainText(DbCheck::format(line));
        // The repaint draws each line right away, while the check is still running and events are
        // not yet being processed.
        memoResult->repaint();
    });
}
