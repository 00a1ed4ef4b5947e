/*
 * Checks whether the Node.js checker can run, then runs check.js with the statements on its
 * standard input and returns its exit code and everything it printed.
 */
#include "SqlCheck.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace SqlCheck {
namespace {
const QString checkerDir = QStringLiteral(ZUD_SOURCE_DIR "/tools/sqlcheck");
} // namespace

QString unavailable()
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        return QStringLiteral("Node.js (node) is not installed; the T-SQL syntax check needs it");
    if (!QFileInfo::exists(checkerDir + QStringLiteral("/node_modules/node-sql-parser")))
        return QStringLiteral("tools/sqlcheck/node_modules is missing; run `npm ci` in tools/sqlcheck");
    return {};
}

Run run(const QByteArray &input)
{
    QProcess node;
    // Merged channels put the checker's errors and its report into one output string.
    node.setProcessChannelMode(QProcess::MergedChannels);
    node.start(QStringLiteral("node"), {checkerDir + QStringLiteral("/check.js")});
    node.write(input);
    // Closing the write channel ends the input, so the script can finish reading and exit.
    node.closeWriteChannel();
    // A timeout or crash is reported as exit code -1, with Qt's error text.
    if (!node.waitForFinished(60000) || node.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("checker did not finish: ") + node.errorString()};
    return {node.exitCode(), QString::fromUtf8(node.readAll())};
}

} // namespace SqlCheck
