/*
 * Finds the router from the widget at call time, and drops the push silently where none is found.
 */
#include "community/route_push.h"

#include "platform/router/page_host.h"
#include "platform/router/router.h"

namespace community {

void pushRoute(const QWidget* from, const QString& location, std::any extra) {
    if (auto* router = platform::router::PageHost::routerOf(from)) router->push(location, std::move(extra));
}

}  // namespace community
