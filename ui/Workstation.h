#pragma once

#include <QString>

// The database server the workstation works with, as config.txt names it ("host", also
// "host\instance" or "host,port"); empty for the embedded database. It decides which of the
// workstation's addresses GetIPAddress gives.
void setDatabaseServer(const QString &server);

// The workstation's IPv4 address in dotted-decimal form, as the others know it: the address of the
// interface that reaches the database server, else of the first interface that is up and not the
// loopback; an empty text when there is none. (The host name's address is no use: Debian maps the
// host name to a loopback address, and every workstation would look the same.)
QString GetIPAddress();
