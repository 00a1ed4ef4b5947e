#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What one run of the updater works with.
struct UpdaterOptions {
    QString programFolder; // the installed program's folder, the updater's own
    QString workingFolder; // where the program was started: its config.txt, and where it starts again
    QList<QByteArray> trustedKeys; // Ed25519 public keys a package's signature may come from
    int exitWaitMs = 30000;  // how long the running program may take to end
    int startWaitMs = 10000; // how long a new program must keep running to count as started
    int timeoutMs = 30000;   // how long a download may go without data
};

// Replaces the program's folder with the newest package of the download server, and starts the
// program again.
//
// The package ("/ZUD-ziza/ZUD.zip", a zip archive of the program's folder) and its detached
// signature ("/ZUD-ziza/ZUD.zip.sig") are downloaded; a package whose signature does not verify
// with a trusted key, that cannot be unpacked, that holds no program or whose build is not newer
// than the installed one is refused, and the installed program, untouched, starts again. An
// accepted package is unpacked into the sibling folder "<folder>.new", which replaces the
// program's folder by two renames; the folder it replaced stays as "<folder>.previous" (one
// generation). config.txt and the updater's log go along. When the new program does not keep
// running for `startWaitMs`, the previous folder comes back and starts. Everything done and every
// refusal is written to "zud-updater.log" in the program's folder.
//
// Returns the updater's exit code: 0 updated, 1 refused, rolled back or not possible now.
int runUpdate(const UpdaterOptions &options);
