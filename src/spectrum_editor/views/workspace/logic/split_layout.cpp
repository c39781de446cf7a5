/*
 * Converts between the stored ratios of split panes and their extents in a given width. Stored
 * ratios are first normalized to shares, the shares are fitted to the width and the minimums, and
 * the extents left by a resize are turned back into shares through the same normalizing. The
 * functions keep no state between calls.
 */
#include "spectrum_editor/views/workspace/logic/split_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace workspace {

namespace {

// In the unit of the width. Without this tolerance, rounding leftovers in the excess could keep
// the fitting loop running.
constexpr double kSlackEpsilon = 0.001;

std::vector<double> equalShares(int count) {
    return std::vector<double>(static_cast<std::size_t>(std::max(count, 0)), 1.0 / count);
}

double sumOf(const std::vector<double>& values) { return std::accumulate(values.begin(), values.end(), 0.0); }

}  // namespace

std::vector<double> normalizeSplitRatios(const std::vector<double>& stored, int count) {
    if (count <= 0) {
        return {};
    }
    if (stored.empty()) {
        return equalShares(count);
    }
    // For example, {0.5} with a count of 3 becomes {0.5, 1, 1}, sums to 2.5 and gives {0.2, 0.4,
    // 0.4}.
    std::vector<double> values(stored.begin(), stored.begin() + std::min<std::ptrdiff_t>(count, std::ssize(stored)));
    values.resize(static_cast<std::size_t>(count), 1.0);
    for (double& value : values) {
        if (!(value > 0)) {  // NaN is not above 0 either
            value = 1;
        }
    }
    const double sum = sumOf(values);
    // A sum that overflows would divide every share to 0.
    if (!std::isfinite(sum) || !(sum > 0)) {
        return equalShares(count);
    }
    for (double& value : values) {
        value /= sum;
    }
    return values;
}

std::vector<double> fitSplitExtents(const std::vector<double>& minimumShares, const std::vector<double>& shares,
                                    double width) {
    if (!(width > 0)) {
        width = 1;
    }
    const std::size_t count = shares.size();
    std::vector<double> extents(count);
    std::vector<double> minimums(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double minimumShare = i < minimumShares.size() ? minimumShares[i] : 0.0;
        minimums[i] = std::max(minimumShare, 0.0) * width;
        // With width 100, shares {0.2, 0.4, 0.4} and minimums {0.4, 0.1, 0.3}, all three extents
        // start at 40, an excess of 20. The slacks are 0, 30 and 10, so the panes give up 0, 15
        // and 5 and end at 40, 25 and 35.
        extents[i] = std::max(std::max(shares[i], 0.0) * width, minimums[i]);
    }
    double excess = sumOf(extents) - width;
    while (excess > kSlackEpsilon) {
        std::vector<double> slack(count);
        for (std::size_t i = 0; i < count; ++i) {
            slack[i] = std::max(extents[i] - minimums[i], 0.0);
        }
        const double totalSlack = sumOf(slack);
        // The panes are at their minimums, which together exceed the width; the extents then stay
        // wider than it in total.
        if (totalSlack <= kSlackEpsilon) {
            break;
        }
        // Each pane's part is its share of the slack times the excess the
        // pass began with, so equal panes give up equal amounts.
        const double passExcess = excess;
        for (std::size_t i = 0; i < count; ++i) {
            if (slack[i] > 0) {
                // The cap keeps a pane from going below its minimum when the excess is larger than
                // all the slack; the next pass then finds no slack and stops.
                const double given = std::min(slack[i], slack[i] / totalSlack * passExcess);
                extents[i] -= given;
                excess -= given;
            }
        }
    }
    const double total = sumOf(extents);
    // Shares summing to less than 1 end here: {0.3, 0.3} of 100 gives 70 and 30.
    if (total < width && count > 0) {
        extents[0] += width - total;
    }
    for (double& extent : extents) {
        // Also catches NaN. This comes after the fitting, so a pane raised to 1 can push the total
        // slightly past the width.
        if (!(extent > 0)) {
            extent = 1;
        }
    }
    return extents;
}

std::vector<double> splitRatiosAfterResize(const std::vector<double>& extents) {
    const double total = sumOf(extents);
    if (!(total > 0)) {
        return {};
    }
    std::vector<double> fractions;
    fractions.reserve(extents.size());
    for (const double extent : extents) {
        fractions.push_back(extent / total);
    }
    return normalizeSplitRatios(fractions, static_cast<int>(fractions.size()));
}

}  // namespace workspace
