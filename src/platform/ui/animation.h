#pragma once

#include "platform/async/timer.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::ui {

using std::chrono::milliseconds;

enum class Curve { linear, easeOut, easeInOut };

// The share of the way a curve has come at progress t (0..1).
[[nodiscard]] double applyCurve(Curve curve, double t);

// A value moving between two numbers over a duration, stepped about every
// 16 ms on the process-wide clock (the last step falls exactly at the end),
// so a virtual clock drives it in tests.
// Each step hands the current value to `onValue`; the last step gives the
// end value exactly, then `onFinished` runs. A zero duration jumps at once.
// Destroying the animation stops it; callbacks may destroy it.
class Animation {
public:
    explicit Animation(std::function<void(double)> onValue, std::function<void()> onFinished = {});
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    ~Animation();

    // Starts from the current value towards `to`.
    void animateTo(double to, milliseconds duration, Curve curve = Curve::linear);
    // Sets the value without animating (stops a running animation).
    void jumpTo(double value);
    // Sets the value without animating and without calling onValue.
    void reset(double value);
    void stop();

    [[nodiscard]] double value() const { return value_; }
    [[nodiscard]] double target() const { return to_; }
    [[nodiscard]] bool isRunning() const { return timer_.isActive(); }

private:
    void step();
    void armNextStep();

    std::function<void(double)> onValue_;
    std::function<void()> onFinished_;
    double value_ = 0;
    double from_ = 0;
    double to_ = 0;
    milliseconds startedAt_{0};
    milliseconds duration_{0};
    Curve curve_ = Curve::linear;
    std::uint64_t run_ = 0;
    async::OneShotTimer timer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ui
