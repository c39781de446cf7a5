/*
 * Clamps each pane on its own and then gives the right pane precedence when the two together do
 * not fit.
 */
#include "learning/presentation/presentation_split_extents.h"
#include "learning/presentation/ordered_clamp.h"

namespace learning {

double lectureMinExtent(double width) { return std::min(704.0, width - kSplitMinPaneExtent); }

SplitExtents applyDividerOffset(double offset, double width, double rightMin) {
    const double far = width - kSplitMinPaneExtent;
    const double minimum = clampBetween(rightMin, kSplitMinPaneExtent, far);
    double left = clampBetween(offset, kSplitMinPaneExtent, far);
    double right = clampBetween(width - left, minimum, far);
    // At width 1000, offset 600, rightMin 704, right rises to 704, so left falls to 296.
    if (left + right > width) {
        right = minimum;
        left = clampBetween(width - minimum, kSplitMinPaneExtent, far);
    }
    return {left, right};
}

}  // namespace learning
