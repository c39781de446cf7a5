#pragma once

#include "protocol/wire_enum.h"
#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/records.h"

#include <vector>

namespace editor {

class EditMindmapState;
struct MindmapEditorCapabilities;

LORVAN_ENUM(NodeSyncVisualState, synced, savedNotSynced, unsavedDraft)

struct NodeSyncInputs {
    IdSet ids;
    std::vector<NodePtr> dirtyNodes;
    // An open node editor holds changes not yet in the structure.
    bool hasOpenDrafts = false;
    bool hasPendingNodes = false;
    bool isAllSavedLocally = true;
    bool isFullySynced = true;
};

struct NodeSyncSummary {
    bool hasOpenDrafts = false;
    bool needsSave = false;
    bool needsSync = false;
    NodeSyncVisualState visualState = NodeSyncVisualState::synced;

    friend bool operator==(const NodeSyncSummary&, const NodeSyncSummary&) = default;
};

// A problem node with a problem that has no content id or is marked for
// update.
[[nodiscard]] bool needsSavingOfProblems(const models::ServerNode& node);

[[nodiscard]] NodeSyncSummary nodeSyncSummaryOf(const NodeSyncInputs& inputs);

// The staging library's ids differ from the state's pastedNodeIds in length
// or at some place. False without a state.
[[nodiscard]] bool stagingLibraryChanged(const EditMindmapState* state, const std::vector<Uuid>& stagingIds);

// The workspace's inputs: the changed, pending and problem-saving nodes.
// `hasPendingDraft` is whether an open node edit session holds a draft.
[[nodiscard]] NodeSyncInputs workspaceSyncInputs(const EditMindmapState& state, bool hasPendingDraft,
                                                 bool stagingChanged);
[[nodiscard]] NodeSyncSummary workspaceSyncSummary(const EditMindmapState& state, bool hasPendingDraft,
                                                   bool stagingChanged);

// A node card's summary from its own facts.
[[nodiscard]] NodeSyncSummary nodeSyncSummaryForNode(const NodePtr& node, bool hasOpenDraft, bool isPending,
                                                     bool isSavedLocally, bool isInSync);

// Saving is offered with the capability, a loaded state, rollback mode off,
// and something to save.
[[nodiscard]] bool saveCommandEnabled(const MindmapEditorCapabilities& capabilities, const EditMindmapState* state,
                                      bool isRollbackMode, bool hasPendingDraft, const std::vector<Uuid>& stagingIds);
[[nodiscard]] bool addRootCommandEnabled(const MindmapEditorCapabilities& capabilities, const EditMindmapState* state,
                                         bool isRollbackMode);

}  // namespace editor
