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
} // namespace Icons
