#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_card.h"
#include "spectrum_editor/views/workspace/logic/workspace_mindmap_display.h"

#include <QtGlobal>

#include <optional>

namespace platform::state {
class ProviderWatcher;
}

namespace editor {
class EditMindmapState;
}

// How the staging library's and the recycle bin's rows draw a node: its sync
// look and whether its structure is being torn (the destructive mark, never
// while the rollback view shows).
namespace workspace {

struct NodeListRowLooks {
    std::optional<mindmap::cards::NodeSyncVisualState> sync;
    bool destructive = false;
};

// Watches the node's sync look through `watcher`, so the list rebuilds when
// it changes.
[[nodiscard]] NodeListRowLooks nodeListRowLooks(platform::state::ProviderWatcher& watcher,
                                                const editor::EditMindmapState& state,
                                                const WorkspaceMindmapDisplay& display, const editor::NodePtr& node);

// Whether the node's row carries the destructive mark: its structure is
// being torn, and the rollback view does not show.
[[nodiscard]] bool nodeListRowIsDestructive(const editor::EditMindmapState& state,
                                            const WorkspaceMindmapDisplay& display, const editor::NodePtr& node);

// A row's part of the list's signature: id, title, kind, to-do count, sync
// look and mark, with `extra` for what else the row shows.
[[nodiscard]] qint64 nodeListRowHash(qint64 seed, const editor::models::ServerNode& node, const NodeListRowLooks& looks,
                                     int extra = 0);

}  // namespace workspace
