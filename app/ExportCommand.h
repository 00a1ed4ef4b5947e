#pragma once

#include <QStringList>

// Printing a form of an admission into a PDF file without a window, for scripts and tests:
//     zud-cf4 --export-pdf FILE --admission ID --form cf4 --user NAME --password-file F
// F holds the password ("-": standard input). The pages are those the preview shows.
namespace ExportCommand {

// Whether the command line asks for this command.
bool requested(int argc, char **argv);
// Runs it; returns the exit code: 0 written, 1 database or file failure, 2 bad command line or
// unknown form, 3 sign-in refused, 4 no posting right, 5 no such admission, 6 the admission has
// no record of the form (nothing is written).
int run(const QStringList &arguments);

} // namespace ExportCommand
