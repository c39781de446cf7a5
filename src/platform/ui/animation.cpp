/*
 * Moves a value along a curve with a chain of one-shot timers, each step arming the next until the
 * duration is over. Progress is read from the clock, not counted in steps, so a late timer skips
 * ahead and the move does not take longer. Starting, jumping, resetting and stopping raise run_,
 * which tells a step that its own callback has replaced it.
 */
#include "platform/ui/animation.h"

#include <algorithm>

namespace platform::ui {

double applyCurve(Curve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
    case Curve::linear: return t;
    case Curve::easeOut: return 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t);
    // Two mirrored cubic halves that meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
    case Curve::easeInOut: return t < 0.5 ? 4 * t * t * t : 1.0 - (-2 * t + 2) * (-2 * t + 2) * (-2 * t + 2) / 2;
    }
    return t;
}

Animation::Animation(std::function<void(double)> onValue, std::function<void()> onFinished)
    : onValue_(std::move(onValue)), onFinished_(std::move(onFinished)) {}

Animation::~Animation() { *alive_ = false; }

void Animation::animateTo(double to, milliseconds duration, Curve curve) {
    timer_.cancel();
    to_ = to;
    if (duration <= milliseconds(0)) {
        jumpTo(to);
        if (onFinished_) onFinished_();
        return;
    }
    ++run_;
    from_ = value_;
    duration_ = duration;
    curve_ = curve;
    startedAt_ = async::clock().now();
    armNextStep();
}

void Animation::armNextStep() {
    const milliseconds remaining = startedAt_ + duration_ - async::clock().now();
    timer_.start(std::clamp(remaining, milliseconds(0), milliseconds(16)), [this] { step(); });
}

void Animation::jumpTo(double value) {
    ++run_;
    timer_.cancel();
    to_ = value;
    value_ = value;
    if (onValue_) onValue_(value_);
}

void Animation::reset(double value) {
    ++run_;
    timer_.cancel();
    to_ = value;
    value_ = value;
}

void Animation::stop() {
    ++run_;
    timer_.cancel();
}

void Animation::step() {
    const auto elapsed = async::clock().now() - startedAt_;
    const double t = std::min(1.0, static_cast<double>(elapsed.count()) / static_cast<double>(duration_.count()));
    value_ = t >= 1.0 ? to_ : from_ + (to_ - from_) * applyCurve(curve_, t);
    const auto alive = alive_;
    // Armed before the callback, so isRunning() holds true inside it and a stop() or jumpTo() made
    // there cancels this very timer.
    if (t < 1.0) armNextStep();
    const std::uint64_t run = run_;
    if (onValue_) onValue_(value_);
    // The value callback may have destroyed or restarted the animation.
    if (!*alive || run != run_) return;
    if (t >= 1.0 && onFinished_) onFinished_();
}

}  // namespace platform::ui
