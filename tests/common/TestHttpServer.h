#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

// A small HTTP server on 127.0.0.1 for the tests: answers each GET from a table of resources
// keyed by path and query, and keeps every request it was sent. Unknown resources get 404.
class TestHttpServer : public QObject {
    Q_OBJECT
public:
    struct Resource {
        Resource(QByteArray content = {}, int code = 200) : body(std::move(content)), status(code) {}
        QByteArray body;
        int status;
        int delayMs = 0;        // answer only after this long
        qsizetype sendBytes = -1; // announce the whole body but send only this much, then hang up
        bool thenStall = false;   // ... or, after those bytes, keep the connection open and send nothing
        int byteEveryMs = 0;      // send the body a byte at a time, one every this many milliseconds
        // A body of this many bytes instead of `body`, made up as the client takes it (too large
        // to hold), its length announced or not (the end of the connection ends it).
        qint64 madeUpBytes = -1;
        bool announceLength = true;
        QByteArray setCookie;   // a Set-Cookie header to send along
    };
    struct Request {
        QByteArray target;                  // path and query
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };

    TestHttpServer();
    QString url() const; // http://127.0.0.1:<port>
    // The targets requested, in order.
    QList<QByteArray> targets() const;

    QMap<QByteArray, Resource> resources;
    QList<Request> requests;
    // How many bytes of made-up bodies were handed to the network, by target.
    QMap<QByteArray, qint64> madeUpBytesSent;

private:
    void serve(class QTcpSocket *socket);
    void sendMadeUp(QTcpSocket *socket, const QByteArray &target, qint64 size);
    static void trickle(QTcpSocket *socket, const QByteArray &body, int intervalMs);

    QTcpServer m_server;
};
