/*
 * Picks colour, dash and width of a parent-child line by testing the cases in order of priority: a
 * pending cut first, then a synced line, then one not synced.
 */
#include "spectrum_editor/views/workspace/logic/branch_line_spec.h"

#include <algorithm>

namespace workspace {

using mindmap::layout::MindmapBranchLineStyle;
using mindmap::layout::StructureEdgeStyle;

namespace {

constexpr double kSectionOpacity = 0.38;
constexpr double kSectionWidth = 1.5;
constexpr double kLineWidth = 2;

// Without an open edit session nothing is pending. With draft children A and B, a shown child C
// counts as pending removal; an empty draft list makes that true of every shown child.
bool pendingRemovalAfterSave(const BranchLineInputs& in) {
    if (!in.shownParentListsChild || !in.draftChildIds) return false;
    return std::find(in.draftChildIds->begin(), in.draftChildIds->end(), in.childId) == in.draftChildIds->end();
}

}  // namespace

std::optional<StructureEdgeStyle> workspaceBranchLineSpec(const BranchLineInputs& in) {
    // Tested first, so a pending cut wins over the section style and the synced state.
    if (pendingRemovalAfterSave(in))
        return StructureEdgeStyle{in.destructive, MindmapBranchLineStyle::solid, kLineWidth};
    const bool section = in.childKind == protocol::models::ServerNodeKind::section;
    const auto sectionColor = in.mutedForeground.withOpacity(kSectionOpacity);
    if (in.edgeState == StructureEdgeVisualState::synced) {
        // A synced line to any other child needs no style of its own.
        if (!section) return std::nullopt;
        return StructureEdgeStyle{sectionColor, MindmapBranchLineStyle::solid, kSectionWidth};
    }
    if (!section) return StructureEdgeStyle{std::nullopt, MindmapBranchLineStyle::dashed, kLineWidth};
    return StructureEdgeStyle{sectionColor, MindmapBranchLineStyle::dashed, kSectionWidth};
}

}  // namespace workspace
