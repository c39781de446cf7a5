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

}  // namespace editor::sync_steps
