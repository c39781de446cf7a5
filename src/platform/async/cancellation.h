#pragma once

#include "platform/core/failure.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform::async {

namespace detail {
struct CancelState {
    std::atomic<bool> cancelled{false};
    // Touched on the UI thread only.
    std::map<std::uint64_t, std::function<void()>> actions;
    std::uint64_t nextId = 0;
};
}  // namespace detail

// Work that was stopped on purpose: its owner cancelled it, or its time limit
// passed. Whoever cancelled already moved on, so nobody reports it.
class CancelledError : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("CancelledError"); }
    [[nodiscard]] QString toString() const override { return QStringLiteral("CancelledError: ") + message(); }
};

// Keeps an action armed on a token; destroying it disarms the action.
class CancelRegistration {
public:
    CancelRegistration() = default;
    CancelRegistration(std::weak_ptr<detail::CancelState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    CancelRegistration(CancelRegistration&& other) noexcept = default;
    CancelRegistration& operator=(CancelRegistration&& other) noexcept;
    CancelRegistration(const CancelRegistration&) = delete;
    CancelRegistration& operator=(const CancelRegistration&) = delete;
    ~CancelRegistration() { reset(); }

    void reset();

private:
    std::weak_ptr<detail::CancelState> state_;
    std::uint64_t id_ = 0;
};

// The side of a cancellation that work watches. A default token is never
// cancelled. isCancelled() may be read on any thread (work on a worker polls
// it); onCancel and cancellation itself belong to the UI thread.
class CancelToken {
public:
    CancelToken() = default;

    [[nodiscard]] bool isCancelled() const noexcept {
        return state_ && state_->cancelled.load(std::memory_order_acquire);
    }
    [[nodiscard]] bool canBeCancelled() const noexcept { return static_cast<bool>(state_); }
    // Throws CancelledError naming `what` when cancelled.
    void throwIfCancelled(const QString& what) const;

    // Runs `action` once when the token is cancelled, or at once when it
    // already is. The action must not throw.
    [[nodiscard]] CancelRegistration onCancel(std::function<void()> action) const;

private:
    friend class CancelSource;
    explicit CancelToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::CancelState> state_;
};

// The side that cancels. Cancelling runs every armed action, in the order
// they were armed; a second cancel does nothing.
class CancelSource {
public:
    CancelSource() : state_(std::make_shared<detail::CancelState>()) {}

    [[nodiscard]] CancelToken token() const { return CancelToken(state_); }
    [[nodiscard]] bool isCancelled() const noexcept { return state_->cancelled.load(std::memory_order_acquire); }
    void cancel();

private:
    std::shared_ptr<detail::CancelState> state_;
};

}  // namespace platform::async
