/*
 * Holds the undo steps as a list of whole snapshots and a cursor, index_, that marks the current
 * one. A push derives the next snapshot from the one under the cursor through
 * applyStructureEditTo, then stores it and moves the cursor if it became a new step. Moving and
 * resetting leave snapshot contents alone. These operations end in position(), so the undo and
 * redo flags they return describe the history after the change.
 */
#include "spectrum_editor/session/history/mindmap_history_manager.h"

#include "platform/core/failure.h"
#include "spectrum_editor/session/history/ordered_root_ids.h"

#include <algorithm>

namespace editor {

SnapshotPtr applyStructureEditTo(const MindmapSnapshot& base, const StructureEdit& edit, const IdSet& detachedIds) {
    MindmapSnapshot::Fields next = base.fields();
    if (edit.changedNodeIds) next.changedNodeIds = *edit.changedNodeIds;
    if (edit.pendingNodeIds) next.pendingNodeIds = *edit.pendingNodeIds;
    if (edit.nodes) next.nodes = *edit.nodes;
    if (edit.removedNodes) next.removedNodes = *edit.removedNodes;
    if (edit.problemContentNodeRefs) next.problemContentNodeRefs = *edit.problemContentNodeRefs;
    if (edit.removedProblemContentIds) next.removedProblemContentIds = *edit.removedProblemContentIds;
    if (edit.solutionFlows) next.solutionFlows = *edit.solutionFlows;

    const bool givesOrder = edit.rootNodeOrder.has_value();
    const SharedList<Uuid>& order = givesOrder ? *edit.rootNodeOrder : base.rootNodeOrder();
    const bool established = givesOrder || base.hasRootOrder();
    // Read from `next`, not `base`, so that ids removed by this very edit already drop out of the
    // root order.
    const IdSet removed = IdSet::of(next.removedNodes.vector());
    const IdSet excluded = detachedIds.withAll(removed.ids());
    // Roots may be derived from the nodes only while no order is established; after that an
    // emptied order stays empty instead of filling up again.
    next.rootNodeOrder = orderedRootIds(next.nodes, order, !established, excluded, removed);
    // A derived order that is not empty counts as established from here on.
    next.hasRootOrder = established || !next.rootNodeOrder.empty();
    if (edit.detachedParentIds) next.detachedParentIds = base.detachedParentIds().merged(*edit.detachedParentIds);
    return MindmapSnapshot::create(std::move(next));
}

MindmapHistoryManager::MindmapHistoryManager(std::vector<SnapshotPtr> snapshots)
    : snapshots_(std::move(snapshots)), index_(snapshots_.empty() ? -1 : 0) {}

HistoryPosition MindmapHistoryManager::push(const StructureEdit& edit, const IdSet& detachedIds) {
    // Built before the list is touched, and position() throws on an empty history, so a failure
    // here leaves every step as it was.
    auto next = applyStructureEditTo(*position().snapshot, edit, detachedIds);
    if (edit.replaceCurrent) {
        snapshots_[static_cast<std::size_t>(index_)] = std::move(next);
    } else {
        // With 5 snapshots and index_ 2, this keeps 3, the push makes 4 and index_ becomes 3, the
        // new last step.
        snapshots_.resize(static_cast<std::size_t>(index_) + 1);
        snapshots_.push_back(std::move(next));
        index_ = static_cast<int>(snapshots_.size()) - 1;
    }
    return position();
}

HistoryPosition MindmapHistoryManager::position() const {
    if (index_ < 0) throw platform::StateError(QStringLiteral("History stack cannot be empty"));
    const int last = static_cast<int>(snapshots_.size()) - 1;
    return {.snapshot = snapshots_[static_cast<std::size_t>(index_)],
            .canUndo = index_ > 0,
            .canRedo = index_ < last,
            .length = last + 1,
            .isAtBase = index_ == 0};
}

HistoryPosition MindmapHistoryManager::clampedPosition(int index) {
    const int last = static_cast<int>(snapshots_.size()) - 1;
    if (last < 0) throw platform::StateError(QStringLiteral("History stack cannot be empty"));
    // With 4 snapshots, -2 lands on 0 and 9 on 3.
    index_ = index < 0 ? 0 : std::min(index, last);
    return position();
}

HistoryPosition MindmapHistoryManager::reset(std::vector<SnapshotPtr> snapshots, int index) {
    if (snapshots.empty()) throw platform::StateError(QStringLiteral("History stack cannot be empty"));
    const int last = static_cast<int>(snapshots.size()) - 1;
    snapshots_ = std::move(snapshots);
    index_ = index < 0 ? 0 : std::min(index, last);
    return position();
}

}  // namespace editor
