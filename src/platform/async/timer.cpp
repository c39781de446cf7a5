#include "platform/async/timer.h"

#include "platform/core/failure.h"

namespace platform::async {

namespace {
Clock& resolve(Clock* clock) { return clock ? *clock : platform::async::clock(); }
}  // namespace

void OneShotTimer::start(milliseconds delay, std::function<void()> action) {
    call_.cancel();
    call_ = resolve(clock_).callAfter(delay, std::move(action));
}

PeriodicTimer::PeriodicTimer(milliseconds interval, std::function<void()> tick, Clock* clock)
    : clock_(clock), interval_(interval), tick_(std::make_shared<std::function<void()>>(std::move(tick))) {
    if (interval_ <= milliseconds(0))
        throw ArgumentError(QStringLiteral("A periodic timer needs a positive interval"));
}

void PeriodicTimer::start() {
    call_.cancel();
    // Ticks stay on the clock they started on, even if the process-wide
    // clock is replaced meanwhile.
    armedOn_ = &resolve(clock_);
    armAt(armedOn_->now() + interval_);
}

void PeriodicTimer::armAt(milliseconds due) {
    call_ = armedOn_->callAt(due, [this, due] { fire(due); });
}

void PeriodicTimer::fire(milliseconds due) {
    const auto now = armedOn_->now();
    auto next = due + interval_;
    if (next <= now) next += ((now - next) / interval_ + 1) * interval_;
    // Armed before the tick runs, so that the tick can stop the timer; the
    // local copy keeps the function alive if the tick destroys the timer.
    armAt(next);
    const auto tick = tick_;
    (*tick)();
}

milliseconds Deadline::remaining() const {
    const auto left = due_ - clock_->now();
    return left > milliseconds(0) ? left : milliseconds(0);
}

}  // namespace platform::async
