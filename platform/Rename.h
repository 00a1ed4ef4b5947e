#pragma once

#include <QString>

// Renames that the file system makes in one step, so that no one (and no power cut) sees a state
// in between; each is written to the disk before it returns. On failure `error` holds the system's
// reason.
namespace Rename {

// Exchanges two existing paths (two folders, say): each takes the other's name at once.
bool exchange(const QString &first, const QString &second, QString &error);
// Gives `from` the name `to`, which must not exist.
bool move(const QString &from, const QString &to, QString &error);

} // namespace Rename
