#pragma once

#include <QString>

// The workstation's IPv4 address in dotted-decimal form (the last one when the host name
// resolves to several), or an empty text when the look-up fails.
QString GetIPAddress();
