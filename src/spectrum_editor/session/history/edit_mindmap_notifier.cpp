/*
 * Holds the spectrum in edit and routes its changes through an undo history. A structure edit is
 * produced from the current state, pushed to the history, and the resulting position is published
 * as the new state; undo, redo and reset publish through the same step, which derives the saved
 * and synced flags from the position. The mark methods change flags directly without a history
 * entry, so the next history move sets those flags afresh. The history exists only after build has
 * finished loading, and the methods that need it throw before that.
 */
#include "spectrum_editor/session/history/edit_mindmap_notifier.h"

#include "platform/core/failure.h"
#include "spectrum_editor/session/cloning/solution_flow_merge.h"
#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/edits/node_placement.h"
#include "spectrum_editor/session/history/ordered_root_ids.h"
#include "spectrum_editor/session/history/problem_content_ref_ops.h"

#include <algorithm>

namespace editor {

namespace {

platform::StateError noHistory() { return platform::StateError(QStringLiteral("History manager is not initialized")); }

}  // namespace

// Without a start function the object can be created, but build throws.
EditMindmapNotifier::EditMindmapNotifier() : EditMindmapNotifier(nullptr) {}

// Null hooks are replaced by the default implementation, so the other methods call hooks_ without
// a null test.
EditMindmapNotifier::EditMindmapNotifier(Start start, std::shared_ptr<EditMindmapHooks> hooks)
    : start_(std::move(start)), hooks_(hooks ? std::move(hooks) : std::make_shared<EditMindmapHooks>()) {}

QCoro::Task<EditMindmapState> EditMindmapNotifier::build() {
    IdMap previous;
    // On a rebuild the detached parents of the state held so far are handed to the loader. They
    // are read before the first suspension, while that state is still the current one.
    if (const auto held = currentState()) previous = held->snapshot().detachedParentIds();
    if (!start_) throw platform::StateError(QStringLiteral("EditMindmapNotifier has no loader to start from."));
    EditMindmapState first = co_await start_(std::move(previous));
    // The history starts over with the loaded snapshot as its single entry, so a rebuild drops
    // earlier undo steps.
    history_ = std::make_unique<MindmapHistoryManager>(std::vector<SnapshotPtr>{first.snapshotPtr()});
    co_return first;
}

EditMindmapState EditMindmapNotifier::loadedState() const { return state().value(); }

MindmapHistoryManager& EditMindmapNotifier::requireHistory() {
    if (!history_) throw noHistory();
    return *history_;
}

void EditMindmapNotifier::publish(EditMindmapState next) { setData(std::move(next)); }

void EditMindmapNotifier::dropStaleSelection() {
    if (const auto current = currentState()) hooks_->dropStaleSelection(*current);
}

// The producer sees the current state and may answer none, which leaves both history and state
// untouched and returns false. The selection is checked last because the hook has to see the state
// just published.
bool EditMindmapNotifier::applyStructureEdit(const StructureEditProducer& producer) {
    const EditMindmapState current = loadedState();
    const std::optional<StructureEdit> edit = producer(current);
    if (!edit) return false;
    auto& history = requireHistory();
    const auto position = history.push(*edit, editor::detachedNodeIds(current, currentPastedNodeIds()));
    applyHistoryPosition(position);
    dropStaleSelection();
    return true;
}

void EditMindmapNotifier::undo() {
    auto& history = requireHistory();
    // At index 0 there is nothing to undo, and the call does nothing.
    if (history.index() > 0) jumpTo(history.index() - 1);
}

void EditMindmapNotifier::redo() {
    auto& history = requireHistory();
    // The size is cast to int before subtracting, which keeps the comparison signed. With three
    // snapshots, redo works from index 0 and 1 and does nothing at 2.
    if (history.index() < static_cast<int>(history.snapshots().size()) - 1) jumpTo(history.index() + 1);
}

void EditMindmapNotifier::jumpTo(int index) {
    auto& history = requireHistory();
    applyHistoryPosition(history.clampedPosition(index));
    dropStaleSelection();
}

// Replaces the whole history, for which one must already exist. The new baseline's sync state has
// to be given here, since later moves take it from the published state.
void EditMindmapNotifier::resetHistory(std::vector<SnapshotPtr> snapshots, bool isBaselineSynced,
                                       const ResetOptions& options) {
    auto& history = requireHistory();
    const auto position = history.reset(std::move(snapshots), options.index);
    applyHistoryPosition(position, {.spectrum = options.spectrum,
                                    .isSyncing = options.isSyncing,
                                    .isBaselineSynced = isBaselineSynced,
                                    .violationMarkers = options.violationMarkers});
    dropStaleSelection();
}

// Being at the base means nothing is unsaved. Undoing back to the base thus restores
// isSavedLocally, but isSynced returns only if the baseline itself was synced; away from the base
// both are false.
void EditMindmapNotifier::applyHistoryPosition(const HistoryPosition& position, const HistoryOverrides& overrides) {
    const EditMindmapState current = loadedState();
    // Plain edits and jumps pass no override and so carry the current baseline flag forward.
    const bool baselineSynced = overrides.isBaselineSynced.value_or(current.isBaselineSynced());
    publish(current.copyWith({.snapshot = position.snapshot,
                              .canUndo = position.canUndo,
                              .canRedo = position.canRedo,
                              .historyLength = position.length,
                              .isSyncing = overrides.isSyncing,
                              .spectrum = overrides.spectrum,
                              .violationMarkers = overrides.violationMarkers,
                              .hasUnsavedChanges = !position.isAtBase,
                              .isSavedLocally = position.isAtBase,
                              .isSynced = position.isAtBase && baselineSynced,
                              .isBaselineSynced = baselineSynced}));
}

// The node, its changed mark, its problem references and any flows go into one edit, so a single
// undo takes them all back.
void EditMindmapNotifier::upsertNode(const NodePtr& node, const std::optional<std::vector<FlowPtr>>& flows) {
    applyStructureEdit([&](const EditMindmapState& state) -> std::optional<StructureEdit> {
        const auto& snapshot = state.snapshot();
        StructureEdit edit{
            .nodes = replaceOrAppendNode(snapshot.nodes(), node),
            .changedNodeIds = snapshot.changedNodeIds().with(node->id()),
            .problemContentNodeRefs = rebuildProblemContentRefs(snapshot.problemContentNodeRefs(), *node)};
        // Whether the merge changed anything is not asked here, because the node edit is recorded
        // either way.
        if (flows && !flows->empty())
            edit.solutionFlows = mergeSolutionFlowsInto(snapshot.solutionFlows(), *flows).flows;
        return edit;
    });
}

// The position counts from one: position 1 becomes index 0 in the root order. The node is also
// marked pending, which makes the workspace summary report both a save and a sync as needed.
void EditMindmapNotifier::insertRootAt(const NodePtr& node, int position) {
    applyStructureEdit([&](const EditMindmapState& state) -> std::optional<StructureEdit> {
        const auto& snapshot = state.snapshot();
        // The root order is worked out against the list that already holds the new node, while the
        // detached ids come from the state before the insertion.
        const NodeList nodes = snapshot.nodes().appended(node);
        const auto roots = currentRootOrder(snapshot, nodes, editor::detachedNodeIds(state, currentPastedNodeIds()));
        return StructureEdit{
            .nodes = nodes,
            .rootNodeOrder = insertIdAt(roots, node->id(), position - 1),
            .changedNodeIds = snapshot.changedNodeIds().with(node->id()),
            .pendingNodeIds = snapshot.pendingNodeIds().with(node->id()),
            .problemContentNodeRefs = rebuildProblemContentRefs(snapshot.problemContentNodeRefs(), *node)};
    });
}

void EditMindmapNotifier::insertChildAt(int position, const NodePtr& node, const NodePtr& parent) {
    applyStructureEdit([&](const EditMindmapState& state) -> std::optional<StructureEdit> {
        return insertChildAtEdit(state, editor::detachedNodeIds(state, currentPastedNodeIds()), position, node,
                                 *parent);
    });
}

// Flows with a blank scopeRefId are left out, and if none remain, or the merge changes nothing, no
// history entry is made.
void EditMindmapNotifier::mergeNodeSolutionFlows(const std::vector<FlowPtr>& flows, const Uuid& nodeId) {
    std::vector<FlowPtr> scoped;
    std::copy_if(flows.begin(), flows.end(), std::back_inserter(scoped),
                 [](const FlowPtr& flow) { return !flow->scopeRefId().trimmed().isEmpty(); });
    if (scoped.empty()) return;
    const bool applied = applyStructureEdit([&](const EditMindmapState& state) -> std::optional<StructureEdit> {
        const auto& snapshot = state.snapshot();
        auto merged = mergeSolutionFlowsInto(snapshot.solutionFlows(), scoped);
        if (!merged.changed) return std::nullopt;
        return StructureEdit{.changedNodeIds = snapshot.changedNodeIds().with(nodeId),
                             .solutionFlows = std::move(merged.flows)};
    });
    // The node is noted as edited only once the edit has gone through, so a merge without effect
    // leaves the set as it was.
    if (applied) nodesEditedSinceSave.insert(nodeId);
}

std::optional<EditMindmapState> EditMindmapNotifier::currentState() const {
    // state() gives a temporary: keep it while reading from it.
    const auto value = state();
    if (const auto* held = value.valueOrNull()) return *held;
    return std::nullopt;
}

// For actions that can't go on without a loaded spectrum; the label completes the error text shown
// for the failed action.
EditMindmapState EditMindmapNotifier::requireEditState(const QString& actionLabel) const {
    if (auto current = currentState()) return *current;
    throw platform::StateError(QStringLiteral("题谱尚未加载完成，无法执行") + actionLabel);
}

// The staging library's own ids come first, even when that list is empty; the state's ids serve
// only when the hook answers none.
std::vector<Uuid> EditMindmapNotifier::currentPastedNodeIds() const {
    if (auto ids = hooks_->currentPastedNodeIds()) return *ids;
    if (const auto held = currentState()) return held->pastedNodeIds().vector();
    return {};
}

IdSet EditMindmapNotifier::detachedNodeIds() const {
    return editor::detachedNodeIds(loadedState(), currentPastedNodeIds());
}

// Stores the current staging ids in the state as well. stagingLibraryChanged compares against
// them, so without this a staging change would keep the save command enabled after saving. The
// synced flag is left alone.
void EditMindmapNotifier::markSavedLocally() {
    const auto current = currentState();
    if (!current) return;
    publish(current->copyWith({.hasUnsavedChanges = false,
                               .isSavedLocally = true,
                               .pastedNodeIds = SharedList<Uuid>(currentPastedNodeIds())}));
}

void EditMindmapNotifier::markPersistPending() {
    const EditMindmapState current = requireEditState(QStringLiteral("落盘"));
    // Publishes only when the flag really changes, which spares listeners a needless update.
    if (current.isSavedLocally()) publish(current.copyWith({.isSavedLocally = false}));
}

// Clears the synced flag too, unlike markPersistPending, which withdraws only the local save.
void EditMindmapNotifier::markContentCommitted() {
    const auto current = currentState();
    if (!current) return;
    publish(current->copyWith({.hasUnsavedChanges = true, .isSavedLocally = false, .isSynced = false}));
}

// Touches this one flag only; isSavedLocally and isSynced keep their values. Without a state, or
// with the flag already clear, nothing is published.
void EditMindmapNotifier::clearUnsavedFlag() {
    const auto current = currentState();
    if (current && current->hasUnsavedChanges()) publish(current->copyWith({.hasUnsavedChanges = false}));
}

}  // namespace editor
