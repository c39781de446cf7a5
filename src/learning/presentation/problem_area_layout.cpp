/*
 * Computes heights and scroll steps from plain numbers, keeping no state between calls.
 */
#include "learning/presentation/problem_area_layout.h"

#include <algorithm>

namespace learning {

namespace {

constexpr double kFlowMinHeight = 146;
constexpr double kRevealBarHeight = 44;
constexpr double kGap = 8;
constexpr double kTolerance = 0.5;

}  // namespace

LectureHeightSplit splitLectureHeight(double height, bool hasSegments) {
    if (height <= 0) return {};
    const double flowMin = std::min(kFlowMinHeight + (hasSegments ? kRevealBarHeight : 0), height);
    // With segments flowMin is 190: height 300 leaves 102 after the gap, while 195 drops the gap
    // and leaves 5.
    const double gap = height > flowMin + kGap ? kGap : 0;
    return {std::max(0.0, height - flowMin - gap), gap};
}

ScrollRestoreStep computeScrollRestoreStep(int attempts, double maxExtent, double target) {
    if (target <= kTolerance) return {0, true, false, false};
    const double offset = std::clamp(target, 0.0, std::max(0.0, maxExtent));
    // For target 500 and maxExtent 300, offset is 300 and retry ends once attempts reaches 24.
    if (target > offset + kTolerance) return {offset, false, attempts < kScrollRestoreAttempts, true};
    return {offset, true, false, false};
}

}  // namespace learning
