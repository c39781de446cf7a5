#include "platform/async/debouncer.h"

namespace platform::async {

void Debouncer::schedule(std::function<void()> action) {
    pending_ = std::move(action);
    timer_.start(delay_, [this] { runPending(); });
}

void Debouncer::cancel() {
    timer_.cancel();
    pending_ = nullptr;
}

bool Debouncer::flush() {
    timer_.cancel();
    return runPending();
}

bool Debouncer::runPending() {
    if (!pending_) return false;
    // Taken out first: the action may schedule again, or destroy us.
    const auto action = std::move(pending_);
    pending_ = nullptr;
    action();
    return true;
}

}  // namespace platform::async
