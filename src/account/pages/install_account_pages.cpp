#include "account/pages/install_account_pages.h"

#include "account/pages/pick_user_type_page.h"
#include "app/router/screen_registry.h"

namespace account::pages {

void installAccountPages() {
    app::router::registerScreen(app::router::screens::pickUserType,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new PickUserTypePage(context.container);
                                });
}

}  // namespace account::pages
