/*
 * Runs an HTTP GET with its body, total time and silences capped. start() hands the reply to a
 * Transfer that drains it in chunks into the sink or into memory, and reports once through `done`
 * when the reply finishes; run() waits for that report. A refusal records its reason and aborts
 * the reply, whose finished signal then delivers it.
 */
#include "BoundedGet.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace BoundedGet {

namespace {

// Reads no more than this at a time, and lets the reply buffer no more, whatever arrives.
constexpr qint64 chunkBytes = 64 * 1024;

// One GET under way; lives as long as its reply.
class Transfer : public QObject {
public:
    // Parented to the reply, so the Transfer and its deadline timer are deleted along with it by
    // the reply's deleteLater.
    Transfer(QNetworkReply *reply, const Limits &limits, QIODevice *sink, std::function<void(const Outcome &)> done)
        : QObject(reply), m_reply(reply), m_largest(limits.largestBody), m_sink(sink), m_done(std::move(done))
    {
        reply->setReadBufferSize(chunkBytes);
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
            // A Content-Length above the limit is refused before any body arrives; a missing or
            // smaller one is left to the count in take().
            if (announced.isValid() && announced.toLongLong() > m_largest)
                refuse(Failure::TooLarge, tooLarge());
        });
        connect(reply, &QNetworkReply::readyRead, this, &Transfer::take);
        connect(reply, &QNetworkReply::finished, this, &Transfer::end);
        if (!limits.deadline.isForever()) {
            auto *deadline = new QTimer(this);
            deadline->setSingleShot(true);
            connect(deadline, &QTimer::timeout, this, [this] {
                refuse(Failure::TooSlow, QStringLiteral("the answer was not complete in the time allowed"));
            });
            // A deadline already passed fires at once.
            deadline->start(std::chrono::milliseconds(std::max<qint64>(0, limits.deadline.remainingTime())));
        }
    }

private:
    QString tooLarge() const { return QStringLiteral("the answer is larger than ") + sizeText(m_largest); }

    void take()
    {
        while (m_outcome.ok() && m_reply->bytesAvailable() > 0) {
            const QByteArray chunk = m_reply->read(chunkBytes);
            // Checked before counting: with a 256 KiB limit and 240 KiB received, a 64 KiB chunk
            // makes 304 KiB and is refused.
            if (m_received + chunk.size() > m_largest)
                return refuse(Failure::TooLarge, tooLarge());
            m_received += chunk.size();
            if (!m_sink)
                m_outcome.body += chunk;
            else if (m_sink->write(chunk) != chunk.size())
                return refuse(Failure::Unwritable, m_sink->errorString());
        }
    }

    // Stops the transfer; the reply then finishes with what is recorded here.
    void refuse(Failure failure, const QString &reason)
    {
        // The first refusal's reason is kept; a later one, the deadline after a too large body
        // say, changes nothing.
        if (!m_outcome.ok())
            return;
        m_outcome = {failure, reason, {}};
        m_reply->abort();
    }

    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        // Drains what arrived with the last packet before the outcome is judged.
        take();
        // A reply aborted by refuse() also ends in error, but the recorded refusal is kept rather
        // than turned into a network failure.
        if (m_outcome.ok() && m_reply->error() != QNetworkReply::NoError)
            m_outcome = {Failure::Network, m_reply->errorString(), {}};
        m_reply->deleteLater();
        m_done(m_outcome);
    }

    QNetworkReply *m_reply;
    const qint64 m_largest;
    QIODevice *m_sink;
    std::function<void(const Outcome &)> m_done;
    Outcome m_outcome;
    qint64 m_received = 0;
    bool m_ended = false;
};

} // namespace

void start(QNetworkAccessManager &network, QNetworkRequest request, const Limits &limits, QIODevice *sink,
           std::function<void(const Outcome &)> done)
{
    // Qt aborts the reply when no data moves for this long; end() then reports it as a Network
    // failure.
    request.setTransferTimeout(limits.idleTimeoutMs);
    new Transfer(network.get(request), limits, sink, std::move(done));
}

Outcome run(QNetworkAccessManager &network, const QNetworkRequest &request, const Limits &limits, QIODevice *sink)
{
    Outcome outcome;
    bool finished = false;
    QEventLoop loop;
    start(network, request, limits, sink, [&](const Outcome &result) {
        outcome = result;
        finished = true;
        loop.quit();
    });
    // Skipped when `done` already ran, since a quit() before exec() would not end the loop.
    if (!finished)
        loop.exec();
    return outcome;
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 kib = 1024, mib = 1024 * kib;
    // Picks the largest unit that divides evenly: 262144 gives "256 KiB", 1048576 gives "1 MiB",
    // 1500 gives "1500 bytes".
    if (bytes >= mib && bytes % mib == 0)
        return QStringLiteral("%1 MiB").arg(bytes / mib);
    if (bytes >= kib && bytes % kib == 0)
        return QStringLiteral("%1 KiB").arg(bytes / kib);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace BoundedGet
