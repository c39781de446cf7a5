/*
 * Wraps an edit state with a record of 17 hashes that decides equality, while the accessors read
 * the state itself. Two equal view models can therefore still hold states that differ in something
 * not hashed.
 */
#include "spectrum_editor/views/workspace/logic/mindmap_workspace_view_model.h"

#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/views/workspace/logic/async_projection.h"
#include "spectrum_editor/views/workspace/logic/structure_hashes.h"

namespace workspace {

namespace {

std::size_t flag(bool value) { return value ? 1 : 0; }

}  // namespace

MindmapWorkspaceViewModel MindmapWorkspaceViewModel::of(const editor::EditMindmapState& state) {
    const auto& snapshot = state.snapshot();
    const auto& spectrum = state.spectrum();
    // A value the page shows must have a slot here, or a change to it alone leaves the view models
    // equal and the watchers are not told. Tags are included, so editing only a tag counts as a
    // change.
    const Hashes hashes{
        optionalNumberHash(spectrum ? spectrum->id() : std::nullopt),
        optionalNumberHash(spectrum ? spectrum->spectrumVersion() : std::nullopt),
        static_cast<std::size_t>(state.historyLength()),
        flag(state.canUndo()),
        flag(state.canRedo()),
        flag(state.isSyncing()),
        flag(state.hasUnsavedChanges()),
        flag(state.isSavedLocally()),
        flag(state.isSynced()),
        flag(state.isBaselineSynced()),
        orderedIdsHash(snapshot.rootNodeOrder().vector()),
        sortedIdsHash(snapshot.changedNodeIds()),
        sortedIdsHash(snapshot.pendingNodeIds()),
        orderedIdsHash(state.pastedNodeIds().vector()),
        nodeListHash(snapshot.nodes(), NodeTags::included),
        contentRefsHash(snapshot.problemContentNodeRefs()),
        violationMarkersHash(state.violationMarkers()),
    };
    return {state, hashes};
}

// None both without a spectrum and for a spectrum that has no id yet.
std::optional<std::int64_t> MindmapWorkspaceViewModel::spectrumId() const {
    return state_.spectrum() ? state_.spectrum()->id() : std::nullopt;
}

std::optional<std::pair<editor::NodePtr, int>> MindmapWorkspaceViewModel::findProblemSlot(
    const editor::Uuid& contentId) const {
    try {
        return state_.mindMapIndex().findProblemSlot(contentId);
    } catch (...) {
        // The exception is dropped, so a caller sees the same result for a failed lookup as for an
        // unknown content.
        return std::nullopt;
    }
}

platform::state::AsyncValue<MindmapWorkspaceViewModel> toWorkspaceViewModel(
    const platform::state::AsyncValue<editor::EditMindmapState>& state) {
    return projectAsync<MindmapWorkspaceViewModel>(state, MindmapWorkspaceViewModel::of);
}

}  // namespace workspace
