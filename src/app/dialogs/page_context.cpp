#include "app/dialogs/page_context.h"

#include "app/dialogs/report_error.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/errors/app_error.h"
#include "app/errors/to_app_error.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/toaster.h"

namespace app::dialogs {

namespace {

// The router of the page a view belongs to. Dialogs and sheets open in the
// overlay host, which lies around the router's pages rather than inside
// them, so a view in one of them finds the router below its host.
platform::router::Router* routerNear(QWidget* widget) {
    if (auto* router = platform::router::PageHost::routerOf(widget)) return router;
    for (auto* host = platform::ui::OverlayHost::of(widget); host;
         host = platform::ui::OverlayHost::of(host->parentWidget())) {
        if (auto* pages = host->findChild<platform::router::PageHost*>()) return pages->router();
    }
    return nullptr;
}

}  // namespace

void reportPageError(PageContext& page, std::exception_ptr error, const QString& contextLabel) {
    const auto appError = app::errors::toAppError(error);
    presentPageError(page, *appError, contextLabel);
}

void presentPageError(PageContext& page, const app::errors::AppError& error, const QString& contextLabel) {
    // Logged through the shell's reporting; shown through the page, so that
    // a page without a widget (and a test) sees the same message.
    app::dialogs::presentAppError(error, contextLabel, app::dialogs::ErrorDisplayMode::silent);
    if (page.isShown()) page.toast(error.userMessage());
}

platform::router::Location WidgetPageContext::location() const {
    if (auto* router = routerNear(widget_)) return router->top().state.uri;
    return {};
}

QString WidgetPageContext::matchedPath() const {
    if (auto* router = routerNear(widget_)) return router->top().state.matchedLocation;
    return {};
}

void WidgetPageContext::toast(const QString& title, const QString& description) {
    if (!widget_) return;
    if (auto* toaster = platform::ui::Toaster::of(widget_)) toaster->show({.title = title, .description = description, .anchor = widget_});
}

void WidgetPageContext::go(const QString& location) {
    if (!widget_) return;
    if (auto* router = routerNear(widget_)) router->go(location);
}

void WidgetPageContext::push(const QString& location) {
    if (!widget_) return;
    if (auto* router = routerNear(widget_)) router->push(location);
}

bool WidgetPageContext::pop() {
    if (!widget_) return false;
    // Inside a dialog or sheet the navigator is the overlay host: its top
    // route still open closes (the dialog, then the sheet under it).
    auto* host = platform::ui::OverlayHost::of(widget_);
    QWidget* page = host ? host->child() : nullptr;
    if (host && !(page && (page == widget_ || page->isAncestorOf(widget_)))) {
        const auto routes = host->modalRoutes();
        for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
            if ((*it)->isClosing()) continue;
            (*it)->close();
            return true;
        }
        return false;
    }
    auto* router = platform::router::PageHost::routerOf(widget_);
    if (!router || !router->canPop()) return false;
    router->pop();
    return true;
}

void WidgetPageContext::whenGone(std::function<void()> callback) {
    if (!widget_) {
        callback();
        return;
    }
    QObject::connect(widget_, &QObject::destroyed, widget_, [callback = std::move(callback)] { callback(); });
}

void WidgetPageContext::showUnopenedLink(const QString& message, const QString& address) {
    if (!widget_) return;
    platform::async::startDetached(
        app::dialogs::showAppDialog([message, address] { return platform::ui::unopenedLinkDialog(message, address); },
                                    widget_),
        QStringLiteral("showUnopenedLink"));
}

QCoro::Task<> WidgetPageContext::showNotice(QString title, QString text) {
    if (!widget_) co_return;
    co_await app::dialogs::showAppDialog(
        [title, text] { return platform::ui::noticeDialog(title, text); },
        widget_);
}

}  // namespace app::dialogs
