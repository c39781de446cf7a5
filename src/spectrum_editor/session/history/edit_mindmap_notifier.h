#pragma once

#include "platform/state/async_notifier.h"
#include "spectrum_editor/session/history/edit_mindmap_hooks.h"
#include "spectrum_editor/session/history/mindmap_history_manager.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace editor {

// What a history move may set besides the position.
struct HistoryOverrides {
    std::optional<SpectrumPtr> spectrum;
    std::optional<bool> isSyncing;
    std::optional<bool> isBaselineSynced;
    std::optional<SharedList<MarkerPtr>> violationMarkers;
};
// The named arguments of resetHistory.
struct ResetOptions {
    int index = 0;
    std::optional<SpectrumPtr> spectrum;
    std::optional<bool> isSyncing;
    std::optional<SharedList<MarkerPtr>> violationMarkers;
};

// The owner of the spectrum in edit for as long as the editor route is
// open: it holds the undo history and publishes a new EditMindmapState for
// every change. The three stateless operation sets it uses are the free
// functions of node_list_ops.h, problem_content_ref_ops.h and
// node_diff_ops.h.
//
// Its build takes the previous build's detachedParentIds (the one value
// that survives a rebuild), asks `start` for the first state, and creates
// the history with that state's snapshot. The loader supplies `start`.
class EditMindmapNotifier : public platform::state::AsyncNotifier<EditMindmapState> {
public:
    using Start = std::function<QCoro::Task<EditMindmapState>(IdMap previousDetachedParentIds)>;

    // Without a start the build fails with a platform::StateError.
    EditMindmapNotifier();
    explicit EditMindmapNotifier(Start start, std::shared_ptr<EditMindmapHooks> hooks = {});

    QCoro::Task<EditMindmapState> build() override;

    // The producer's edit as one history step; false (and nothing changes)
    // when it returns nothing. A producer that throws changes nothing.
    bool applyStructureEdit(const StructureEditProducer& producer);
    void undo();
    void redo();
    void jumpTo(int index);
    void resetHistory(std::vector<SnapshotPtr> snapshots, bool isBaselineSynced, const ResetOptions& options = {});
    void applyHistoryPosition(const HistoryPosition& position, const HistoryOverrides& overrides = {});

    // Replaces the node of its id (or appends it), marks it changed,
    // rebuilds its content references and merges the given flows.
    void upsertNode(const NodePtr& node, const std::optional<std::vector<FlowPtr>>& flows);
    // A new root at a 1-based position (clamped; past the end appends).
    void insertRootAt(const NodePtr& node, int position);
    // A new node under a parent at a 1-based position.
    void insertChildAt(int position, const NodePtr& node, const NodePtr& parent);
    // Flows with a scope reference merged by key; nothing when that changes
    // nothing. The node then counts as edited since the last save.
    void mergeNodeSolutionFlows(const std::vector<FlowPtr>& flows, const Uuid& nodeId);

    // The current state, or none while loading.
    [[nodiscard]] std::optional<EditMindmapState> currentState() const;
    // The current state; a platform::StateError "题谱尚未加载完成，无法执行"
    // followed by the label while none is loaded.
    [[nodiscard]] EditMindmapState requireEditState(const QString& actionLabel) const;
    // The staging library's ids; the state's pastedNodeIds before the load
    // has a value.
    [[nodiscard]] std::vector<Uuid> currentPastedNodeIds() const;
    [[nodiscard]] IdSet detachedNodeIds() const;

    // After the local cache was written.
    void markSavedLocally();
    // Right before the save's local write.
    void markPersistPending();
    // A node editor committed content outside the history.
    void markContentCommitted();
    // A node editor holds changes the mind map does not have yet: the same
    // three change flags as a commit outside the history.
    void markNodeDraftEdited() { markContentCommitted(); }
    // The node counts as edited since the last save (the node diff report
    // reads it); the session's save removes it again.
    void markNodeContentTouched(const Uuid& nodeId) { nodesEditedSinceSave.insert(nodeId); }
    void clearUnsavedFlag();

    // Nodes whose content was committed (or flows merged) since the save
    // service last applied their session.
    std::unordered_set<Uuid> nodesEditedSinceSave;
    // Nodes of open sessions whose node is gone and whose clean-up was
    // already scheduled.
    std::unordered_set<Uuid> reportedMissingSessionNodeIds;

    [[nodiscard]] const MindmapHistoryManager* history() const { return history_.get(); }
    // This state's ref, through which the session's helpers reach the other
    // providers of the same container (the node edit session stack).
    [[nodiscard]] const platform::state::Ref& containerRef() const { return ref(); }

private:
    [[nodiscard]] EditMindmapState loadedState() const;
    MindmapHistoryManager& requireHistory();
    void publish(EditMindmapState state);
    void dropStaleSelection();

    Start start_;
    std::shared_ptr<EditMindmapHooks> hooks_;
    std::unique_ptr<MindmapHistoryManager> history_;
};

}  // namespace editor
