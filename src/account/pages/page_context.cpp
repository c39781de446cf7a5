#include "account/pages/page_context.h"

#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/toaster.h"

namespace account::pages {

void WidgetPageContext::toast(const QString& title, const QString& description) {
    if (!widget_) return;
    if (auto* toaster = platform::ui::Toaster::of(widget_)) toaster->show({.title = title, .description = description});
}

void WidgetPageContext::go(const QString& location) {
    if (!widget_) return;
    if (auto* router = platform::router::PageHost::routerOf(widget_)) router->go(location);
}

void WidgetPageContext::push(const QString& location) {
    if (!widget_) return;
    if (auto* router = platform::router::PageHost::routerOf(widget_)) router->push(location);
}

bool WidgetPageContext::pop() {
    if (!widget_) return false;
    // A view inside a dialog or sheet closes that route, not the page below.
    for (QWidget* up = widget_; up; up = up->parentWidget()) {
        if (auto* route = qobject_cast<platform::ui::ModalRoute*>(up)) {
            if (route->isClosing()) return false;
            route->close();
            return true;
        }
    }
    auto* router = platform::router::PageHost::routerOf(widget_);
    if (!router || !router->canPop()) return false;
    router->pop();
    return true;
}

}  // namespace account::pages
