#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace app::router {

// Where the program starts when it is asked to open a screen directly
// ("--open <path>" on the command line): the sign-in location carries the
// path as its return path, so the user lands there after signing in, or at
// once when the session is restored. Only a path of this program (starting
// with "/") is taken.
void setStartLocation(std::optional<QString> path);
[[nodiscard]] const std::optional<QString>& startLocation();

// The path after "--open" in the arguments, when it starts with "/".
[[nodiscard]] std::optional<QString> startLocationArgument(const QStringList& arguments);

// The router's first location: the sign-in location, with the start
// location as its return path when one was set.
[[nodiscard]] QString initialRouterLocation();

}  // namespace app::router
