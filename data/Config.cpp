/*
 * Reads config-file key lines into database, update and claim settings, and interprets the
 * database driver and port. Each parse function lists its keys as pairs of a line prefix and a
 * member pointer and hands them to readKeys. readKeys scans every line and stores the value that
 * valueOf cuts out. The file readers open the file and pass the stream on. Only the database parse
 * seeds defaults, for the login.
 */
#include "Config.h"

#include <QFile>
#include <QTextStream>

namespace {

constexpr qsizetype valueLength = 100;
constexpr auto defaultUser = "sa";
constexpr auto defaultPassword = "4190835";

QString valueOf(const QString &line)
{
    // readKeys calls this only for lines starting with a key ending in ":", so the colon is found.
    // Example: "db:  main" gives "  main", then "main".
    QString value = line.mid(line.indexOf(u':') + 1, valueLength);
    qsizetype blanks = 0;
    // Any character up to and including space counts as a blank, so tabs and control characters
    // are stripped too.
    while (blanks < value.size() && value[blanks] <= u' ')
        ++blanks;
    return value.mid(blanks);
}

// Gives each key found at the start of a line the value of its last line.
template <typename Settings, std::size_t N>
void readKeys(QTextStream &lines, Settings &settings, const std::pair<const char *, QString Settings::*> (&keys)[N])
{
    QString line;
    while (lines.readLineInto(&line)) {
        // Every key is tested against every line, so a later line for the same key overwrites an
        // earlier one.
        for (const auto &[key, member] : keys) {
            if (line.startsWith(QLatin1StringView(key)))
                settings.*member = valueOf(line);
        }
    }
}

// The settings `parse` reads from a file; empty ones when the file cannot be read.
template <typename Settings>
Settings readSettingsFile(const QString &path, Settings (*parse)(QTextStream &))
{
    QFile file(path);
    // An unreadable file yields value-initialized settings, with every string empty.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream stream(&file);
    return parse(stream);
}

} // namespace

SqlEngine DbSettings::engine() const
{
    const QString named = driver.trimmed();
    // Matching is case-insensitive after trimming, so " SQLite " picks the embedded engine; an
    // empty or unknown driver falls to SQL Server.
    if (named.compare(u"sqlite", Qt::CaseInsensitive) == 0)
        return SqlEngine::SQLite;
    if (named.compare(u"postgres", Qt::CaseInsensitive) == 0 || named.compare(u"postgresql", Qt::CaseInsensitive) == 0)
        return SqlEngine::PostgreSql;
    return SqlEngine::SqlServer;
}

int DbSettings::portNumber() const
{
    if (port.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int number = port.trimmed().toInt(&ok);
    // Example: "8080" gives 8080, while "0", "70000" or "abc" give -1.
    return ok && number > 0 && number <= 65535 ? number : -1;
}

namespace Config {

DbSettings parse(QTextStream &lines)
{
    DbSettings settings;
    // Set before reading, so a "user:" or "password:" line replaces them, even with an empty
    // value.
    settings.user = QString::fromLatin1(defaultUser);
    settings.password = QString::fromLatin1(defaultPassword);
    const std::pair<const char *, QString DbSettings::*> keys[] = {
        {"server:", &DbSettings::server}, {"db:", &DbSettings::database},   {"driver:", &DbSettings::driver},
        {"port:", &DbSettings::port},     {"user:", &DbSettings::user},     {"password:", &DbSettings::password},
    };
    readKeys(lines, settings, keys);
    return settings;
}

bool readFile(const QString &path, DbSettings &settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    // Unlike readSettingsFile, an unopenable file leaves the caller's settings untouched.
    settings = parse(stream);
    return true;
}

UpdateSettings parseUpdate(QTextStream &lines)
{
    UpdateSettings settings;
    const std::pair<const char *, QString UpdateSettings::*> keys[] = {
        {"update:", &UpdateSettings::update}, {"download:", &UpdateSettings::download}};
    readKeys(lines, settings, keys);
    return settings;
}

UpdateSettings readUpdateFile(const QString &path)
{
    return readSettingsFile(path, parseUpdate);
}

ClaimSettings parseClaim(QTextStream &lines)
{
    ClaimSettings settings;
    const std::pair<const char *, QString ClaimSettings::*> keys[] = {{"certification:", &ClaimSettings::certification},
                                                                      {"insurer-certificate:", &ClaimSettings::insurerCertificate}};
    readKeys(lines, settings, keys);
    return settings;
}

ClaimSettings readClaimFile(const QString &path)
{
    return readSettingsFile(path, parseClaim);
}

} // namespace Config
