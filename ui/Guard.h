#pragma once

#include "DbError.h"
#include "MessageService.h"

#include <exception>
#include <utility>

// Runs a user's action. A database failure shows the driver's text and ends the action there,
// as does any other failure, so that the program keeps running.
template <typename Action>
bool guarded(Action &&action)
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const DbError &failure) {
        Messages::error(failure.text());
    } catch (const std::exception &failure) {
        Messages::error(QString::fromLocal8Bit(failure.what()));
    }
    return false;
}

// A slot that runs `action` guarded, whatever the arguments of the signal:
//     connect(button, &QPushButton::clicked, this, guard([this] { saveSelectedForm(); }));
template <typename Action>
auto guard(Action action)
{
    return [action = std::move(action)](auto &&...) { guarded(action); };
}
