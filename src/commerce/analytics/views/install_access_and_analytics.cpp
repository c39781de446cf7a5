#include "commerce/analytics/views/install_access_and_analytics.h"

#include "app/router/screen_registry.h"
#include "app/shared_views/shared_view_factories.h"
#include "library/state/commerce_invalidations.h"
#include "platform/state/container.h"
#include "commerce/access/views/access_request_management_page.h"
#include "commerce/analytics/analytics_providers.h"
#include "commerce/balance/author_balance.h"
#include "commerce/analytics/views/data_home_page.h"

namespace commerce::analytics {

void installAccessAndAnalytics() {
    app::shared_views::sharedViewFactories().homeDataTab = [](platform::state::Container& container) -> QWidget* {
        return new views::DataHomePage(container);
    };
    // What a publication or an errata in the library changes here.
    auto& invalidations = library::state::commerceInvalidations();
    invalidations.authorSeatUsage = [](platform::state::Container& c) { c.invalidate(authorSeatUsageProvider); };
    invalidations.authorConsumption = [](platform::state::Container& c) {
        c.invalidate(commerce::balance::authorConsumptionProvider);
    };
    invalidations.authorStudentActivity = [](platform::state::Container& c) { c.invalidate(authorStudentActivityProvider); };
    invalidations.authorDataProducts = [](platform::state::Container& c) { c.invalidate(authorDataProductsProvider); };
    app::router::registerScreen(app::router::screens::accessRequestManagement,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new access::views::AccessRequestManagementPage(context.container);
                                });
}

}  // namespace commerce::analytics
