#include "TestHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

TestHttpServer::TestHttpServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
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
    socket->setProperty("served", true);
    const QList<QByteArray> lines = socket->readAll().split('\n');
    Request request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    requests << request;

    const bool known = resources.contains(request.target);
    const Resource resource = known ? resources.value(request.target) : Resource{"not found", 404};
    QTimer::singleShot(resource.delayMs, socket, [socket = QPointer<QTcpSocket>(socket), resource] {
        if (!socket)
            return;
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(resource.status) + (resource.status == 200 ? " OK" : " Error") +
                            "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                            QByteArray::number(resource.body.size()) + "\r\nConnection: close\r\n";
        if (!resource.setCookie.isEmpty())
            answer += "Set-Cookie: " + resource.setCookie + "\r\n";
        answer += "\r\n" + (resource.sendBytes < 0 ? resource.body : resource.body.left(resource.sendBytes));
        socket->write(answer);
        socket->disconnectFromHost();
    });
}
