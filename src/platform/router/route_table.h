#pragma once

#include "platform/router/route.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace platform::router {

// One page route on the way from the table's top to the matched route.
struct MatchedLevel {
    const Route* route = nullptr;
    // The innermost shell route around this one, or nullptr.
    const Route* shell = nullptr;
    // The part of the location's path this route matched, and its pattern.
    QString matchedLocation;
    QString fullPath;
};

struct RouteMatch {
    // Outermost first; the last one is the matched route.
    std::vector<MatchedLevel> levels;
    PathParameters parameters;

    [[nodiscard]] const MatchedLevel& deepest() const { return levels.back(); }
};

// The route table, checked and compiled once. Matching walks the routes in
// table order (a parent before its children) and takes the first whose whole
// pattern matches the whole path; a single trailing "/" is not significant.
class RouteTable {
public:
    // Throws platform::ArgumentError for a table that cannot work: a page
    // route without a path, a child path that starts with "/" under a page
    // route (or one that does not at the top or under a shell), a shell with a
    // path, a route with neither builder nor redirect, an empty or repeated
    // parameter name in one pattern, or two routes of the same name.
    explicit RouteTable(std::vector<Route> routes);
    RouteTable(const RouteTable&) = delete;
    RouteTable& operator=(const RouteTable&) = delete;
    RouteTable(RouteTable&&) noexcept = default;
    RouteTable& operator=(RouteTable&&) noexcept = default;

    [[nodiscard]] std::optional<RouteMatch> match(QStringView path) const;
    [[nodiscard]] const Route* findByName(QStringView name) const;
    [[nodiscard]] const std::vector<Route>& routes() const { return routes_; }

private:
    struct Segment {
        QString text;
        bool parameter = false;
    };
    struct Level {
        const Route* route = nullptr;
        const Route* shell = nullptr;
        int segmentCount = 0;
        QString fullPath;
    };
    struct Compiled {
        std::vector<Segment> segments;
        std::vector<Level> levels;
    };

    void compile(const std::vector<Route>& routes, const Compiled& parent, const Route* shell, bool underPage);

    std::vector<Route> routes_;
    std::vector<Compiled> compiled_;
};

}  // namespace platform::router
