#include "app/router/pop_route.h"

#include "platform/router/page_host.h"
#include "platform/ui/overlay_host.h"

#include <QPointer>

namespace app::router {

QCoro::Task<bool> popRouteOrNavigator(QWidget* context) {
    if (context == nullptr) co_return false;
    if (auto* router = platform::router::PageHost::routerOf(context);
        router != nullptr && (router->canPop() || router->isPopGuarded(router->top().key))) {
        // A guarded page is told of the attempt and decides itself.
        co_return router->maybePop();
    }
    auto* navigator = platform::ui::OverlayHost::of(context);
    if (navigator == nullptr) co_return false;
    co_return navigator->maybePop();
}

}  // namespace app::router
