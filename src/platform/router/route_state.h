#pragma once

#include "platform/router/location.h"

#include <QString>
#include <QStringView>

#include <any>
#include <optional>
#include <utility>
#include <vector>

namespace platform::router {

// Why a location shows the error page instead of a screen.
struct RoutingError {
    enum class Kind {
        notFound,        // no route matches the path
        redirectLoop,    // a redirect led back to a location already passed
        redirectLimit,   // more redirects in a row than the router allows
        redirectFailed,  // a redirect threw
    };
    Kind kind = Kind::notFound;
    QString message;  // for logs, not for users

    friend bool operator==(const RoutingError&, const RoutingError&) = default;
};

using PathParameters = std::vector<std::pair<QString, QString>>;

// What a page builder, a shell builder and a redirect see of a location.
struct RouteState {
    // The location asked for: path, query as written and decoded values.
    Location uri;
    // The path that the route (or, for the top-level redirect, the whole
    // location) matched, without the query.
    QString matchedLocation;
    // By name, percent-decoded once. A segment with a malformed escape keeps
    // its text as written.
    PathParameters pathParameters;
    // Whatever the navigating code handed over with the location, or empty.
    std::any extra;
    // The name and full pattern of the deepest matched route (empty when
    // nothing matched or the route has no name).
    QString name;
    QString fullPath;
    // Set only on the state given to the error page.
    std::optional<RoutingError> error;

    [[nodiscard]] std::optional<QString> pathParameter(QStringView parameter) const {
        for (const auto& [key, value] : pathParameters) {
            if (key == parameter) return value;
        }
        return std::nullopt;
    }
    [[nodiscard]] std::optional<QString> queryValue(QStringView name) const { return uri.values.value(name); }

    // The extra as a T, or nullptr when it is none or of another type.
    template <class T>
    [[nodiscard]] const T* extraAs() const {
        return std::any_cast<T>(&extra);
    }
};

}  // namespace platform::router
