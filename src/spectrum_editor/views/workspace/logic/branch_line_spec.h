#pragma once

#include "spectrum_editor/views/mindmap/layout/branch_line.h"
#include "spectrum_editor/views/workspace/logic/structure_edge_state.h"

#include "protocol/models/solution_flow.h"

#include <optional>
#include <vector>

// How the workspace map draws the line from a parent to a child outside the
// rollback view.
namespace workspace {

struct BranchLineInputs {
    protocol::Uuid childId;
    protocol::models::ServerNodeKind childKind = protocol::models::ServerNodeKind::problem;
    StructureEdgeVisualState edgeState = StructureEdgeVisualState::synced;
    mindmap::layout::Argb mutedForeground;
    mindmap::layout::Argb destructive;
    // Both ends are shown and the shown parent lists the child.
    bool shownParentListsChild = false;
    // The parent's children in its open node edit session; none without one.
    std::optional<std::vector<protocol::Uuid>> draftChildIds;
};

// None leaves the line's defaults. A line whose child the parent's open
// editor no longer lists is drawn solid in the destructive colour: saving
// that editor will cut the child. A section child's line is thin and muted;
// a line not synced is dashed.
[[nodiscard]] std::optional<mindmap::layout::StructureEdgeStyle> workspaceBranchLineSpec(const BranchLineInputs& in);

}  // namespace workspace
