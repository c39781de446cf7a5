#pragma once

#include "spectrum_editor/session/common/node_list.h"
#include "spectrum_editor/session/common/shared_list.h"

#include <vector>

// The list operations of the structure edits. Each gives a new list and
// leaves its input as it was; where nothing changes the input list itself
// comes back, shared.
namespace editor {

// The nodes the ids name, in id order (ids without a node are skipped),
// then every other node in its previous order. No node is dropped.
[[nodiscard]] NodeList nodesForIds(const NodeList& nodes, const std::vector<Uuid>& ids);

// In the first node with the parent's id, the first occurrence of the child
// id taken out of its children.
[[nodiscard]] NodeList removeChildIdFromNode(const NodeList& nodes, const Uuid& parentId, const Uuid& childId);

// The ids without the first occurrence of the id.
[[nodiscard]] SharedList<Uuid> removeIdFrom(const SharedList<Uuid>& ids, const Uuid& id);

// The node in place of the first node with its id, else appended.
[[nodiscard]] NodeList replaceOrAppendNode(const NodeList& nodes, const NodePtr& node);

// The ids without the id, then the id inserted at `index` clamped to the
// list.
[[nodiscard]] SharedList<Uuid> insertIdAt(const SharedList<Uuid>& ids, const Uuid& id, int index);

// In the first node with the parent's id: the child id taken out once and
// inserted at `index` clamped to its children. Unchanged without such a
// parent.
[[nodiscard]] NodeList insertChildIdInParent(const NodeList& nodes, const Uuid& parentId, const Uuid& childId,
                                             int index);

// The same on one child list.
[[nodiscard]] std::vector<Uuid> childIdsWithChildAt(const std::vector<Uuid>& children, const Uuid& childId, int index);

}  // namespace editor
