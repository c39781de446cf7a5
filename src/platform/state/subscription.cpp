/*
 * Ends and queries subscriptions and keep-alive links. A subscription works through either an
 * observer list or an element with its listener, and reaches the list or element by weak pointer,
 * so closing late finds nothing to remove.
 */
#include "platform/state/subscription.h"

#include "platform/state/container_core.h"

#include <utility>

namespace platform::state {

Subscription::Subscription(std::weak_ptr<detail::ElementBase> element, std::shared_ptr<detail::ListenerBase> listener)
    : element_(std::move(element)), listener_(std::move(listener)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Without this, the old listener would be overwritten while still registered.
        close();
        element_ = std::move(other.element_);
        listener_ = std::move(other.listener_);
        observers_ = std::move(other.observers_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Subscription::close() {
    if (const auto observers = std::exchange(observers_, std::weak_ptr<detail::ObserverSlots>()).lock())
        observers->remove(id_);
    // Taking the listener out first makes a repeated close() return early, and the local keeps it
    // alive through removeListener.
    auto listener = std::move(listener_);
    listener_.reset();
    if (!listener || !listener->active) return;
    listener->active = false;
    if (auto element = element_.lock(); element && !element->isDisposed())
        element->container().removeListener(*element, listener.get());
    element_.reset();
}

bool Subscription::isActive() const {
    // With the list gone, this falls through to the null listener_ and gives false.
    if (const auto observers = observers_.lock()) return observers->contains(id_);
    if (!listener_ || !listener_->active) return false;
    const auto element = element_.lock();
    return element && !element->isDisposed();
}

void KeepAliveLink::close() {
    if (auto element = element_.lock(); element && !element->isDisposed())
        element->container().closeKeepAliveLink(*element, id_);
    element_.reset();
}

}  // namespace platform::state
