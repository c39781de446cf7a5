#include "community/height_caching_column.h"

#include <algorithm>

namespace community {

namespace {

// More than a scroll bar is wide: the widths one fitting of a scroll bar asks.
constexpr std::size_t kWidthsKept = 32;

}  // namespace

int HeightCachingColumn::heightForWidth(int width) const { return heightsFor(width).height; }

int HeightCachingColumn::minimumHeightForWidth(int width) const { return heightsFor(width).minimum; }

void HeightCachingColumn::invalidate() {
    heights_.clear();
    QVBoxLayout::invalidate();
}

const HeightCachingColumn::Heights& HeightCachingColumn::heightsFor(int width) const {
    const auto found = std::find_if(heights_.begin(), heights_.end(), [width](const Heights& h) { return h.width == width; });
    if (found != heights_.end()) return *found;
    if (heights_.size() == kWidthsKept) heights_.clear();
    // The box layout's minimum asks its own height for the width first
    // (through this class): the height is kept before the minimum is asked.
    heights_.push_back({width, QVBoxLayout::heightForWidth(width), -1});
    const auto at = heights_.size() - 1;
    heights_[at].minimum = QVBoxLayout::minimumHeightForWidth(width);
    return heights_[at];
}

}  // namespace community
