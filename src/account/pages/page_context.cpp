#include "account/pages/page_context.h"

#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/toaster.h"

namespace account::pages {

namespace {

// The router of the page a view belongs to. Dialogs and sheets open in the
// overlay host, which lies around the router's pages rather than inside
// them, so a view in one of them finds the router below its host.
platform::router::Router* routerNear(QWidget* widget) {
    if (auto* router = platform::router::PageHost::routerOf(widget)) return router;
    for (auto* host = platform::ui::OverlayHost::of(widget); host;
         host = platform::ui::OverlayHost::of(host->parentWidget())) {
        if (auto* pages = host->findChild<platform::router::PageHost*>()) return pages->router();
    }
    return nullptr;
}

}  // namespace

void WidgetPageContext::toast(const QString& title, const QString& description) {
    if (!widget_) return;
    if (auto* toaster = platform::ui::Toaster::of(widget_)) toaster->show({.title = title, .description = description});
}

void WidgetPageContext::go(const QString& location) {
    if (!widget_) return;
    if (auto* router = routerNear(widget_)) router->go(location);
}

void WidgetPageContext::push(const QString& location) {
    if (!widget_) return;
    if (auto* router = routerNear(widget_)) router->push(location);
}

bool WidgetPageContext::pop() {
    if (!widget_) return false;
    // Inside a dialog or sheet the navigator is the overlay host: its top
    // route still open closes (the dialog, then the sheet under it).
    auto* host = platform::ui::OverlayHost::of(widget_);
    QWidget* page = host ? host->child() : nullptr;
    if (host && !(page && (page == widget_ || page->isAncestorOf(widget_)))) {
        const auto routes = host->modalRoutes();
        for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
            if ((*it)->isClosing()) continue;
            (*it)->close();
            return true;
        }
        return false;
    }
    auto* router = platform::router::PageHost::routerOf(widget_);
    if (!router || !router->canPop()) return false;
    router->pop();
    return true;
}

}  // namespace account::pages
