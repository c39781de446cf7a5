/*
 * Reduces an edit state to ten hashes, so that two states can be compared without walking their
 * nodes again.
 */
#include "spectrum_editor/views/workspace/logic/edit_state_fingerprint.h"

#include "spectrum_editor/views/workspace/logic/async_projection.h"
#include "spectrum_editor/views/workspace/logic/structure_hashes.h"

namespace workspace {

// Hashes are compared slot by slot, so the order here must stay the same for all fingerprints.
// Changed ids are hashed sorted, so {A, B} equals {B, A}; root order and removed ids are hashed in
// sequence, where a swap counts as a change.
EditStateFingerprint EditStateFingerprint::of(const editor::EditMindmapState& state) {
    const auto& snapshot = state.snapshot();
    // May be empty; id and version are then hashed as absent values.
    const auto& spectrum = state.spectrum();
    return {.state = state,
            .hashes = {
                optionalNumberHash(spectrum ? spectrum->id() : std::nullopt),
                optionalNumberHash(spectrum ? spectrum->spectrumVersion() : std::nullopt),
                orderedIdsHash(snapshot.rootNodeOrder().vector()),
                sortedIdsHash(snapshot.changedNodeIds()),
                orderedIdsHash(snapshot.removedNodes().vector()),
                formerParentsHash(snapshot.detachedParentIds()),
                nodeListHash(snapshot.nodes(), NodeTags::left),
                contentRefsHash(snapshot.problemContentNodeRefs()),
                violationMarkersHash(state.violationMarkers()),
                flowsHash(snapshot.solutionFlows()),
            }};
}

platform::state::AsyncValue<EditStateFingerprint> toEditStateFingerprint(
    const platform::state::AsyncValue<editor::EditMindmapState>& state) {
    return projectAsync<EditStateFingerprint>(state, EditStateFingerprint::of);
}

}  // namespace workspace
