#pragma once

#include "platform/async/timer.h"

#include <functional>

namespace platform::async {

// Runs the last scheduled action once things have been quiet for `delay` on
// the clock (clock() when none is given): each schedule replaces the pending
// action and starts the wait again. The action may destroy the debouncer.
class Debouncer {
public:
    explicit Debouncer(milliseconds delay, Clock* clock = nullptr) : delay_(delay), timer_(clock) {}
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    void schedule(std::function<void()> action);
    // Drops the pending action.
    void cancel();
    // Runs the pending action now instead of after the wait; false when
    // nothing was pending.
    bool flush();

    [[nodiscard]] bool isPending() const { return static_cast<bool>(pending_); }
    [[nodiscard]] milliseconds delay() const { return delay_; }

private:
    bool runPending();

    milliseconds delay_;
    std::function<void()> pending_;
    OneShotTimer timer_;
};

}  // namespace platform::async
