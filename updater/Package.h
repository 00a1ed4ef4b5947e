#pragma once

#include <QByteArray>
#include <QString>

// An update package: a zip archive of the program's folder.
namespace Package {

// Unpacks `archive` into `folder` (made if missing). Only plain files and folders below
// `folder` are accepted: an absolute path, a "..", a link or any other kind of entry refuses the
// whole package. On failure `error` says why and what was unpacked stays for the caller to remove.
bool unpack(const QByteArray &archive, const QString &folder, QString &error);

} // namespace Package
