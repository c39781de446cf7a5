#pragma once

#include <cstdint>
#include <memory>

namespace platform::state {

namespace detail {
class ContainerCore;
class ElementBase;
class ListenerBase;
}  // namespace detail

// A listening to one provider. Closing it, or destroying it, stops the
// callbacks; an auto-dispose state that loses its last listener goes at the
// end of the event. Safe to close after the container was disposed.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::ElementBase> element, std::shared_ptr<detail::ListenerBase> listener);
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
