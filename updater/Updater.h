#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// What one run of the updater works with.
struct UpdaterOptions {
    QString programFolder; // the installed program's folder, the updater's own
    QString workingFolder; // where the program was started: its config.txt, and where it starts again
    QList<QByteArray> trustedKeys; // Ed25519 public keys a package's signature may come from
    // How long the program may take to close after it was told to (its user may be answering a
    // question about unsaved typing).
    int exitWaitMs = 10 * 60 * 1000;
    int startWaitMs = 10000; // how long a new program must keep running to count as started
    int idleTimeoutMs = 30000; // how long a download may go without data
    // How long the whole download, signature and package, may take, while the ward is without its
    // program: today's package (about 1 MB) still arrives over a line of 30 kbit/s.
    int downloadDeadlineMs = 5 * 60 * 1000;
    // Called after each step of the folder exchange (FolderSwap::setAfterStep).
    std::function<void(const QString &change, int step)> afterStep;
};

// Replaces the program's folder with the newest package of the download server, and starts the
// program again.
//
// The updater waits for the program to end, then completes or undoes what a stopped update left
// (FolderSwap::recover). The detached signature ("/ZUD-ziza/ZUD.zip.sig", at most 1 KiB) and the
// package ("/ZUD-ziza/ZUD.zip", a zip archive of the program's folder, at most 256 MiB, written to
// "<folder>.download" as it arrives) are downloaded within one deadline. A package whose signature
// does not verify with a trusted key, that cannot be unpacked, that is not a whole build (both
// programs, the build's date, exactly the files its list names) or whose build is not newer than
// the installed one is refused, and so is an update of a folder that holds files neither its build
// nor the workstation accounts for; the installed program, untouched, then starts again. An
// accepted package is unpacked into "<folder>.new" and exchanged with the program's folder
// (FolderSwap::install): the folder it replaced stays as "<folder>.previous" (one generation), and
// the workstation's files go along. When the new program does not keep running for `startWaitMs`,
// the previous folder comes back the same way and starts. Everything done and every refusal is
// written to "zud-updater.log" in the program's folder.
//
// Returns the updater's exit code: 0 updated, 1 refused, rolled back or not possible now.
int runUpdate(const UpdaterOptions &options);
