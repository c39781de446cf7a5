/*
 * Registers a factory that builds a new debugging page from the screen context's container each
 * time it runs; the page is returned without a parent.
 */
#include "admin/ai_debug/install_admin_ai_debug.h"

#include "admin/ai_debug/admin_ai_debug_page.h"
#include "app/router/screen_registry.h"

namespace admin {

void installAdminAiDebug() {
    namespace router = app::router;
    router::registerScreen(router::screens::adminAiPromptDebug,
                           [](const router::ScreenContext& context, const router::NoArguments&) -> QWidget* {
                               return new AdminAiDebugPage(context.container);
                           });
}

}  // namespace admin
