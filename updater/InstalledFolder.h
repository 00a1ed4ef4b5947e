#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The program's folder as an update sees it. A build is the files its list ("zud-files.txt", one
// path a line, made by the package script) names, with both programs and the build's date-time;
// besides them the folder may hold only what belongs to the workstation: config.txt, the update
// log, and the embedded database config.txt names when it lies in the folder (with the files
// SQLite keeps beside it). Paths are relative to the folder, with "/".
namespace InstalledFolder {

inline constexpr auto programName = "zud-cf4";
inline constexpr auto updaterName = "zud-updater";
inline constexpr auto buildFileName = "zud-build.txt";
inline constexpr auto fileListName = "zud-files.txt";

// The build's date-time; invalid when it cannot be read.
QDateTime buildDate(const QString &folder);
// What is wrong with `folder` as a build (no date, a program missing, files its list does not
// name or names but lacks); empty when nothing is.
QString faultOfBuild(const QString &folder);
// The files below `folder` that neither its build's list nor the workstation names; nullopt when
// the folder has no list of its build.
std::optional<QStringList> unknownFiles(const QString &folder, const QString &workingFolder);
// Copies the workstation's files from `from` to the same places in `to`, each written to the disk
// before this returns. `workingFolder` is where the program runs: config.txt is read there (or, if
// it has none, in `from`) and a relative database name starts there.
bool carryWorkstationFiles(const QString &from, const QString &to, const QString &workingFolder, QString &error);

} // namespace InstalledFolder
