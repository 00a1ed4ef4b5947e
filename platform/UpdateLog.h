#pragma once

#include <QString>
#include <QStringList>

// The workstation's log of updates, "zud-updater.log" in the program's folder: what the update
// check refused and what the updater did. Each line starts with the local date-time; it also goes
// to standard error. While the folder is being exchanged (and so missing for a moment) lines wait
// for the next write.
class UpdateLog {
public:
    explicit UpdateLog(const QString &programFolder);

    void write(const QString &text);

    static constexpr auto fileName = "zud-updater.log";

private:
    QString m_path;
    QStringList m_pending;
};
