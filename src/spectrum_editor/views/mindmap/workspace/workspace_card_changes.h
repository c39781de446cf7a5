#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_mindmap_node.h"

#include <optional>
#include <unordered_set>

namespace workspace {

// The nodes whose workspace card, or line from a parent, may be drawn
// otherwise over `now` than over `built`, beside the nodes and parents that
// have new records (the map sees those itself): the selection, the open
// sessions, the nodes whose changed, pending or structural marks differ,
// the roots that came or went, and every child of a record that changed,
// was added or went (its parents and its place among siblings changed).
// None when something every card reads differs (the rollback view, the
// capabilities, flags or remarks, the layout, the baseline spectrum, the
// saved flag, what the warnings read), and the map must be built afresh.
[[nodiscard]] std::optional<std::unordered_set<editor::Uuid>> workspaceCardChanges(
    const WorkspaceMindmapNodeInputs& built, const WorkspaceMindmapNodeInputs& now);

}  // namespace workspace
