/*
 * Works out how nodes are coloured in the rollback view from two independent maps, one for the
 * last sync and one for local edits. computeRollbackState builds both maps once and merges them
 * under the switches. The toggles return a changed copy and merge the stored maps again, so
 * flipping a switch needs neither the loaded record nor the editor state.
 */
#include "spectrum_editor/session/highlights/rollback_state.h"

#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <algorithm>
#include <vector>

namespace editor {

namespace {

DiffHighlights syncDiffHighlightsOf(const models::SyncDiffSummary* diff) {
    DiffHighlights highlights;
    if (!diff) return highlights;
    // Later loops overwrite earlier ones: an id listed as both added and edited ends as
    // editedBright.
    for (const auto& id : diff->addedNodeIds()) highlights[id] = NodeDiffStatus::addedBright;
    for (const auto& id : diff->removedNodeIds()) highlights[id] = NodeDiffStatus::removedBright;
    for (const auto& id : diff->editedNodeIds()) highlights[id] = NodeDiffStatus::editedBright;
    return highlights;
}

// Ids sorted once for membership tests.
class SortedIds {
public:
    explicit SortedIds(std::vector<Uuid> ids) : ids_(std::move(ids)) {
        // The order matters: unique drops only neighbouring duplicates, and binary_search needs
        // sorted data. The ids are not changed after construction, so the order holds.
        std::sort(ids_.begin(), ids_.end());
        ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
    }
    [[nodiscard]] bool contains(const Uuid& id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }
    [[nodiscard]] auto begin() const { return ids_.begin(); }
    [[nodiscard]] auto end() const { return ids_.end(); }

private:
    std::vector<Uuid> ids_;
};

// Compares the snapshot with the loaded spectrum's nodes as the baseline. Removal is settled
// first, then each remaining node is judged as added or edited; nodes without a difference get no
// entry.
DiffHighlights localChangeHighlightsOf(const EditMindmapState* state) {
    DiffHighlights highlights;
    if (!state) return highlights;
    const auto& snapshot = state->snapshot();
    // Sorted ids: a map of thousands of nodes is judged on every edit, and
    // hash sets would allocate a node per id.
    std::vector<Uuid> currentIds, childIds, baselineIds;
    currentIds.reserve(snapshot.nodes().size());
    for (const auto& node : snapshot.nodes()) {
        currentIds.push_back(node->id());
        // Children are gathered from every node in the snapshot, including nodes that are
        // themselves detached.
        childIds.insert(childIds.end(), node->childrenIds().begin(), node->childrenIds().end());
    }
    for (const auto& node : state->spectrum()->nodes()) baselineIds.push_back(node->id());
    const SortedIds current(std::move(currentIds));
    const SortedIds children(std::move(childIds));
    const SortedIds baseline(std::move(baselineIds));
    const SortedIds removed(snapshot.removedNodes().vector());
    const SortedIds roots(snapshot.rootNodeOrder().vector());

    for (const auto& id : removed) highlights[id] = NodeDiffStatus::removedDark;
    // A node still in the list but neither a root nor anyone's child counts as removed. For a
    // detached parent P with child C, this marks P only, because P still lists C.
    for (const auto& node : snapshot.nodes())
        if (!removed.contains(node->id()) && !roots.contains(node->id()) && !children.contains(node->id()))
            highlights[node->id()] = NodeDiffStatus::removedDark;
    // Covers baseline nodes that have left the node list altogether, even when removedNodes
    // doesn't name them.
    for (const auto& id : baseline)
        if (!current.contains(id)) highlights[id] = NodeDiffStatus::removedDark;

    for (const auto& node : snapshot.nodes()) {
        // Removal wins: a node marked above must not be recoloured as added or edited.
        if (highlights.contains(node->id())) continue;
        const bool newProblem = std::any_of(node->problems().begin(), node->problems().end(),
                                            [](const ProblemPtr& problem) { return !problem->contentId(); });
        // Added is tested before edited, so a baseline node that was changed and also gained a
        // problem without a content id shows addedDark, not editedDark.
        if (!baseline.contains(node->id()) || newProblem)
            highlights[node->id()] = NodeDiffStatus::addedDark;
        else if (snapshot.changedNodeIds().contains(node->id()))
            highlights[node->id()] = NodeDiffStatus::editedDark;
    }
    return highlights;
}

// Must run after any change to the two maps or their switches, because highlights is a stored
// result and not computed on reading.
RollbackState remerged(RollbackState state) {
    state.highlights = mergeHighlights(state.syncDiffHighlights, state.localChangeHighlights, state.showSyncDiff,
                                       state.showLocalChanges);
    return state;
}

}  // namespace

DiffHighlights mergeHighlights(const DiffHighlights& syncDiff, const DiffHighlights& localChanges, bool showSyncDiff,
                               bool showLocalChanges) {
    DiffHighlights merged;
    if (showSyncDiff) merged = syncDiff;
    // Local changes go in last and replace the sync status of the same id: editedBright from the
    // sync and removedDark locally give removedDark. With both switches off the result is empty.
    if (showLocalChanges)
        for (const auto& [id, status] : localChanges) merged[id] = status;
    return merged;
}

// No merge is needed here, as the merged highlights don't depend on the rollback mode.
RollbackState RollbackState::withRollbackModeToggled() const {
    RollbackState next = *this;
    next.isRollbackMode = !isRollbackMode;
    return next;
}

RollbackState RollbackState::withSyncDiffToggled() const {
    RollbackState next = *this;
    next.showSyncDiff = !showSyncDiff;
    return remerged(std::move(next));
}

RollbackState RollbackState::withLocalChangesToggled() const {
    RollbackState next = *this;
    next.showLocalChanges = !showLocalChanges;
    return remerged(std::move(next));
}

// Either pointer may be null: without a loaded record the sync part stays empty, and without a
// state the local part does. The switches are carried over in both cases.
RollbackState computeRollbackState(const models::EditSpectrum* loaded, const EditMindmapState* state,
                                   const RollbackSwitches& switches) {
    RollbackState result{.isRollbackMode = switches.isRollbackMode,
                         .showSyncDiff = switches.showSyncDiff,
                         .showLocalChanges = switches.showLocalChanges};
    if (loaded) {
        result.previousNodes = loaded->previousNodes();
        result.previousRootOrder = loaded->previousRootOrder();
        result.syncDiff = loaded->syncDiff();
    }
    result.syncDiffHighlights = syncDiffHighlightsOf(result.syncDiff.get());
    result.localChangeHighlights = localChangeHighlightsOf(state);
    return remerged(std::move(result));
}

}  // namespace editor
