/*
 * Opens the report form for a target and lets the caller await its closing. The widget's parents
 * decide how: inside a modal route the form opens as a further modal and is awaited directly,
 * elsewhere its location is pushed and the new page's key is watched until it leaves the router's
 * stack. Without a widget, or without the router, container or page builder its way needs, the
 * call ends with nothing opened.
 */
#include "account/pages/open_report_submit.h"

#include "account/pages/report_center_services.h"
#include "account/ugc_report_query.h"
#include "app/dialogs/provider_scope.h"
#include "platform/async/completion.h"
#include "platform/router/page_host.h"
#include "platform/router/query_values.h"
#include "platform/router/router.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace account::pages {

namespace {

bool insideModalRoute(const QWidget* widget) {
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        if (qobject_cast<const platform::ui::ModalRoute*>(up)) return true;
    }
    return false;
}

}  // namespace

QCoro::Task<> untilPageClosed(platform::router::Router* router, std::uint64_t key) {
    const QPointer<platform::router::Router> guarded(router);
    const auto shown = [&] {
        if (!guarded) return false;
        const auto& pages = guarded->pages();
        return std::any_of(pages.begin(), pages.end(), [key](const auto& page) { return page.key == key; });
    };
    // The test comes before the first wait, so a key already gone ends at once. A further page
    // pushed on top also signals a change, but the key is still found and the loop waits again.
    while (shown()) {
        auto changed = std::make_shared<platform::async::Completion>();
        const auto connection = QObject::connect(guarded.data(), &platform::router::Router::pagesChanged,
                                                 [changed] { changed->complete(); });
        // Without this, a router destroyed during the wait would leave it pending; the guarded
        // pointer is null by then, so the next test ends the loop.
        const auto destroyed =
            QObject::connect(guarded.data(), &QObject::destroyed, [changed] { changed->complete(); });
        co_await changed->wait();
        QObject::disconnect(connection);
        QObject::disconnect(destroyed);
    }
}

QString reportSubmitLocation(const app::router::UgcReportTarget& target) {
    return platform::router::buildLocation(u"/report/submit", toQuery(target));
}

QCoro::Task<> openReportSubmit(QWidget* context, app::router::UgcReportTarget target) {
    if (!context) co_return;
    if (insideModalRoute(context)) {
        auto* container = app::dialogs::ProviderScope::containerOf(context);
        const auto& page = reportCenterServices().reportSubmitPage;
        if (!container || !page) co_return;
        co_await platform::ui::showModal(
            context, [container, page, target] { return page(*container, target); },
            {.barrierDismissible = false, .placement = platform::ui::ModalPlacement::centre, .margin = 0});
        co_return;
    }
    auto* router = platform::router::PageHost::routerOf(context);
    if (!router) co_return;
    router->push(reportSubmitLocation(target));
    // The key must be read right after the push, while the top page is the one just opened.
    co_await untilPageClosed(router, router->top().key);
}

}  // namespace account::pages
