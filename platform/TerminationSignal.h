#pragma once

#include <functional>

class QObject;

// Turns a normal termination (SIGTERM, as KillTask sends it) into a call of `onTerminate` from
// the event loop, so that a program ended that way closes as if its user had ended it. The
// handler lives as long as `context`.
void handleTerminationSignal(QObject *context, std::function<void()> onTerminate);
