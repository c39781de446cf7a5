#include "commerce/analytics/views/install_access_and_analytics.h"

#include "app/shared_views/shared_view_factories.h"
#include "commerce/analytics/views/data_home_page.h"

namespace commerce::analytics {

void installAccessAndAnalytics() {
    app::shared_views::sharedViewFactories().homeDataTab = [](platform::state::Container& container) -> QWidget* {
        return new views::DataHomePage(container);
    };
}

}  // namespace commerce::analytics
