/*
 * Keeps the path requested at launch and folds it into the router's first location. The path must
 * be set before initialRouterLocation is called, or the plain sign-in location results.
 */
#include "app/router/start_location.h"

#include "app/router/auth_locations.h"

namespace app::router {
namespace {

std::optional<QString>& storedStartLocation() {
    static std::optional<QString> location;
    return location;
}

// "/settings" passes; "//host/x" does not, as a URL reader would take "host" for a server name.
bool isProgramPath(const QString& path) { return path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1String("//")); }

}  // namespace

void setStartLocation(std::optional<QString> path) {
    // An unusable path also clears one set earlier.
    if (path && !isProgramPath(*path)) path.reset();
    storedStartLocation() = std::move(path);
}

const std::optional<QString>& startLocation() { return storedStartLocation(); }

std::optional<QString> startLocationArgument(const QStringList& arguments) {
    const auto at = arguments.indexOf(QStringLiteral("--open"));
    // Only the first "--open" counts, and as the last argument it has no path.
    if (at < 0 || at + 1 >= arguments.size()) return std::nullopt;
    const QString path = arguments.at(at + 1);
    if (!isProgramPath(path)) return std::nullopt;
    return path;
}

QString initialRouterLocation() {
    const auto& start = startLocation();
    if (!start) return smsSignInLocation();
    return location(PhoneFlowScreen::smsLogin, *start);
}

}  // namespace app::router
