/*
 * The console form of the database check: it is requested only when --check-db is the first
 * argument, and the result maps pass to exit code 0 and failure to 1.
 */
#include "CheckDbCommand.h"

#include "Config.h"
#include "DbCheck.h"

#include <QTextStream>

namespace CheckDbCommand {

bool requested(int argc, char **argv)
{
    return argc > 1 && qstrcmp(argv[1], "--check-db") == 0;
}

int run()
{
    QTextStream out(stdout);
    const bool passed = DbCheck::runWithConfig(QString::fromLatin1(Config::fileName),
                                               [&out](const DbCheck::Line &line) { out << DbCheck::format(line) << Qt::endl; });
    return passed ? 0 : 1;
}

} // namespace CheckDbCommand
