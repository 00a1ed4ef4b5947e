#include "Config.h"

#include <QFile>
#include <QTextStream>

namespace {

constexpr qsizetype valueLength = 100;
constexpr auto defaultUser = "sa";
constexpr auto defaultPassword = "4190835";

QString valueOf(const QString &line)
{
    QString value = line.mid(line.indexOf(u':') + 1, valueLength);
    qsizetype blanks = 0;
    while (blanks < value.size() && value[blanks] <= u' ')
        ++blanks;
    return value.mid(blanks);
}

} // namespace

SqlEngine DbSettings::engine() const
{
    return driver.trimmed().compare(u"sqlite", Qt::CaseInsensitive) == 0 ? SqlEngine::SQLite : SqlEngine::SqlServer;
}

int DbSettings::portNumber() const
{
    if (port.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int number = port.trimmed().toInt(&ok);
    return ok && number > 0 && number <= 65535 ? number : -1;
}

namespace Config {

DbSettings parse(QTextStream &lines)
{
    DbSettings settings;
    settings.user = QString::fromLatin1(defaultUser);
    settings.password = QString::fromLatin1(defaultPassword);
    const std::pair<const char *, QString DbSettings::*> keys[] = {
        {"server:", &DbSettings::server}, {"db:", &DbSettings::database},   {"driver:", &DbSettings::driver},
        {"port:", &DbSettings::port},     {"user:", &DbSettings::user},     {"password:", &DbSettings::password},
    };
    QString line;
    while (lines.readLineInto(&line)) {
        for (const auto &[key, member] : keys) {
            if (line.startsWith(QLatin1StringView(key)))
                settings.*member = valueOf(line);
        }
    }
    return settings;
}

bool readFile(const QString &path, DbSettings &settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    settings = parse(stream);
    return true;
}

} // namespace Config
