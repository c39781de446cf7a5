/*
 * Flattens the route tree into a list of full patterns and matches paths against it. compile()
 * walks the tree depth first, checks each route and records for each page route its segments and
 * the chain of page routes above it. match() then scans that list in order and rebuilds from the
 * chain what each level matched. The compiled entries point into routes_, so that vector must not
 * change after construction.
 */
#include "platform/router/route_table.h"

#include "platform/core/failure.h"
#include "platform/router/query_component.h"

#include <QSet>

namespace platform::router {
namespace {

// Splits an absolute path into its segments. None for a path that does not
// start with "/"; "/" has no segments, and one trailing "/" is dropped.
bool splitPath(QStringView path, std::vector<QStringView>& segments) {
    segments.clear();
    if (!path.startsWith(u'/')) return false;
    path = path.sliced(1);
    if (path.endsWith(u'/')) path.chop(1);
    if (path.isEmpty()) return true;
    // Doubled slashes inside the path give empty segments: "/a//b" has three, the middle one
    // empty.
    for (const QStringView segment : path.tokenize(u'/')) segments.push_back(segment);
    return true;
}

QString joinPattern(const QString& parent, const QString& child) {
    if (child.startsWith(u'/')) return child;
    // A parent of "/" already ends in the separator: "/" and "home" give "/home", not "//home".
    if (parent.endsWith(u'/')) return parent + child;
    return parent + u'/' + child;
}

}  // namespace

RouteTable::RouteTable(std::vector<Route> routes) : routes_(std::move(routes)) {
    compile(routes_, Compiled{}, nullptr, false);
    QSet<QString> names;
    for (const Compiled& compiled : compiled_) {
        // The last level of a compiled entry is the route itself; those before it are its page
        // ancestors. Shells have no entry of their own.
        const Route* route = compiled.levels.back().route;
        if (route->name.isEmpty()) continue;
        if (names.contains(route->name)) throw ArgumentError(QStringLiteral("Two routes are named \"%1\"").arg(route->name));
        names.insert(route->name);
    }
}

void RouteTable::compile(const std::vector<Route>& routes, const Compiled& parent, const Route* shell, bool underPage) {
    for (const Route& route : routes) {
        if (route.isShell()) {
            if (underPage) throw ArgumentError(QStringLiteral("A shell route cannot sit under a page route"));
            if (!route.path.isEmpty()) throw ArgumentError(QStringLiteral("A shell route has no path of its own"));
            // The shell becomes the one recorded for the pages below it, replacing an outer shell.
            // Being under a shell does not count as being under a page, so its children must give
            // full paths.
            compile(route.routes, parent, &route, false);
            continue;
        }
        if (route.path.isEmpty()) throw ArgumentError(QStringLiteral("Route \"%1\" has no path").arg(route.name));
        if (!route.builder && !route.redirect) {
            throw ArgumentError(QStringLiteral("Route \"%1\" has neither a builder nor a redirect").arg(route.path));
        }
        const bool absolute = route.path.startsWith(u'/');
        // One test catches both mistakes: a full path under a page (true, true) and a relative one
        // elsewhere (false, false).
        if (absolute == underPage) {
            throw ArgumentError(underPage ? QStringLiteral("Child route \"%1\" must continue its parent's path").arg(route.path)
                                          : QStringLiteral("Route \"%1\" must give a full path").arg(route.path));
        }
        const QString parentPattern = parent.levels.empty() ? QString() : parent.levels.back().fullPath;
        const QString pattern = underPage ? joinPattern(parentPattern, route.path) : route.path;

        // Children of a shell give full paths, so only page parents pass
        // their segments on.
        Compiled compiled;
        if (underPage) compiled = parent;
        // splitPath() refuses text without a leading "/", so one is added for a child. The
        // segments are views into ownPattern, which must outlive the loop below.
        const QString ownPattern = underPage ? u'/' + route.path : route.path;
        std::vector<QStringView> ownSegments;
        splitPath(ownPattern, ownSegments);
        QSet<QString> parameterNames;
        // Names taken by the parents count too: ":id" under "/users/:id" is refused, as the two
        // values could not be told apart by name.
        for (const Segment& segment : compiled.segments) {
            if (segment.parameter) parameterNames.insert(segment.text);
        }
        for (const QStringView text : ownSegments) {
            Segment segment;
            segment.parameter = text.startsWith(u':');
            segment.text = (segment.parameter ? text.sliced(1) : text).toString();
            if (segment.parameter) {
                if (segment.text.isEmpty() || parameterNames.contains(segment.text)) {
                    throw ArgumentError(QStringLiteral("Route \"%1\" has an empty or repeated parameter").arg(pattern));
                }
                parameterNames.insert(segment.text);
            }
            compiled.segments.push_back(std::move(segment));
        }
        // The count includes the parents' segments: for "/users/:id" with the child "posts" the
        // levels hold 2 and 3.
        compiled.levels.push_back(Level{&route, shell, static_cast<int>(compiled.segments.size()), pattern});
        // Added before the children, which gives the parent-first order. The recursion gets the
        // local object, not the stored copy, because further push_back calls may move the elements
        // of compiled_.
        compiled_.push_back(compiled);
        compile(route.routes, compiled, shell, true);
    }
}

std::optional<RouteMatch> RouteTable::match(QStringView path) const {
    // Kept between calls to reuse its memory. splitPath() clears it first, so views of an earlier
    // path are not read.
    thread_local std::vector<QStringView> segments;
    if (!splitPath(path, segments)) return std::nullopt;
    for (const Compiled& compiled : compiled_) {
        if (compiled.segments.size() != segments.size()) continue;
        bool matches = true;
        for (std::size_t i = 0; i < segments.size() && matches; ++i) {
            const Segment& segment = compiled.segments[i];
            // Literals are compared with the path as written, before decoding. With "/users/:id"
            // ahead of "/users/new" in the table, "/users/new" matches the first with id "new".
            matches = segment.parameter ? !segments[i].isEmpty() : segments[i] == segment.text;
        }
        if (!matches) continue;

        RouteMatch match;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const Segment& segment = compiled.segments[i];
            if (!segment.parameter) continue;
            // In a path "+" is an ordinary character, unlike in a query. Decoding after the split
            // keeps an escaped "/" within its parameter.
            auto decoded = percentDecode(segments[i], PlusSign::asPlus);
            match.parameters.emplace_back(segment.text, decoded ? *std::move(decoded) : segments[i].toString());
        }
        for (const Level& level : compiled.levels) {
            QString location = QStringLiteral("/");
            // Rebuilt from the raw segments, so escapes stay as written: "/users/7/posts" gives
            // "/users/7" for the parent and the whole path for the child. A level with no segments
            // stays "/".
            for (int i = 0; i < level.segmentCount; ++i) {
                if (i > 0) location.append(u'/');
                location.append(segments[static_cast<std::size_t>(i)]);
            }
            match.levels.push_back(MatchedLevel{level.route, level.shell, std::move(location), level.fullPath});
        }
        return match;
    }
    return std::nullopt;
}

const Route* RouteTable::findByName(QStringView name) const {
    for (const Compiled& compiled : compiled_) {
        const Route* route = compiled.levels.back().route;
        if (route->name == name) return route;
    }
    return nullptr;
}

}  // namespace platform::router
