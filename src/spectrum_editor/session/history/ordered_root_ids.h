#pragma once

#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/node_list.h"
#include "spectrum_editor/session/common/shared_list.h"

namespace editor {

// The live ids of a root order, each once, in order (live: a node has the
// id and it is not removed). When that leaves nothing and fallback is
// allowed: the nodes, in node order, that are not excluded and that no
// non-excluded node lists as a child. The very `rootOrder` list comes back
// when it is already all live and unique.
[[nodiscard]] SharedList<Uuid> orderedRootIds(const NodeList& nodes, const SharedList<Uuid>& rootOrder,
                                              bool fallbackAllowed, const IdSet& excluded, const IdSet& removed);

// The current root order of a snapshot for the structure edits
// (`orderBranchNodes`): orderedRootIds of its nodes and root order, fallback
// while the order is not established, excluding the detached ids and the
// removed nodes.
class MindmapSnapshot;
[[nodiscard]] SharedList<Uuid> currentRootOrder(const MindmapSnapshot& snapshot, const NodeList& nodes,
                                                const IdSet& detachedIds);

}  // namespace editor
