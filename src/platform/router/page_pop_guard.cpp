/*
 * Has the router refuse back gestures on the page hosting a widget. bind() is tried at
 * construction, on enabling and at each show or parent change of the view, and does nothing once
 * the page is held.
 */
#include "platform/router/page_pop_guard.h"

#include "platform/router/page_host.h"

#include <QEvent>
#include <QWidget>

namespace platform::router {

PagePopGuard::PagePopGuard(QWidget* view, std::function<void()> onRefused)
    : QObject(view), view_(view), onRefused_(std::move(onRefused)) {
    if (view) view->installEventFilter(this);
    bind();
}

PagePopGuard::~PagePopGuard() { release(); }

void PagePopGuard::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) {
        bind();
    } else {
        release();
    }
}

// Asks the router instead of keeping a flag: after it drops the guard of a page that left the
// stack, this is false and the next show can bind again.
bool PagePopGuard::isBound() const { return router_ && router_->isPopGuarded(pageKey_); }

bool PagePopGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)) bind();
    // False lets the view handle the event as usual.
    return false;
}

void PagePopGuard::bind() {
    if (!enabled_ || !view_ || isBound()) return;
    const auto page = PageHost::hostedPageOf(view_);
    if (!page) return;
    router_ = page->router;
    pageKey_ = page->key;
    // The guard may go before the router: the callback only reaches it
    // through a pointer that tells.
    router_->setPopGuard(pageKey_, [self = QPointer<PagePopGuard>(this)] {
        if (self && self->onRefused_) self->onRefused_();
    });
}

void PagePopGuard::release() {
    if (router_) router_->removePopGuard(pageKey_);
    router_ = nullptr;
    pageKey_ = 0;
}

}  // namespace platform::router
