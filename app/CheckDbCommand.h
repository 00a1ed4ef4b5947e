#pragma once

// zud-cf4 --check-db
// The database check for the hospital's IT staff (DbCheck), with config.txt of the working
// folder, in plain lines on the standard output, without opening a window.
// Exit status: 0 the check passed; 1 it failed.
namespace CheckDbCommand {

bool requested(int argc, char **argv);
int run();

} // namespace CheckDbCommand
