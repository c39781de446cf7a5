#pragma once

#include "spectrum_editor/session/common/records.h"

#include <optional>

namespace editor {

class EditMindmapState;

// The node is in the edited structure and not in the trash: a node editor's
// commit may still be written back.
[[nodiscard]] bool isLiveNode(const EditMindmapState& state, const Uuid& nodeId);

// The workspace shows two panes, and opens nodes in the right one, from a
// finite width of 1100.
inline constexpr double kWideLayoutMinWidth = 1100;
[[nodiscard]] bool isWideLayout(double width);

// The index clamped into 0 .. length - 1; 0 for a length of 0 or less; no
// index stays none.
[[nodiscard]] std::optional<int> clampIndexToLength(int length, std::optional<int> index);

}  // namespace editor
