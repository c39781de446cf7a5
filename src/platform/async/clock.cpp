#include "platform/async/clock.h"

#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"

#include <atomic>
#include <coroutine>

namespace platform::async {

namespace detail {

void TimerEntry::fire() {
    // The clock has dropped the entry already; nothing is left to forget.
    forget = nullptr;
    // Microtasks queued before the call fell due run first, and may still
    // cancel it.
    drainMicrotasks();
    if (finished) return;
    finished = true;
    auto call = std::move(callback);
    callback = nullptr;
    try {
        call();
    } catch (...) {
        // Neither Qt's event loop nor advance() can carry an exception on.
        reportUnhandledError(std::current_exception(), QStringLiteral("timer callback"));
    }
}

}  // namespace detail

ScheduledCall& ScheduledCall::operator=(ScheduledCall&& other) noexcept {
    if (this != &other) {
        cancel();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

void ScheduledCall::cancel() {
    if (!entry_) return;
    const auto entry = std::move(entry_);
    entry_ = nullptr;
    if (entry->finished) return;
    entry->finished = true;
    entry->callback = nullptr;
    if (auto forget = std::move(entry->forget)) forget();
}

namespace {

// Resumes the sleeping coroutine from the clock's call. The call lives in the
// coroutine's own frame, so it goes away (already finished) with the frame.
class SleepAwaiter {
public:
    SleepAwaiter(Clock& clock, milliseconds due) : clock_(clock), due_(due) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        call_ = clock_.callAt(due_, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}

private:
    Clock& clock_;
    milliseconds due_;
    ScheduledCall call_;
};

std::atomic<Clock*> installed{nullptr};

Clock* swapClock(Clock* clock) { return installed.exchange(clock); }

}  // namespace

QCoro::Task<> Clock::sleepUntil(milliseconds due) { co_await SleepAwaiter(*this, due); }

Clock& clock() {
    if (auto* current = installed.load()) return *current;
    static SystemClock system;
    return system;
}

void setClock(Clock* clock) { swapClock(clock); }

ClockOverride::ClockOverride(Clock& clock) : previous_(swapClock(&clock)) {}

ClockOverride::~ClockOverride() { swapClock(previous_); }

}  // namespace platform::async
