#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace platform::state {

namespace detail {
class ContainerCore;
class ElementBase;
class ListenerBase;

// The side of an ObserverList that its subscriptions close.
class ObserverSlots {
public:
    virtual ~ObserverSlots() = default;
    virtual void remove(std::uint64_t id) = 0;
    [[nodiscard]] virtual bool contains(std::uint64_t id) const = 0;
};
}  // namespace detail

// A listening to one provider, or to one ObserverList. Closing it, or
// destroying it, stops the callbacks; an auto-dispose state that loses its
// last listener goes at the end of the event. Safe to close after the
// container (or the list's owner) is gone.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::ElementBase> element, std::shared_ptr<detail::ListenerBase> listener);
    Subscription(std::weak_ptr<detail::ObserverSlots> observers, std::uint64_t id)
        : observers_(std::move(observers)), id_(id) {}
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { close(); }

    void close();
    [[nodiscard]] bool isActive() const;

private:
    std::weak_ptr<detail::ElementBase> element_;
    std::shared_ptr<detail::ListenerBase> listener_;
    std::weak_ptr<detail::ObserverSlots> observers_;
    std::uint64_t id_ = 0;
};

// Keeps an auto-dispose state alive until closed, or until that state is
// discarded (rebuilt or invalidated). Dropping the link without closing it
// keeps the state for as long as it lasts.
class KeepAliveLink {
public:
    KeepAliveLink() = default;
    KeepAliveLink(std::weak_ptr<detail::ElementBase> element, std::uint64_t id)
        : element_(std::move(element)), id_(id) {}

    void close();

private:
    std::weak_ptr<detail::ElementBase> element_;
    std::uint64_t id_ = 0;
};

}  // namespace platform::state
