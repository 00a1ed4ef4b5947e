#include "CheckDbCommand.h"

#include "Config.h"
#include "DbCheck.h"

#include <QCoreApplication>
#include <QTextStream>

int runCheckDbCommand(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const bool passed = DbCheck::runWithConfig(QString::fromLatin1(Config::fileName),
                                               [&out](const DbCheck::Line &line) { out << DbCheck::format(line) << Qt::endl; });
    return passed ? 0 : 1;
}
