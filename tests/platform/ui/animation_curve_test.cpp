/*
 * Checks an easing curve by itself, then samples it from an animation driven by a virtual clock.
 */
#include "platform/ui/animation.h"
#include "platform/ui/cubic_curve.h"

#include "platform/async/virtual_time_test.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::ui::CubicCurve;

TEST(CubicCurve, MatchesTheEaseInOutShapeAndItsEnds) {
    const CubicCurve curve(0.42, 0.0, 0.58, 1.0);
    EXPECT_DOUBLE_EQ(curve.at(0), 0);
    EXPECT_DOUBLE_EQ(curve.at(1), 1);
    EXPECT_NEAR(curve.at(0.5), 0.5, 1e-6);  // symmetric
    // The curve mirrors itself around its centre.
    EXPECT_NEAR(curve.at(0.25), 1 - curve.at(0.75), 1e-6);
    EXPECT_LT(curve.at(0.1), 0.1);  // slow start
    EXPECT_NEAR(CubicCurve(0, 0, 1, 1).at(0.3), 0.3, 1e-6);  // the straight line
    double last = 0;
    for (int i = 1; i <= 100; ++i) {
        const double value = curve.at(i / 100.0);
        // Progress may pause between steps but never runs backwards.
        EXPECT_GE(value, last);
        last = value;
    }
}

class AnimationCurveTest : public async_testing::VirtualTimeTest {};

TEST_F(AnimationCurveTest, AnAnimationFollowsTheCubicCurveOnTheClock) {
    std::vector<double> values;
    const CubicCurve curve(0.42, 0.0, 0.58, 1.0);
    platform::ui::Animation animation([&](double progress) { values.push_back(curve.at(progress)); });
    animation.animateTo(1.0, 240ms);
    clock.advance(120ms);
    ASSERT_FALSE(values.empty());
    // The last 16 ms step within 120 ms falls at 7 * 16 = 112 ms, so the value belongs to that
    // moment.
    EXPECT_NEAR(values.back(), curve.at(double(112) / 240), 0.06);
    // Brings the clock to 320 ms, past the 240 ms end, where the value must be exactly 1.
    clock.advance(200ms);
    EXPECT_DOUBLE_EQ(values.back(), 1.0);
    EXPECT_FALSE(animation.isRunning());
}

}  // namespace
