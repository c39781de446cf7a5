/*
 * Carries out a ref's operations on its own state: each first passes through element(), which
 * throws once that state is gone, then hands the work to the element's container. isMounted()
 * makes the same checks without throwing.
 */
#include "platform/state/ref.h"

namespace platform::state {

detail::ElementBase& Ref::element(const char* operation) const {
    auto element = state_ ? state_->element.lock() : nullptr;
    if (!state_ || !state_->alive || !element || element->isDisposed())
        throw StateError(QStringLiteral("Cannot %1 through the ref of %2: its state was rebuilt or disposed. "
                                        "Check isMounted() after a wait.")
                             .arg(QLatin1String(operation), providerName()));
    // The container owns the element; the lock only had to prove it is there.
    return *element;
}

void Ref::invalidateSelf() const {
    auto& self = element("invalidate");
    self.container().invalidate(self);
}

void Ref::onDispose(std::function<void()> callback) const {
    auto& self = element("register onDispose");
    self.container().addOnDispose(self, std::move(callback));
}

KeepAliveLink Ref::keepAlive() const {
    auto& self = element("keep alive");
    // The link gets only a weak pointer to the element, plus the id by which the container finds
    // it on closing.
    return KeepAliveLink(self.weak_from_this(), self.container().addKeepAliveLink(self));
}

bool Ref::isMounted() const {
    if (!state_ || !state_->alive) return false;
    const auto element = state_->element.lock();
    return element && !element->isDisposed();
}

// Reads the shared state, not the element, so element() can still name the provider in its error.
QString Ref::providerName() const { return state_ ? state_->id.toString() : QStringLiteral("(no provider)"); }

}  // namespace platform::state
