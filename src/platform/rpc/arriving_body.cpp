#include "platform/rpc/arriving_body.h"

#include "platform/async/off_thread.h"

#include <algorithm>
#include <utility>

namespace platform::rpc {

std::shared_ptr<ArrivingBody> ArrivingBody::create(qint64 length) {
    std::shared_ptr<ArrivingBody> body(new ArrivingBody(length));
    // With the event loop gone the transport never ends it, and the decode
    // waiting on it would hold up the program's exit.
    body->exitRelease_ = platform::async::detail::releaseBeforeExitWait(
        [weak = std::weak_ptr(body)] {
            if (const auto alive = weak.lock()) alive->settle(State::stopped, QStringLiteral("the program is closing"));
        });
    return body;
}

// Not value-initialised: the pages of the block are touched only as the
// answer fills them.
ArrivingBody::ArrivingBody(qint64 length)
    : length_(std::max<qint64>(length, 0)), block_(new char[static_cast<std::size_t>(length_) + 1]) {}

ArrivingBody::~ArrivingBody() = default;

void ArrivingBody::commit(qint64 size) {
    written_ += static_cast<std::size_t>(size);
    const std::lock_guard lock(mutex_);
    if (state_ != State::arriving) return;
    arrived_ = written_;
    moved_.notify_all();
}

bool ArrivingBody::complete() {
    bool whole = false;
    {
        const std::lock_guard lock(mutex_);
        whole = static_cast<qint64>(arrived_) == length_;
    }
    if (!whole) {
        settle(State::stopped, QStringLiteral("the answer ended before its declared length"));
        return false;
    }
    settle(State::complete, {});
    return true;
}

void ArrivingBody::stop(const QString& reason) { settle(State::stopped, reason); }

void ArrivingBody::settle(State state, const QString& reason) {
    {
        const std::lock_guard lock(mutex_);
        if (state_ != State::arriving) return;
        state_ = state;
        stopReason_ = reason;
        moved_.notify_all();
    }
    // Settled on the UI thread (the transport, or the exit release there).
    if (exitRelease_ != 0) platform::async::detail::forgetRelease(std::exchange(exitRelease_, 0));
}

std::size_t ArrivingBody::awaitMore(std::size_t have) {
    std::unique_lock lock(mutex_);
    moved_.wait(lock, [&] { return arrived_ > have || state_ != State::arriving; });
    if (state_ == State::stopped) throw platform::json::TextNotArrived(stopReason_);
    return arrived_;
}

std::string_view ArrivingBody::whole() {
    std::unique_lock lock(mutex_);
    moved_.wait(lock, [&] { return state_ != State::arriving; });
    if (state_ == State::stopped) throw platform::json::TextNotArrived(stopReason_);
    return {block_.get(), arrived_};
}

}  // namespace platform::rpc
