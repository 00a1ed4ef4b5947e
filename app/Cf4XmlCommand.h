#pragma once

#include <QStringList>

// zud-cf4 --export-cf4xml FILE --admission ID --user NAME --password-file F
//         [--claim-id NUMBER] [--transmittal-no NUMBER] [--encrypt [--padding zero|pkcs7]]
// Writes the admission's posted summary as the insurer's CF4 XML without opening a window; with
// --encrypt also its encrypted attachment FILE.enc for the insurer's certificate that
// "insurer-certificate:" of config.txt names (both files, or neither).
// zud-cf4 --check-cf4xml --admission ID --user NAME --password-file F
// Lists what the insurer would refuse in the admission's CF4 XML, for a draft too.
// Exit status: 0 written (ready); 1 refused (not ready), with the reasons on the standard error;
// 2 a wrong command line, a failed sign-in or an unreachable database.
namespace Cf4XmlCommand {

bool requested(int argc, char **argv);
int run(const QStringList &arguments);

} // namespace Cf4XmlCommand
