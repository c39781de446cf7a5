#pragma once

#include "platform/async/clock.h"

#include <functional>
#include <memory>

namespace platform::async {

// A restartable one-shot timer on a clock (the process-wide clock() when none
// is given, looked up each time it starts). Destroying or cancelling it
// guarantees the action does not run.
class OneShotTimer {
public:
    explicit OneShotTimer(Clock* clock = nullptr) : clock_(clock) {}
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    // Runs `action` once after `delay`; a pending run is cancelled first.
    void start(milliseconds delay, std::function<void()> action);
    void cancel() { call_.cancel(); }
    [[nodiscard]] bool isActive() const { return call_.isPending(); }

private:
    Clock* clock_;
    ScheduledCall call_;
};

// Calls `tick` every `interval` while started. Ticks are due at whole
// multiples of the interval from the start, so they do not drift; ticks that
// a busy or suspended machine missed are skipped, not delivered in a burst.
// The tick may stop, restart or destroy the timer.
class PeriodicTimer {
public:
    PeriodicTimer(milliseconds interval, std::function<void()> tick, Clock* clock = nullptr);
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    void start();
    void stop() { call_.cancel(); }
    [[nodiscard]] bool isActive() const { return call_.isPending(); }
    [[nodiscard]] milliseconds interval() const { return interval_; }

private:
    void armAt(milliseconds due);
    void fire(milliseconds due);

    Clock* clock_;
    Clock* armedOn_ = nullptr;
    milliseconds interval_;
    // Shared so that a tick that destroys the timer does not destroy the
    // function while it runs.
    std::shared_ptr<std::function<void()>> tick_;
    ScheduledCall call_;
};

// A point in time on a clock, for "within N seconds" checks and waits.
class Deadline {
public:
    [[nodiscard]] static Deadline after(milliseconds limit, Clock& clock = platform::async::clock()) {
        return Deadline(clock, clock.now() + limit);
    }

    [[nodiscard]] milliseconds remaining() const;
    [[nodiscard]] bool hasExpired() const { return remaining() == milliseconds(0); }
    [[nodiscard]] milliseconds dueTime() const { return due_; }
    [[nodiscard]] QCoro::Task<> wait() const { return clock_->sleepUntil(due_); }

private:
    Deadline(Clock& clock, milliseconds due) : clock_(&clock), due_(due) {}

    Clock* clock_;
    milliseconds due_;
};

}  // namespace platform::async
