#pragma once

#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/node_list.h"

#include <vector>

namespace editor {

// The ids a view shows: depth-first from each root id in order, skipping
// removed and staged ids, ids without a node and ids already reached, down
// through each node's children in order. Empty without nodes or roots.
[[nodiscard]] IdSet collectVisibleNodeIds(const NodeList& nodes, const IdSet& stagedIds, const IdSet& removedIds,
                                          const std::vector<Uuid>& rootOrder);

}  // namespace editor
