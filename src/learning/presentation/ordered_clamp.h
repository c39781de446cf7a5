#pragma once

#include <algorithm>

namespace learning {

// The presentation's one clamp for bounds that can cross (a split narrower
// than its two minimums, a brush panel with no travel): a lower bound above
// the upper one wins, where std::clamp would be undefined.
[[nodiscard]] inline double clampBetween(double value, double low, double high) {
    return std::clamp(value, low, std::max(low, high));
}

}  // namespace learning
