#pragma once

// The widths of the presentation's split: the mind map on the left, the
// lecture on the right, which keeps its minimum before the divider's wish.
namespace learning {

inline constexpr double kSplitMinPaneExtent = 10;
inline constexpr double kFirstDividerOffset = 320;
// A divider let go with the left pane under this share of the width turns
// full screen on.
inline constexpr double kFullScreenDividerShare = 0.05;

struct SplitExtents {
    double left = 0;
    double right = 0;
    friend bool operator==(const SplitExtents&, const SplitExtents&) = default;
};

// The lecture's minimum for a split `width` wide: min(704, width − 10).
[[nodiscard]] double lectureMinExtent(double width);

// The extents for a divider wished at `offset` in a split `width` wide whose
// right pane needs `rightMin`. Meant for widths of 20 and more; below that
// the clamps still never see a lower bound above their upper one.
[[nodiscard]] SplitExtents applyDividerOffset(double offset, double width, double rightMin);

}  // namespace learning
