#pragma once

#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/views/workspace/logic/rollback_structure_overlay.h"
#include "spectrum_editor/views/workspace/logic/structure_draft_id_sets.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace editor {
class EditMindmapState;
struct RollbackState;
}  // namespace editor

// What the workspace's mind map shows in one build.
namespace workspace {

struct WorkspaceMindmapDisplay {
    // Only in the rollback view.
    std::shared_ptr<const RollbackStructureOverlay> overlay;
    // The overlay's index in the rollback view, else the state's own.
    std::shared_ptr<const editor::MindMapIndex> index;
    // Only outside the rollback view.
    std::optional<StructureDraftIdSets> draftIdSets;
    bool rollback = false;
    // The trash and the orphans: nodes not removed, not roots and listed by
    // no node.
    editor::IdSet detachedIds;

    // Whether anything is left to draw; otherwise the map shows its
    // onboarding.
    [[nodiscard]] bool hasShownNodes(const editor::EditMindmapState& state) const;
};

[[nodiscard]] WorkspaceMindmapDisplay buildWorkspaceMindmapDisplay(const editor::RollbackState& rollback,
                                                                   const editor::EditMindmapState& state);
// The same for a list of nodes, which reads the index and the id sets only:
// outside the rollback view `detachedIds` stays empty, sparing the walk over
// every id of the map that only the map itself needs.
[[nodiscard]] WorkspaceMindmapDisplay buildNodeListDisplay(const editor::RollbackState& rollback,
                                                           const editor::EditMindmapState& state);

// What the map watches of the open node edit sessions, only to rebuild:
// "rollback", "empty", or the ordered hash of their signatures in stack
// order.
[[nodiscard]] QString nodeEditSessionsSelectorText(bool rollback, const std::vector<QString>& signatures);

}  // namespace workspace
