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

private:
    void serve(class QTcpSocket *socket);

    QTcpServer m_server;
};
