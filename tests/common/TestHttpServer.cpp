#include "TestHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

TestHttpServer::TestHttpServer()
{
    // The system picks the port, and url() reads it back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Each socket deletes itself once the client disconnects.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QString TestHttpServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

QList<QByteArray> TestHttpServer::targets() const
{
    QList<QByteArray> all;
    for (const Request &request : requests)
        all << request.target;
    return all;
}

void TestHttpServer::serve(QTcpSocket *socket)
{
    // One request per connection; it is complete when its header block is.
    if (socket->property("served").toBool() || !socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
        return;
    // The mark stops any bytes that arrive later from being served as a second request.
    socket->setProperty("served", true);
    const QList<QByteArray> lines = socket->readAll().split('\n');
    Request request;
    // "GET /a HTTP/1.1" gives the target "/a".
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines with no name before a colon, such as the request line or the blank line, are
        // skipped. Header names are stored in lowercase.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    requests << request;

    const bool known = resources.contains(request.target);
    // A target with no resource gets a 404 with the body "not found".
    const Resource resource = known ? resources.value(request.target) : Resource{"not found", 404};
    const QByteArray target = request.target;
    // A socket deleted during the delay leaves a null QPointer, and the reply is skipped.
    QTimer::singleShot(resource.delayMs, socket, [this, socket = QPointer<QTcpSocket>(socket), resource, target] {
        if (!socket)
            return;
        const qint64 size = resource.madeUpBytes >= 0 ? resource.madeUpBytes : resource.body.size();
        // Every status other than 200 gets the reason "Error".
        QByteArray head = "HTTP/1.1 " + QByteArray::number(resource.status) + (resource.status == 200 ? " OK" : " Error") +
                          "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n";
        if (resource.announceLength)
            head += "Content-Length: " + QByteArray::number(size) + "\r\n";
        if (!resource.setCookie.isEmpty())
            head += "Set-Cookie: " + resource.setCookie + "\r\n";
        socket->write(head + "\r\n");
        if (resource.madeUpBytes >= 0)
            return sendMadeUp(socket, target, size);
        if (resource.byteEveryMs > 0)
            return trickle(socket, resource.body, resource.byteEveryMs);
        socket->write(resource.sendBytes < 0 ? resource.body : resource.body.left(resource.sendBytes));
        if (!resource.thenStall)
            socket->disconnectFromHost();
    });
}

void TestHttpServer::sendMadeUp(QTcpSocket *socket, const QByteArray &target, qint64 size)
{
    // Topped up as the client takes it, so neither side of the test holds the body.
    static const QByteArray piece(64 * 1024, 'x');
    // The count is shared, so it lives on across the bytesWritten calls.
    auto remaining = std::make_shared<qint64>(size);
    const auto topUp = [this, socket, target, remaining] {
        if (*remaining == 0)
            return;
        // About 1 MiB at most waits in the write buffer. For example, 200 KiB goes out as pieces
        // of 64, 64, 64 and 8 KiB.
        while (*remaining > 0 && socket->bytesToWrite() < (1 << 20)) {
            const qint64 bytes = std::min<qint64>(*remaining, piece.size());
            socket->write(piece.constData(), bytes);
            *remaining -= bytes;
            // Counted per target, so a test can see how much of a made-up body the client took.
            madeUpBytesSent[target] += bytes;
        }
        if (*remaining == 0)
            socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    topUp();
}

void TestHttpServer::trickle(QTcpSocket *socket, const QByteArray &body, int intervalMs)
{
    // The timer's parent is the socket, so it is deleted along with it.
    auto *timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        // Each tick writes the next single byte; the connection closes once the whole body has
        // gone.
        socket->write(body.mid((*sent)++, 1));
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start(intervalMs);
}
