#pragma once

#include "spectrum_editor/session/common/records.h"

#include <vector>

namespace editor::sync_steps {

// A problem saved before it had a content id keeps the placeholders of its
// uploads in its stem and answer: the save could not yet name the owner of
// their object-store references. Once a synchronisation has given the id:
// of the given nodes, those whose saved problems still hold placeholders,
// each with them bound to "cos://" + content id + "/" + key and the problem
// marked for update; nodes with none are left out.
[[nodiscard]] std::vector<NodePtr> bindPendingMediaPlaceholders(const std::vector<NodePtr>& nodes);

// The ids of the given nodes that the binding above would change: problems
// with a content id still holding placeholders of keys in their media index,
// which a synchronisation leaves when the program ends before its round
// after the uploads. Only a problem whose text names a key more often than
// it refers to that key's object is parsed.
[[nodiscard]] std::vector<Uuid> nodesHoldingPendingMediaPlaceholders(const std::vector<NodePtr>& nodes);

}  // namespace editor::sync_steps
