#include "spectrum_editor/session/helpers/grid_lines.h"

#include <cmath>

namespace editor {

GridLinePositions::GridLinePositions(double extent, double offset) : extent_(extent > 0 ? extent : 0) {
    double start = std::fmod(offset, kSpacing);
    if (!std::isfinite(start)) start = 0;
    if (start < 0) start += kSpacing;
    if (start >= kSpacing) start -= kSpacing;  // a tiny negative remainder rounds up to 40
    start_ = start == 0 ? 0 : start;           // no negative zero
}

GridLinePositions gridLinePositions(double extent, double offset) { return GridLinePositions(extent, offset); }

}  // namespace editor
