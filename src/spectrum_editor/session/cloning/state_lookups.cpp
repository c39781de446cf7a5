/*
 * Gives a node the children the edit state holds for it, returning the same pointer when they
 * already agree.
 */
#include "spectrum_editor/session/cloning/state_lookups.h"

#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace editor {

NodePtr refreshNodeChildren(const EditMindmapState& state, const NodePtr& node) {
    const NodePtr held = state.findNode(node->id());
    if (!held || held->childrenIds() == node->childrenIds()) return node;
    return node->copyWith({.childrenIds = held->childrenIds()});
}

}  // namespace editor
