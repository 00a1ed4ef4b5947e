#pragma once

// zud-cf4 --check-db: the database check for the hospital's IT staff (DbCheck), with config.txt
// of the working folder, in plain lines on the console. Exit code 0 when the check passed, 1 when
// it failed. Needs no display.
int runCheckDbCommand(int argc, char *argv[]);
