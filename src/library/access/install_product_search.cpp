/*
 * Hooks the product search into the app's router: the registered factory builds a new page for
 * each call, with the state container taken from the screen context.
 */
#include "library/access/install_product_search.h"

#include "app/router/screen_registry.h"
#include "library/access/search_spectrum_product_page.h"

namespace library::access {

void installProductSearch() {
    app::router::registerScreen(app::router::screens::searchSpectrumProduct,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new SearchSpectrumProductPage(context.container);
                                });
}

}  // namespace library::access
