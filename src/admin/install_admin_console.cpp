/*
 * Connects the admin console to the rest of the application by handing builder functions to the
 * router and the me page. Nothing is built here: each builder runs when its frame, screen or entry
 * is wanted and returns a new widget. The builders capture nothing and take the state container
 * from their arguments, so installing needs no container. A hook on sign-in changes drops the held
 * admin status.
 */
#include "admin/install_admin_console.h"

#include "admin/balance_credit/admin_user_balance_credit_page.h"
#include "admin/demo_seed/admin_demo_spectrum_seed_page.h"
#include "admin/demo_seed/admin_review_demo_seed_page.h"
#include "admin/growth/admin_growth_dashboard_page.h"
#include "admin/help_topics/admin_help_topic_video_page.h"
#include "account/pages/me_page_services.h"
#include "admin/crash/admin_crash_detail_page.h"
#include "admin/crash/admin_crash_ops_page.h"
#include "admin/export_lock/admin_export_lock_page.h"
#include "admin/shell/admin_home_page.h"
#include "admin/shell/admin_me_entry.h"
#include "admin/shell/admin_shell.h"
#include "admin/shell/admin_status.h"
#include "app/router/screen_registry.h"
#include "app/router/sign_in_status.h"
#include "platform/state/ref.h"

namespace admin {

// The hook is added in the initialiser of a function-local static, so a second call doesn't add it
// twice. The registrations before it have no such guard and run again on each call.
void installAdminConsole() {
    namespace router = app::router;
    // The frame around the console's pages. The router gets it as a plain QWidget and goes through
    // setShowHeader to change the header of a frame already built.
    router::registerAdminShell({
        .build = [](const router::ScreenContext& context, const router::AdminShellArguments& arguments) -> QWidget* {
            // No parent is passed here or in the builders below, so placing the widget is left to
            // the caller.
            return new AdminShell(context.container, arguments.page, arguments.showHeader);
        },
        .setShowHeader =
            [](QWidget* frame, bool showHeader) {
                // The frame comes back as a QWidget, and one that isn't an AdminShell is left
                // alone.
                if (auto* shell = qobject_cast<AdminShell*>(frame)) shell->setShowHeader(showHeader);
            },
    });
    // The home page takes just its title from the route's arguments and, unlike the other pages,
    // no container.
    router::registerScreen(router::screens::admin,
                           [](const router::ScreenContext&, const router::AdminHomeArguments& arguments) -> QWidget* {
                               return new AdminHomePage(arguments.title);
                           });
    // Screens without arguments still name NoArguments in the builder's signature and take the
    // container from the context at build time.
    router::registerScreen(router::screens::adminUserBalanceCredit,
                           [](const router::ScreenContext& context, const router::NoArguments&) -> QWidget* {
                               return new AdminUserBalanceCreditPage(context.container);
                           });
    router::registerScreen(router::screens::adminDemoSpectrumSeed,
                           [](const router::ScreenContext& context, const router::NoArguments&) -> QWidget* {
                               return new AdminDemoSpectrumSeedPage(context.container);
                           });
    router::registerScreen(router::screens::adminReviewDemoSeed,
                           [](const router::ScreenContext& context, const router::NoArguments&) -> QWidget* {
                               return new AdminReviewDemoSeedPage(context.container);
                           });
    router::registerScreen(router::screens::adminGrowth,
                           [](const router::ScreenContext& context, const router::NoArguments&) -> QWidget* {
                               return new AdminGrowthDashboardPage(context.container);
                           });
    router::registerScreen(router::screens::adminHelpTopicVideo,
                           [](const router::ScreenContext& context, const router::NoArguments&) -> QWidget* {
                               return new AdminHelpTopicVideoPage(context.container);
                           });
    router::registerScreen(router::screens::adminCrash,
                           [](const router::ScreenContext& context, const router::NoArguments&) -> QWidget* {
                               return new AdminCrashOpsPage(context.container);
                           });
    // The issue to show comes from the route's arguments, so this page can't be opened without
    // naming one.
    router::registerScreen(router::screens::adminCrashIssueDetail,
                           [](const router::ScreenContext& context, const router::AdminCrashDetailArguments& arguments)
                               -> QWidget* { return new AdminCrashDetailPage(context.container, arguments.issueId); });
    router::registerScreen(router::screens::adminExportLock,
                           [](const router::ScreenContext& context, const router::NoArguments&) -> QWidget* {
                               return new AdminExportLockPage(context.container);
                           });
    // The me page supplies the function that closes its sheet and goes to a route, so the entry
    // needs no knowledge of the sheet.
    account::pages::registerMePageExtraEntry(
        [](platform::state::Container& container, std::function<void(const QString&)> closeSheetAndGo) -> QWidget* {
            // The callback is moved into the entry, which may call it long after this builder has
            // returned.
            return new AdminMeEntry(container, std::move(closeSheetAndGo));
        });
    // Another user (or none) may be signed in now: the held answer is theirs
    // no longer.
    static const int hook = router::addAuthGateChangeHook(
        [](const platform::state::Ref& ref) { ref.invalidate(adminStatusProvider); });
    (void)hook;
}

}  // namespace admin
