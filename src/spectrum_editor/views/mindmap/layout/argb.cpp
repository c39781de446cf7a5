/*
 * Replaces a colour's alpha byte with the clamped, rounded opacity: 0.6 gives 153, 1.5 gives 255.
 */
#include "spectrum_editor/views/mindmap/layout/argb.h"

#include <algorithm>
#include <cmath>

namespace mindmap::layout {

Argb Argb::withOpacity(double opacity) const {
    const auto alpha = quint32(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0));
    return Argb{(value & 0x00FFFFFFu) | (alpha << 24)};
}

}  // namespace mindmap::layout
