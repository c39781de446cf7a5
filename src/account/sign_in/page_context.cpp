/*
 * Lets sign-in flows act on their page through an object instead of the widget. Errors are
 * converted, logged and shown as a toast, while navigation goes to the router that hosts the
 * widget. A flow may still hold this object after its screen has closed, so toasts, navigation and
 * notices first check the widget and do nothing without it.
 */
#include "account/sign_in/page_context.h"

#include "app/dialogs/pop_captured_route.h"
#include "app/dialogs/report_error.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/errors/app_error.h"
#include "app/errors/to_app_error.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/toaster.h"

namespace account::sign_in {

void reportPageError(PageContext& page, std::exception_ptr error, const QString& contextLabel) {
    const auto appError = app::errors::toAppError(error);
    presentPageError(page, *appError, contextLabel);
}

void presentPageError(PageContext& page, const app::errors::AppError& error, const QString& contextLabel) {
    // Logged through the shell's reporting; shown through the page, so that
    // a page without a widget (and a test) sees the same message.
    app::dialogs::presentAppError(error, contextLabel, app::dialogs::ErrorDisplayMode::silent);
    // A flow can fail after its page has gone; the error is then logged but not shown.
    if (page.isShown()) page.toast(error.userMessage());
}

platform::router::Location WidgetPageContext::location() const {
    if (auto* router = platform::router::PageHost::routerOf(widget_)) return router->top().state.uri;
    return {};
}

QString WidgetPageContext::matchedPath() const {
    if (auto* router = platform::router::PageHost::routerOf(widget_)) return router->top().state.matchedLocation;
    return {};
}

void WidgetPageContext::toast(const QString& title, const QString& description) {
    if (!widget_) return;
    if (auto* toaster = platform::ui::Toaster::of(widget_))
        toaster->show({.title = title, .description = description});
}

void WidgetPageContext::go(const QString& location) {
    if (!widget_) return;
    if (auto* router = platform::router::PageHost::routerOf(widget_)) router->go(location);
}

void WidgetPageContext::push(const QString& location) {
    if (!widget_) return;
    if (auto* router = platform::router::PageHost::routerOf(widget_)) router->push(location);
}

bool WidgetPageContext::pop() {
    if (!widget_) return false;
    auto* router = platform::router::PageHost::routerOf(widget_);
    // False covers both a missing router and an empty history, so a caller can fall back to go().
    if (!router || !router->canPop()) return false;
    router->pop();
    return true;
}

void WidgetPageContext::whenGone(std::function<void()> callback) {
    // With the widget already gone no signal would come, so the callback runs at once, inside this
    // call.
    if (!widget_) {
        callback();
        return;
    }
    // QObject emits destroyed from its own destructor, when the derived parts of the widget are
    // gone, so the callback must not use the widget.
    QObject::connect(widget_, &QObject::destroyed, widget_, [callback = std::move(callback)] { callback(); });
}

// Title and text are taken by value, so the coroutine keeps its own copies while it waits for the
// dialog.
QCoro::Task<> WidgetPageContext::showNotice(QString title, QString text) {
    if (!widget_) co_return;
    co_await app::dialogs::showAppDialog(
        [title, text] {
            auto* dialog = new platform::ui::Dialog();
            // Plain text shows characters such as "<" as typed instead of reading them as markup.
            dialog->titleLabel()->setTextFormat(Qt::PlainText);
            dialog->descriptionLabel()->setTextFormat(Qt::PlainText);
            dialog->setTitle(title);
            dialog->setDescription(text);
            auto* confirm = new platform::ui::Button(QStringLiteral("知道了"), platform::ui::ButtonVariant::primary);
            QObject::connect(confirm, &platform::ui::Button::clicked, confirm, app::dialogs::popCapturedRoute(confirm));
            dialog->addAction(confirm);
            return dialog;
        },
        widget_);
}

}  // namespace account::sign_in
