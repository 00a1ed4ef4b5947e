#pragma once

#include <QStringList>

// zud-cf4 --export-cf4xml FILE --admission ID --user NAME --password-file F
//         [--claim-id NUMBER] [--transmittal-no NUMBER]
// Writes the admission's posted summary as the insurer's CF4 XML without opening a window.
// Exit status: 0 written; 1 refused, with the reasons on the standard error; 2 a wrong command
// line, a failed sign-in or an unreachable database.
namespace Cf4XmlCommand {

bool requested(int argc, char **argv);
int run(const QStringList &arguments);

} // namespace Cf4XmlCommand
