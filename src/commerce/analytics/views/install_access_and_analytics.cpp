/*
 * Connects the access and analytics features to the rest of the app by filling in factories,
 * invalidation hooks and screen builders. Nothing is built or loaded for a page at this point:
 * each lambda creates its widget or invalidates its provider when it is called. The lambdas
 * capture nothing and work on the container handed to them, so they do not depend on one that
 * exists during installation.
 */
#include "commerce/analytics/views/install_access_and_analytics.h"

#include "app/router/screen_registry.h"
#include "app/shared_views/shared_view_factories.h"
#include "library/state/commerce_invalidations.h"
#include "platform/state/container.h"
#include "commerce/access/views/access_request_management_page.h"
#include "commerce/analytics/views/author_spectrum_data_pages.h"
#include "commerce/analytics/analytics_providers.h"
#include "commerce/balance/author_balance.h"
#include "commerce/analytics/views/analytics_node_previews.h"
#include "commerce/analytics/views/data_home_page.h"
#include "commerce/analytics/views/reader_detail_pages.h"

namespace commerce::analytics {

void installAccessAndAnalytics() {
    // This assigns a single slot, so a later assignment would replace it. The returned page has no
    // parent; the caller has to place it.
    app::shared_views::sharedViewFactories().homeDataTab = [](platform::state::Container& container) -> QWidget* {
        return new views::DataHomePage(container);
    };
    // What a publication or an errata in the library changes here.
    auto& invalidations = library::state::commerceInvalidations();
    // invalidations is a reference to the shared object; filling a copy would leave the library's
    // hooks untouched. Each hook covers one provider, so a caller can refresh just the figures its
    // change affects.
    invalidations.authorSeatUsage = [](platform::state::Container& c) { c.invalidate(authorSeatUsageProvider); };
    invalidations.authorConsumption = [](platform::state::Container& c) {
        // This provider lives in the balance module, unlike the other three, which come from the
        // analytics providers.
        c.invalidate(commerce::balance::authorConsumptionProvider);
    };
    invalidations.authorStudentActivity = [](platform::state::Container& c) { c.invalidate(authorStudentActivityProvider); };
    invalidations.authorDataProducts = [](platform::state::Container& c) { c.invalidate(authorDataProductsProvider); };
    views::installAnalyticsNodePreviews();
    // The argument type in each builder's signature states what the screen needs; this one takes
    // nothing beyond the context.
    app::router::registerScreen(app::router::screens::accessRequestManagement,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new access::views::AccessRequestManagementPage(context.container);
                                });
    // The drill-downs of the data home: one product, one of its readers, and
    // the reader's own learning spectrum.
    app::router::registerScreen(app::router::screens::authorDataDetail,
                                [](const app::router::ScreenContext& context,
                                   const app::router::SpectrumProductIdArguments& arguments) {
                                    // Only the product id is handed on, so the route has to obtain
                                    // the product's data itself through the container.
                                    return new views::AuthorSpectrumDataRoute(context.container, arguments.spectrumProductId);
                                });
    app::router::registerScreen(app::router::screens::authorSpectrumStudentDetail,
                                [](const app::router::ScreenContext& context,
                                   const app::router::AuthorSpectrumStudentDetailArguments& arguments) {
                                    // This screen receives the whole argument object instead of a
                                    // single id, so a field added to that type reaches it without
                                    // a change here.
                                    return new views::AuthorSpectrumStudentDetailScreen(context.container, arguments);
                                });
    app::router::registerScreen(app::router::screens::studentDataDetail,
                                [](const app::router::ScreenContext& context,
                                   const app::router::AccessIdArguments& arguments) {
                                    // The reader's page is identified by an access id, not by the
                                    // product id that the author's page uses; the two should not
                                    // be swapped.
                                    return new views::StudentSpectrumDataRoute(context.container, arguments.accessId);
                                });
}

}  // namespace commerce::analytics
