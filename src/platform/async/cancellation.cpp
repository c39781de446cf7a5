/*
 * Arms actions in a state shared by source and tokens, and runs them on cancellation.
 * Registrations refer to that state weakly, so they neither prolong its life nor need it to exist
 * when they disarm.
 */
#include "platform/async/cancellation.h"

#include <utility>

namespace platform::async {

CancelRegistration& CancelRegistration::operator=(CancelRegistration&& other) noexcept {
    if (this != &other) {
        reset();
        state_ = std::move(other.state_);
        id_ = other.id_;
    }
    return *this;
}

void CancelRegistration::reset() {
    // Erasing an id that cancel() has already taken out does nothing.
    if (const auto state = state_.lock()) state->actions.erase(id_);
    state_.reset();
}

void CancelToken::throwIfCancelled(const QString& what) const {
    if (isCancelled()) throw CancelledError(QStringLiteral("%1 was cancelled").arg(what));
}

CancelRegistration CancelToken::onCancel(std::function<void()> action) const {
    if (!state_ || !action) return {};
    if (isCancelled()) {
        action();
        return {};
    }
    const std::uint64_t id = state_->nextId++;
    state_->actions.emplace(id, std::move(action));
    return CancelRegistration(state_, id);
}

void CancelSource::cancel() {
    // The flag is set before the actions run, so an onCancel call made by one of them runs its
    // action immediately.
    if (state_->cancelled.exchange(true, std::memory_order_acq_rel)) return;
    // Taken out first: an action may drop registrations of this very token.
    auto actions = std::exchange(state_->actions, {});
    for (auto& [id, action] : actions) action();
}

}  // namespace platform::async
