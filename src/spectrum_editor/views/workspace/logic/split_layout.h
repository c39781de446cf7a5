#pragma once

#include <vector>

// The shares and pixel extents of the wide workspace's panes.
namespace workspace {

// `count` shares summing to 1 from stored ratios of any length: cut or
// padded with 1, values not above 0 taken as 1. Equal shares for an empty
// list and for a sum that is not a finite positive number.
[[nodiscard]] std::vector<double> normalizeSplitRatios(const std::vector<double>& stored, int count);

// One pixel extent per pane: each share of the width, raised to its minimum,
// the excess taken back from the panes' slack in proportion, a shortfall
// given to the first pane; never 0 or below.
[[nodiscard]] std::vector<double> fitSplitExtents(const std::vector<double>& minimumShares,
                                                  const std::vector<double>& shares, double width);

// The shares to store when a resize of the split ends; nothing when the
// extents' total is not above 0.
[[nodiscard]] std::vector<double> splitRatiosAfterResize(const std::vector<double>& extents);

}  // namespace workspace
