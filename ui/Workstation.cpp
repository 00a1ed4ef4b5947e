/*
 * Finds the workstation's IPv4 address. setDatabaseServer stores the server's host part.
 * serverAddress resolves that host on first use and keeps the result. routeTo asks the system
 * which local address reaches it, and firstInterfaceAddress is the fallback. Calling
 * setDatabaseServer again resets the cache, so a new server is resolved afresh.
 */
#include "Workstation.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QUdpSocket>

namespace {

struct DatabaseServer {
    QString host;
    QHostAddress address; // resolved once: a name look-up may take a while
    bool resolved = false;
};

DatabaseServer &databaseServer()
{
    static DatabaseServer server;
    return server;
}

QHostAddress serverAddress()
{
    DatabaseServer &server = databaseServer();
    if (!server.resolved) {
        // This is set before the look-up, so a name that fails to resolve is not looked up again
        // and the address stays null.
        server.resolved = true;
        // A literal address needs no look-up. An empty host, as for the embedded database, leaves
        // the address null.
        if (const QHostAddress literal(server.host); !literal.isNull()) {
            server.address = literal;
        } else if (!server.host.isEmpty()) {
            for (const QHostAddress &address : QHostInfo::fromName(server.host).addresses()) {
                // IPv6 results are skipped; only the first IPv4 address is kept.
                if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                    server.address = address;
                    break;
                }
            }
        }
    }
    return server.address;
}

// The local address the system sends from to reach `target`: "connecting" a UDP socket only
// chooses the route, it sends nothing.
QHostAddress routeTo(const QHostAddress &target)
{
    QUdpSocket probe;
    // Any port serves, since connecting a UDP socket sends no packet.
    probe.connectToHost(target, 1433);
    if (probe.state() != QAbstractSocket::ConnectedState && !probe.waitForConnected(1000))
        return {};
    return probe.localAddress();
}

QHostAddress firstInterfaceAddress()
{
    for (const QNetworkInterface &nic : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = nic.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : nic.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return entry.ip();
        }
    }
    return {};
}

} // namespace

void setDatabaseServer(const QString &server)
{
    // "HOST\INSTANCE" and "HOST,PORT" name the same machine as "HOST".
    QString host = server.trimmed();
    // indexOf gives -1 when the sign is absent, and left(-1) keeps the whole text, so
    // "HOST\INSTANCE,PORT", "HOST,PORT" and "HOST" all yield "HOST".
    host = host.left(host.indexOf(u'\\')).left(host.indexOf(u','));
    databaseServer() = DatabaseServer{host, {}, false};
}

QString GetIPAddress()
{
    if (const QHostAddress server = serverAddress(); !server.isNull()) {
        const QHostAddress local = routeTo(server);
        // A loopback or non-IPv4 source address falls through to the interface search.
        if (local.protocol() == QAbstractSocket::IPv4Protocol && !local.isLoopback())
            return local.toString();
    }
    const QHostAddress first = firstInterfaceAddress();
    return first.isNull() ? QString() : first.toString();
}
