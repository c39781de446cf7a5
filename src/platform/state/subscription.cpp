#include "platform/state/subscription.h"

#include "platform/state/container_core.h"

namespace platform::state {

Subscription::Subscription(std::weak_ptr<detail::ElementBase> element, std::shared_ptr<detail::ListenerBase> listener)
    : element_(std::move(element)), listener_(std::move(listener)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        close();
        element_ = std::move(other.element_);
        listener_ = std::move(other.listener_);
    }
    return *this;
}

void Subscription::close() {
    auto listener = std::move(listener_);
    listener_.reset();
    if (!listener || !listener->active) return;
    listener->active = false;
    if (auto element = element_.lock(); element && !element->isDisposed())
        element->container().removeListener(*element, listener.get());
    element_.reset();
}

bool Subscription::isActive() const {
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
