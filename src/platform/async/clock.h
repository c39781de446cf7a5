#pragma once

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace platform::async {

using std::chrono::milliseconds;

namespace detail {
// One call armed on a clock. The clock and every ScheduledCall for it share
// it, so either side may go away first.
struct TimerEntry {
    std::function<void()> callback;
    // Lets the clock forget the entry on cancellation; empty once it fired.
    std::function<void()> forget;
    bool finished = false;

    // Runs the callback once. The callback is moved out first, since running
    // it may destroy the ScheduledCall (and so cancel this very entry).
    void fire();
};
}  // namespace detail

// A call armed on a clock: it runs once when its time comes, unless it is
// cancelled first. Destroying the handle cancels the call, so a timer owned
// by an object can never fire after that object is gone.
class ScheduledCall {
public:
    ScheduledCall() = default;
    explicit ScheduledCall(std::shared_ptr<detail::TimerEntry> entry) : entry_(std::move(entry)) {}
    ScheduledCall(ScheduledCall&& other) noexcept = default;
    ScheduledCall& operator=(ScheduledCall&& other) noexcept;
    ScheduledCall(const ScheduledCall&) = delete;
    ScheduledCall& operator=(const ScheduledCall&) = delete;
    ~ScheduledCall() { cancel(); }

    void cancel();
    [[nodiscard]] bool isPending() const { return entry_ && !entry_->finished; }

private:
    std::shared_ptr<detail::TimerEntry> entry_;
};

// The source of time for everything in the program that waits for a
// duration. All waits that logic does go through the process-wide clock(), so
// that tests can swap in a VirtualClock and run minutes of waiting in no time.
//
// Every call runs on the thread that owns the clock (the UI thread). Before a
// call fires, pending microtasks are drained: a microtask always runs before
// a timer that falls due after it was scheduled.
class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic time in milliseconds; only differences have a meaning.
    [[nodiscard]] virtual milliseconds now() const = 0;
    // Wall-clock time, for time stamps shown or stored.
    [[nodiscard]] virtual QDateTime currentDateTime() const = 0;

    // Arms `callback` to run once when now() reaches `due` (at the next
    // opportunity when `due` has passed already; never synchronously).
    [[nodiscard]] virtual ScheduledCall callAt(milliseconds due, std::function<void()> callback) = 0;
    [[nodiscard]] ScheduledCall callAfter(milliseconds delay, std::function<void()> callback) {
        return callAt(now() + delay, std::move(callback));
    }

    // Suspends the awaiting coroutine until now() reaches the time. Even a
    // zero wait resumes only from the event loop (or a VirtualClock::advance).
    //
    // A member coroutine that sleeps must not touch its object after waking
    // unless it knows the object lives: take a QPointer (or a shared_ptr) to
    // it before the wait and return when it is gone:
    //     QPointer guard(this);
    //     co_await clock().sleepFor(400ms);
    //     if (!guard) co_return;
    [[nodiscard]] QCoro::Task<> sleepUntil(milliseconds due);
    [[nodiscard]] QCoro::Task<> sleepFor(milliseconds delay) { return sleepUntil(now() + delay); }
};

// Real time: steady_clock for now(), Qt's precise timers for calls.
class SystemClock final : public Clock {
public:
    SystemClock();
    ~SystemClock() override;

    [[nodiscard]] milliseconds now() const override;
    [[nodiscard]] QDateTime currentDateTime() const override;
    [[nodiscard]] ScheduledCall callAt(milliseconds due, std::function<void()> callback) override;

    class Host;

private:
    std::unique_ptr<Host> host_;
};

// Time that moves only when a test says so. advance() runs every call that
// falls due, in order of due time (ties in the order they were armed),
// setting now() to each call's time while it runs and draining microtasks
// before and after each, so coroutines woken by one firing run to their next
// wait before the next firing. Calls armed during an advance are run in the
// same advance when they fall due within it.
//
// Coroutines still asleep on a VirtualClock when it is destroyed never wake;
// advance far enough (or let them finish) before the end of a test.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));
    ~VirtualClock() override;

    [[nodiscard]] milliseconds now() const override { return now_; }
    [[nodiscard]] QDateTime currentDateTime() const override;
    [[nodiscard]] ScheduledCall callAt(milliseconds due, std::function<void()> callback) override;

    // Moves time forward by `by` (not negative), firing what falls due.
    // Calling it from inside a firing is a StateError.
    void advance(milliseconds by);
    // Fires what is due now (calls armed for "as soon as possible").
    void flush() { advance(milliseconds(0)); }
    // Sets the wall-clock time without moving now() or firing anything.
    void setCurrentDateTime(const QDateTime& time);

    [[nodiscard]] std::size_t pendingCallCount() const;
    [[nodiscard]] std::optional<milliseconds> nextDueTime() const;

    struct Queue {
        std::map<std::pair<milliseconds, std::uint64_t>, std::shared_ptr<detail::TimerEntry>> entries;
        std::uint64_t nextSequence = 0;
    };

private:
    milliseconds now_{0};
    QDateTime wallAtZero_;
    bool advancing_ = false;
    std::shared_ptr<Queue> queue_;
};

// The process-wide clock: the one set with setClock, else a SystemClock.
[[nodiscard]] Clock& clock();
// Replaces the process-wide clock (nullptr puts the system clock back). The
// caller keeps ownership and must keep it alive while it is set.
void setClock(Clock* clock);

// Sets a clock for the lifetime of a scope (a test) and puts the previous
// one back after.
class ClockOverride {
public:
    explicit ClockOverride(Clock& clock);
    ~ClockOverride();
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;

private:
    Clock* previous_;
};

// Shorthands for waits on the process-wide clock.
[[nodiscard]] inline QCoro::Task<> sleepFor(milliseconds delay) { return clock().sleepFor(delay); }
[[nodiscard]] inline QCoro::Task<> sleepUntil(milliseconds due) { return clock().sleepUntil(due); }

}  // namespace platform::async
