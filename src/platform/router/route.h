#pragma once

#include "platform/router/route_state.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform::router {

// Builds the screen of a location. The page host takes ownership.
using PageBuilder = std::function<QWidget*(const RouteState&)>;
// Gives the location to go to instead, or none to stay.
using Redirect = std::function<std::optional<QString>(const RouteState&)>;
// Builds the common frame of a shell route's pages around `child`, the
// stack of pages the host keeps inside it. Called once each time the shell
// comes into view; the frame is kept while the top page stays under it.
using ShellBuilder = std::function<QWidget*(const RouteState& state, QWidget* child)>;
// Tells a kept shell frame that the page on top of it changed.
using ShellUpdater = std::function<void(QWidget* frame, const RouteState& state)>;

// One entry of the route table.
//
// A page route has a path pattern of literal segments and ":name"
// parameters, and a builder, a redirect, or both (a redirect-only route has
// no builder). A shell route has a shell builder and no path. Children of a
// page route continue its path (their patterns do not start with "/");
// children of a shell route and top-level routes give full paths.
// Matching is case-sensitive and compares whole segments.
struct Route {
    QString name;
    QString path;
    PageBuilder builder;
    Redirect redirect;
    ShellBuilder shellBuilder;
    ShellUpdater shellUpdater;
    std::vector<Route> routes;

    [[nodiscard]] bool isShell() const { return static_cast<bool>(shellBuilder); }

    [[nodiscard]] static Route page(QString name, QString path, PageBuilder builder, std::vector<Route> children = {});
    [[nodiscard]] static Route redirectOnly(QString name, QString path, Redirect redirect);
    [[nodiscard]] static Route shell(ShellBuilder builder, std::vector<Route> children, ShellUpdater updater = {});
};

}  // namespace platform::router
