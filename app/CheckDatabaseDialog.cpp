/*
 * Runs the database check against config.txt in the working folder and appends each reported line
 * to a read-only, unwrapped, fixed-width text box. "Run Again" repeats the check and "Close"
 * accepts the dialog.
 */
#include "CheckDatabaseDialog.h"

#include "Config.h"
#include "DbCheck.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

CheckDatabaseDialog::CheckDatabaseDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("checkDatabaseDialog"));
    setWindowTitle(QStringLiteral("Check Database"));
    setModal(true);
    memoResult = new QPlainTextEdit(this);
    memoResult->setObjectName(QStringLiteral("memoResult"));
    memoResult->setReadOnly(true);
    memoResult->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoResult->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    runButton = new QPushButton(QStringLiteral("&Run Again"), this);
    runButton->setObjectName(QStringLiteral("runButton"));
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(runButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memoResult, 1);
    layout->addLayout(buttons);
    resize(980, 560);
    connect(runButton, &QPushButton::clicked, this, &CheckDatabaseDialog::runCheck);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

bool CheckDatabaseDialog::runCheck()
{
    // Cleared first, so only the lines of this run are shown.
    memoResult->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard restores the cursor on every way out of the method, including an exception.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    return DbCheck::runWithConfig(QString::fromLatin1(Config::fileName), [this](const DbCheck::Line &line) {
        memoResult->appendPlainText(DbCheck::format(line));
        // The check runs without going back to the event loop, so repainting here makes each line
        // appear as it arrives.
        memoResult->repaint();
    });
}
