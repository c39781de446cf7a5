#include "commerce/analytics/views/install_access_and_analytics.h"

#include "app/router/screen_registry.h"
#include "app/shared_views/shared_view_factories.h"
#include "commerce/access/views/access_request_management_page.h"
#include "commerce/analytics/views/data_home_page.h"

namespace commerce::analytics {

void installAccessAndAnalytics() {
    app::shared_views::sharedViewFactories().homeDataTab = [](platform::state::Container& container) -> QWidget* {
        return new views::DataHomePage(container);
    };
    app::router::registerScreen(app::router::screens::accessRequestManagement,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new access::views::AccessRequestManagementPage(context.container);
                                });
}

}  // namespace commerce::analytics
