#pragma once

#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/highlights/node_sync_summary.h"
#include "spectrum_editor/session/highlights/rollback_state.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/mindmap_editor_capabilities.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_card.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/workspace/logic/structure_draft_id_sets.h"

#include <QSet>
#include <QString>

class QWidget;

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace editor {
class EditMindmapState;
}
namespace platform::state {
class Container;
}

namespace workspace {

// What the pane hands to every node it draws (one build's values, shared).
struct WorkspaceMindmapNodeInputs {
    std::shared_ptr<const editor::EditMindmapState> editState;
    editor::RollbackState rollback;
    bool rollbackView = false;
    std::shared_ptr<const editor::MindMapIndex> index;
    std::optional<StructureDraftIdSets> draftIdSets;
    editor::IdSet ghostIds;
    bool dualLayout = true;
    std::optional<editor::WorkspaceSelectedNode> selection;
    std::unordered_map<QString, QString> remarks;
    QSet<QString> flags;
    editor::MindmapEditorCapabilities capabilities = editor::MindmapEditorCapabilities::editable();
    // What the warnings read of the session beside the state: its problem
    // id mapping.
    std::vector<std::pair<QString, editor::Uuid>> problemIdMapping;
    // Read once for all cards (readWorkspaceNodeSyncLookups).
    NodeSyncLookups<editor::NodeEditSessionStack> sync;
};

// The sync lookups the workspace's cards read, as they stand now.
[[nodiscard]] NodeSyncLookups<editor::NodeEditSessionStack> readWorkspaceNodeSyncLookups(
    platform::state::Container& container);

// The session's sync look as the card draws it.
[[nodiscard]] std::optional<mindmap::cards::NodeSyncVisualState> toCardSyncState(
    std::optional<editor::NodeSyncVisualState> state);

// The card of one node of the workspace map, and what its taps do: outside
// the rollback view a tap selects the node (wide window) or opens its panel
// sheet (narrow) and a right click opens the node menu; in the rollback view
// the card has no menu. `host` is the node above it in the drawn tree (the
// node itself for a root).
[[nodiscard]] mindmap::cards::MindmapNodeCard buildWorkspaceMindmapNode(QWidget* context, platform::state::Container& container,
                                                                        const WorkspaceMindmapNodeInputs& inputs,
                                                                        const editor::NodePtr& node,
                                                                        const editor::NodePtr& host);

}  // namespace workspace
