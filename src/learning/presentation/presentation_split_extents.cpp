#include "learning/presentation/presentation_split_extents.h"

#include <algorithm>

namespace learning {

namespace {

double clampTo(double value, double low, double high) { return std::clamp(value, low, std::max(low, high)); }

}  // namespace

double lectureMinExtent(double width) { return std::min(704.0, width - kSplitMinPaneExtent); }

SplitExtents applyDividerOffset(double offset, double width, double rightMin) {
    const double far = width - kSplitMinPaneExtent;
    const double minimum = clampTo(rightMin, kSplitMinPaneExtent, far);
    double left = clampTo(offset, kSplitMinPaneExtent, far);
    double right = clampTo(width - left, minimum, far);
    if (left + right > width) {
        right = minimum;
        left = clampTo(width - minimum, kSplitMinPaneExtent, far);
    }
    return {left, right};
}

}  // namespace learning
