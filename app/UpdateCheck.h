#pragma once

#include <QDateTime>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <functional>

// Asks the version server whether a newer build exists, without blocking the windows: the date
// of the newest build, then (when it is newer than ours) its bug-fix and what's-new notes. Each
// answer is reported as it arrives; any failure (no answer, an HTTP error, a body that is no
// date-time) ends the check silently at that step, so that what was reported before it stands.
// An answer larger than `largestAnswer`, or a check not over by its deadline, is refused: the
// check ends there too, and says why.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 largestAnswer = 256 * 1024;

    explicit UpdateCheck(QObject *parent = nullptr);

    // The version server's base URL; empty: not configured, and checks end at once.
    void setServer(const QString &baseUrl);
    bool configured() const { return !m_base.isEmpty(); }
    // How long a request may go without data (10 seconds unless set).
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // How long the whole check may take (60 seconds unless set).
    void setDeadline(int milliseconds) { m_deadlineMs = milliseconds; }

    // Starts a check against our build's date-time, unless one is running already; `finished`
    // follows in either case.
    void start(const QDateTime &dateUpdated);
    bool running() const { return m_running; }

signals:
    void exactDateRead(const QDateTime &exactDate);
    void bugsFixedRead(const QString &notes);
    void updateLogsRead(const QString &notes);
    void newerFound();
    // The server's answer to `path` was refused (`reason`, for the log); `finished` follows.
    void refused(const QString &path, const QString &reason);
    void finished();

private:
    void fetch(const char *path, std::function<void(const QByteArray &)> next);
    void finish();

    QNetworkAccessManager m_network;
    QString m_base;
    int m_timeoutMs = 10000;
    int m_deadlineMs = 60000;
    QDeadlineTimer m_deadline;
    bool m_running = false;
};
