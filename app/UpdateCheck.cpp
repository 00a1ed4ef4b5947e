/*
 * Runs the update check as a chain of GET requests, each started from the callback of the one
 * before: the build date, then the bug-fix notes, then the update logs. All requests go through
 * fetch, which shares one network manager, the deadline armed in start and the per-request
 * timeout. An invalid or not newer date, or any failed request, leads to finish, which clears
 * m_running and emits finished.
 */
#include "UpdateCheck.h"

#include "BoundedGet.h"
#include "VersionDate.h"

#include <QNetworkCookieJar>
#include <QNetworkRequest>

namespace {

// Each path is appended to the base kept by setServer, which has no trailing slash.
constexpr auto versionPath = "/ZUD/index.php?id=2";
constexpr auto bugsFixedPath = "/ZUD/bugsfix.php?id=2";
constexpr auto updateLogsPath = "/ZUD/updates.php?id=2";
constexpr auto acceptHeader = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

} // namespace

UpdateCheck::UpdateCheck(QObject *parent) : QObject(parent)
{
    // The version server may keep a session in a cookie; keep what it sends for the next requests.
    m_network.setCookieJar(new QNetworkCookieJar(&m_network));
}

void UpdateCheck::setServer(const QString &baseUrl)
{
    m_base = baseUrl.trimmed();
    while (m_base.endsWith(u'/'))
        m_base.chop(1);
}

void UpdateCheck::start(const QDateTime &dateUpdated)
{
    // A call during a running check emits nothing; that check's own finished still comes.
    if (m_running)
        return;
    if (!configured()) {
        emit finished();
        return;
    }
    m_running = true;
    // Armed once for all three requests, so later requests only get the time that is left.
    m_deadline.setRemainingTime(m_deadlineMs);
    fetch(versionPath, [this, dateUpdated](const QByteArray &body) {
        const QDateTime exactDate = VersionDate::parse(body);
        if (!exactDate.isValid())
            return finish();
        emit exactDateRead(exactDate);
        // Not newer: the date has already been reported, but no notes are fetched and newerFound
        // is not emitted.
        if (!VersionDate::isNewer(exactDate, dateUpdated))
            return finish();
        fetch(bugsFixedPath, [this](const QByteArray &bugs) {
            emit bugsFixedRead(QString::fromUtf8(bugs));
            fetch(updateLogsPath, [this](const QByteArray &updates) {
                emit updateLogsRead(QString::fromUtf8(updates));
                emit newerFound();
                finish();
            });
        });
    });
}

void UpdateCheck::fetch(const char *path, std::function<void(const QByteArray &)> next)
{
    // path is kept as a raw pointer in the callback; the callers pass the string constants above,
    // which last for the whole program.
    QNetworkRequest request(QUrl(m_base + QLatin1StringView(path)));
    request.setRawHeader("Accept", acceptHeader);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("ZUD CF4 update check"));
    BoundedGet::start(m_network, request, {largestAnswer, m_deadline, m_timeoutMs}, nullptr,
                      [this, path, next = std::move(next)](const BoundedGet::Outcome &outcome) {
                          // Only size and time refusals are reported; other failures end the chain
                          // without a reason.
                          if (outcome.failure == BoundedGet::Failure::TooLarge || outcome.failure == BoundedGet::Failure::TooSlow)
                              emit refused(QString::fromLatin1(path), outcome.reason);
                          if (!outcome.ok())
                              return finish();
                          next(outcome.body);
                      });
}

void UpdateCheck::finish()
{
    m_running = false;
    emit finished();
}

