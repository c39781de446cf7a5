/*
 * Builds table entries in three shapes, moving the arguments in and leaving the other fields
 * empty. RouteTable depends on those gaps: a set shellBuilder is what marks a shell, and a shell
 * must have an empty path.
 */
#include "platform/router/route.h"

namespace platform::router {

Route Route::page(QString name, QString path, PageBuilder builder, std::vector<Route> children) {
    Route route;
    route.name = std::move(name);
    route.path = std::move(path);
    route.builder = std::move(builder);
    route.routes = std::move(children);
    return route;
}

Route Route::redirectOnly(QString name, QString path, Redirect redirect) {
    Route route;
    route.name = std::move(name);
    route.path = std::move(path);
    route.redirect = std::move(redirect);
    return route;
}

Route Route::shell(ShellBuilder builder, std::vector<Route> children, ShellUpdater updater) {
    Route route;
    route.shellBuilder = std::move(builder);
    route.shellUpdater = std::move(updater);
    route.routes = std::move(children);
    return route;
}

}  // namespace platform::router
