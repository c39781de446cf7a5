#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/history/structure_edit.h"

#include <optional>

namespace editor {
class EditMindmapNotifier;
class EditMindmapState;
}  // namespace editor

// Where a node stands among its siblings, and the edit that moves it there.
namespace workspace {

struct SiblingPosition {
    // -1 when the node was found neither among the roots nor under a parent.
    int index = -1;
    // None for a root.
    editor::NodePtr parent;
    // The siblings, the node included; 0 when nothing was found.
    int count = 0;
};

// The node's place among the roots or under its parent, from the current
// versions of both. Without a hint the root order is looked at first; a node
// with several parents and no hint has no place. A node listed twice counts
// at its first place.
[[nodiscard]] SiblingPosition siblingPositionOf(const editor::EditMindmapState& state, const editor::NodePtr& node,
                                                const editor::NodePtr& parentHint);

// The producer's answer: the node's id moved to `index` in the root order
// (no parent) or in the parent's child ids, as one structure edit that marks
// the node and its parent changed. A parent that does not list the node
// keeps its children.
[[nodiscard]] std::optional<editor::StructureEdit> moveNodeAmongSiblingsEdit(const editor::EditMindmapState& state,
                                                                             const editor::IdSet& detachedIds,
                                                                             int index, const editor::Uuid& nodeId,
                                                                             const editor::NodePtr& parent);

// The move as one undoable step of the session.
void moveNodeAmongSiblings(editor::EditMindmapNotifier& notifier, int index, const editor::Uuid& nodeId,
                           const editor::NodePtr& parent);

}  // namespace workspace
