#pragma once

#include <QtGlobal>
#include <QString>

// An update package: a zip archive of the program's folder.
namespace Package {

// The largest package the updater takes, and so the largest the signing tool signs.
inline constexpr qint64 largestSize = qint64(256) << 20;

// Unpacks the archive file `archivePath` into `folder` (made if missing), a piece at a time. Only
// plain files and folders below `folder` are accepted: an absolute path, a "..", a link or any
// other kind of entry refuses the whole package. On failure `error` says why and what was unpacked
// stays for the caller to remove.
bool unpack(const QString &archivePath, const QString &folder, QString &error);

} // namespace Package
