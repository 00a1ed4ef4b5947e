#pragma once

#include "SqlEngine.h"

#include <QString>

class QTextStream;

// What config.txt says about the database.
//
// The hospital's file has two lines, "server:" and "db:". Further keys may choose the engine
// ("driver: sqlite" for the embedded database, whose file "db:" names; "driver: postgres" for
// PostgreSQL, "server:" its host or socket folder; anything else or no key: SQL Server), the
// server's port ("port:") and the login ("user:", "password:"). The login defaults to the one
// every existing installation uses, so an existing file keeps working.
struct DbSettings {
    QString server;
    QString database;
    QString driver;
    QString port;
    QString user;
    QString password;

    SqlEngine engine() const;
    // The server port "port:" gives: 0 when it gives none (SQL Server's driver then finds a named
    // instance's port itself, or takes the one "server:" names after a comma, or 1433;
    // PostgreSQL's takes 5432), -1 when it gives something that is no port number.
    int portNumber() const;
};

// Where the update check and the updater find the newest build: the version server's base URL
// ("update:") and the download server's ("download:"). No "update:" line, no update check.
struct UpdateSettings {
    QString update;
    QString download;
};

// What the electronic claims carry of the installation: the software certification id the insurer
// gave it ("certification:"), and the file of the insurer's certificate (or bare public key) that
// the CF4's encrypted attachment is made for ("insurer-certificate:").
struct ClaimSettings {
    QString certification;
    QString insurerCertificate;
};

namespace Config {
// Reads the lines of a config file. A key counts only at the first character of a line and in
// its exact case; its value is the (at most) 100 characters after the line's first ":", with
// leading blanks removed and trailing blanks kept. The last occurrence of a key wins; a missing
// key gives an empty value (the login keys give their defaults).
DbSettings parse(QTextStream &lines);
// The same for a file; false when the file cannot be read.
bool readFile(const QString &path, DbSettings &settings);

// The update keys of a config file, read by the same rules; both empty when the file cannot be read.
UpdateSettings parseUpdate(QTextStream &lines);
UpdateSettings readUpdateFile(const QString &path);

// The claim keys of a config file, likewise.
ClaimSettings parseClaim(QTextStream &lines);
ClaimSettings readClaimFile(const QString &path);

inline constexpr auto fileName = "config.txt";
} // namespace Config
