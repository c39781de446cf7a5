/*
 * Keeps one widget tree per state container. The constructor subscribes to the holder and builds
 * the first tree; a later container or app key change goes through rebuild, which retires the old
 * tree and puts a new one in its place. Frames and the scheduler are tied both ways: the repaint
 * hook turns a request into update(), and a handled UpdateRequest queues the post-frame callbacks.
 */
#include "app/root/root_scope.h"

#include "app/dialogs/provider_scope.h"
#include "app/root/app_locales.h"
#include "app/root/app_root.h"
#include "app/root/window_geometry.h"
#include "app/router/screen_registry.h"
#include "app/shell/update_required_page.h"
#include "app/startup/root_view.h"
#include "app/state/root_container_holder.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QResizeEvent>

namespace app::root {

RootScope::RootScope(app::state::RootContainerHolder& holder, QWidget* parent) : QWidget(parent), holder_(holder) {
    setObjectName(QStringLiteral("root-scope"));
    setWindowTitle(QStringLiteral("题谱"));
    keepWindowGeometry(this);
    listenerId_ = holder_.addListener([this](platform::state::Container& container) { rebuild(container); });
    platform::async::setRepaintRequestHook([self = QPointer<RootScope>(this)] {
        if (self) self->update();
    });
    rebuild(holder_.container());
}

RootScope::~RootScope() {
    // The listener and the hook go before the tree, so neither can call into a window that is half
    // destroyed.
    listenerId_.close();
    platform::async::setRepaintRequestHook({});
    appKeySubscription_.reset();
    // Deleted by hand because ~QWidget would delete it only after this class's own members are
    // gone.
    delete scope_;
}

void RootScope::rebuild(platform::state::Container& container) {
    ++rebuilds_;
    appKeySubscription_.reset();
    if (scope_) {
        // The old tree may be running the very handler that asked for this
        // (a sign-out button): it goes at the end of the event, and before
        // its container is disposed, which the holder queues after telling us.
        scope_->hide();
        // The QPointer turns null if the window dies first and takes this child with it, so the
        // tree is not deleted twice.
        platform::async::scheduleMicrotask([old = QPointer<QWidget>(scope_)] { delete old.data(); });
    }
    scope_ = new app::dialogs::ProviderScope(container, this);
    appRoot_ = new AppRoot(container);
    scope_->setChild(appRoot_);
    scope_->setGeometry(rect());
    // Qt leaves a child hidden when it is added to a window already on screen, so a rebuilt tree
    // needs this call.
    scope_->show();
    appKeySubscription_ = std::make_unique<platform::state::Subscription>(container.listen(
        appKeyProvider, [this, &container](const AppKey&) { rebuild(container); }));
}

bool RootScope::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::UpdateRequest) {
        // After the frame is on screen, not inside the paint.
        platform::async::scheduleMicrotask([] { platform::async::runPostFrameCallbacks(); });
    }
    return handled;
}

void RootScope::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the scope, so its size is set here and in rebuild.
    if (scope_) scope_->setGeometry(rect());
}

void installRootView() {
    installStandardTexts();
    app::router::registerScreen(app::router::screens::updateRequired,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) -> QWidget* {
                                    return new app::shell::UpdateRequiredPage(context.container);
                                });
    app::startup::setRootViewFactory([](app::state::RootContainerHolder& holder) -> std::unique_ptr<QWidget> {
        return std::make_unique<RootScope>(holder);
    });
}

}  // namespace app::root
