#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/services/solution_flow_reports.h"

#include <vector>

namespace editor {
class EditMindmapState;
class MindMapIndex;
}  // namespace editor
namespace platform::state {
class Container;
}

namespace node_editor {

// The node's validation warnings, in order, as the editor sees the node: its
// children with the pending links of its open session, the spectrum's
// content references, flows and moderation markers, and the problem-id
// mapping of this run. `index` is the one the children are read from.
[[nodiscard]] std::vector<editor::ValidationIssue> nodeWarningsIn(platform::state::Container& container,
                                                                  const editor::EditMindmapState& state,
                                                                  const editor::MindMapIndex& index,
                                                                  const editor::models::ServerNode& node);

}  // namespace node_editor
