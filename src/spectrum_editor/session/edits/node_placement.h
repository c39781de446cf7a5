#pragma once

#include "spectrum_editor/session/history/structure_edit.h"
#include "spectrum_editor/session/index/mind_map_edge.h"

#include <QString>

#include <optional>

namespace editor {

class EditMindmapState;
class MindMapIndex;

// The title of the toast a refused placement shows.
inline constexpr char16_t kIllegalOperationTitle[] = u"非法操作";

struct PlacementCheck {
    bool allowed = true;
    // The toast text of a refusal.
    QString message;
};

// Putting `node` under `parent` (none: among the roots) is refused when the
// parent is the node itself, already lists it, or lies below it.
[[nodiscard]] PlacementCheck validateNodePlacement(const models::ServerNode& node, const MindMapIndex& index,
                                                   const models::ServerNode* parent);

// Positions are 1-based, as the add sheets offer them; the edits insert at
// position - 1, clamped. `detachedIds` are the trash and the staging
// library.

// A new node under a parent.
[[nodiscard]] StructureEdit insertChildAtEdit(const EditMindmapState& state, const IdSet& detachedIds, int position,
                                              const NodePtr& node, const models::ServerNode& parent);
// An existing node (usually from the staging library) under a parent or
// among the roots, after validateNodePlacement allowed it.
[[nodiscard]] StructureEdit placeExistingNodeEdit(const EditMindmapState& state, const IdSet& detachedIds,
                                                  const models::ServerNode* parent, const NodePtr& node, int position);
// A new parent above a root: it takes the root's place in the root order
// (or the root entry's, when the root is not in the order) and holds the
// root as its only child.
[[nodiscard]] StructureEdit addParentAboveEdit(const EditMindmapState& state, const IdSet& detachedIds,
                                               const NodePtr& newParent, const models::ServerNode& root,
                                               const std::optional<MindMapEdge>& rootEntry);

}  // namespace editor
