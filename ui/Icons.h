#pragma once

#include <QIcon>

// Small icons drawn in code, shared by the grids and buttons.
namespace Icons {
// A green tick for yes, a red cross for no.
QIcon answer(bool yes);
// A blue plus: adds an entry to a list.
QIcon add();
// An eye, crossed out while what it shows is hidden (a password).
QIcon eye(bool open);
// The posting state of a summary: a white tick on green for posted, a grey dash for not posted.
QIcon posted(bool yes);
// A funnel: the sign of a column whose filter is on.
QIcon filter();
} // namespace Icons
