/*
 * Builds the arrow so that a click first tries to pop the current route and goes to "/" only when
 * the router has nothing left to pop.
 */
#include "learning/page/learning_back_button.h"

#include "app/router/pop_route.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"

#include <QPointer>

#include <memory>

namespace learning::page {

QWidget* makeLearningBackButton() {
    // The arrow asks the router around itself, which it knows only once made.
    auto self = std::make_shared<QPointer<QWidget>>();
    auto* button = new app::shared_views::AppBackButton([self]() -> QCoro::Task<> {
        const QPointer<QWidget> context = *self;
        if (!context) co_return;
        if (co_await app::router::popRouteOrNavigator(context)) co_return;
        // The pop was awaited, so the button may be gone by now; the QPointer then reads null and
        // the router lookup is skipped.
        if (!context) co_return;
        if (auto* router = platform::router::PageHost::routerOf(context); router != nullptr && !router->canPop())
            router->go(QStringLiteral("/"));
    });
    *self = button;
    return button;
}

}  // namespace learning::page
