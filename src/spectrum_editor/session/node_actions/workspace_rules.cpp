/*
 * Small checks on node liveness, layout width and index range that change no state.
 */
#include "spectrum_editor/session/node_actions/workspace_rules.h"

#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <algorithm>
#include <cmath>

namespace editor {

bool isLiveNode(const EditMindmapState& state, const Uuid& nodeId) {
    if (!state.findNode(nodeId)) return false;
    const auto& removed = state.snapshot().removedNodes().vector();
    return std::find(removed.begin(), removed.end(), nodeId) == removed.end();
}

bool isWideLayout(double width) { return std::isfinite(width) && width >= kWideLayoutMinWidth; }

std::optional<int> clampIndexToLength(int length, std::optional<int> index) {
    if (!index) return std::nullopt;
    // std::clamp is undefined when its upper bound is below the lower, so this returns first. With
    // length 5, index 7 becomes 4 and -2 becomes 0.
    if (length <= 0) return 0;
    return std::clamp(*index, 0, length - 1);
}

}  // namespace editor
