#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QNetworkRequest>
#include <QString>

#include <functional>

class QIODevice;
class QNetworkAccessManager;

// An HTTP GET that a server cannot stretch: the answer is bounded in size, and the wait is bounded
// in total time as well as between two packets, so a server that sends too much, or sends it a
// byte at a time, is cut off. The body goes to a device as it arrives (or, without one, to memory,
// within the bound).
namespace BoundedGet {

enum class Failure {
    None,
    Network,    // no answer, a refused connection, an HTTP error, a cut-off answer
    TooLarge,   // the answer is (or announces itself as) larger than allowed
    TooSlow,    // the deadline passed before the answer was complete
    Unwritable, // the device would not take the body
};

struct Limits {
    qint64 largestBody = 0;
    QDeadlineTimer deadline{QDeadlineTimer::Forever}; // when the answer must be complete; GETs may share one
    int idleTimeoutMs = 0;   // how long the server may send nothing
};

struct Outcome {
    Failure failure = Failure::None;
    QString reason;  // what went wrong, for the log
    QByteArray body; // the answer, when no device took it
    bool ok() const { return failure == Failure::None; }
};

// Starts the GET; `done` follows once, from the event loop. `sink`, when given, is open for
// writing and lives until then.
void start(QNetworkAccessManager &network, QNetworkRequest request, const Limits &limits, QIODevice *sink,
           std::function<void(const Outcome &)> done);
// The same, waiting for the outcome in a local event loop.
Outcome run(QNetworkAccessManager &network, const QNetworkRequest &request, const Limits &limits,
            QIODevice *sink = nullptr);

// "256 KiB", "1 MiB": a size limit as the log states it.
QString sizeText(qint64 bytes);

} // namespace BoundedGet
