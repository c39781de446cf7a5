/*
 * Works out the shift that centres the pane and keeps it until a new measure differs by more than
 * 0.5.
 */
#include "spectrum_editor/views/mindmap/layout/side_pane_offset.h"

#include <cmath>

namespace mindmap::layout {

SidePaneOffset::Outcome SidePaneOffset::measure(double windowHeight, std::optional<double> paneTop) {
    if (!paneTop) return Outcome::measureAgainNextFrame;
    // A window 900 high with the pane's top at 100 gives (900 - 138) / 2 - 100 = 281.
    const double offset = (windowHeight - kSidePaneContentHeight) / 2 - *paneTop;
    if (offset_ && std::abs(offset - *offset_) <= 0.5) return Outcome::unchanged;
    offset_ = offset;
    return Outcome::changed;
}

}  // namespace mindmap::layout
