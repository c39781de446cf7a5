/*
 * Reduces an edit state to records of ids, flags and hashes, so that two states can be compared
 * without walking their nodes. Both projections take the spectrum's id and version from the same
 * helpers and the rest from the state's snapshot. The async wrappers at the end lift them over the
 * provider's value, and the panel's selection can also be written out as text for use in a key.
 */
#include "node_editor/panel/node_editor_panel_selection.h"

#include "spectrum_editor/views/workspace/logic/async_projection.h"
#include "spectrum_editor/views/workspace/logic/structure_hashes.h"

#include <QStringList>

namespace node_editor {

namespace {

using namespace workspace;

// No spectrum and a spectrum without an id both give none, so the records can't tell these two
// apart.
std::optional<std::int64_t> spectrumIdOf(const editor::EditMindmapState& state) {
    return state.spectrum() ? state.spectrum()->id() : std::nullopt;
}

std::optional<std::int64_t> versionOf(const editor::EditMindmapState& state) {
    return state.spectrum() ? state.spectrum()->spectrumVersion() : std::nullopt;
}

// An absent value gets a mark of its own, so it differs from 0, which gives "0".
QString optionalText(const std::optional<std::int64_t>& value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

}  // namespace

// The order's presence is kept beside its hash, so setting or dropping an order counts as a change
// whatever the hash of the ids is. Syncing and unsaved changes are left out: a state that differs
// only there gives an equal projection.
NodeEditorPanelIdentitySelection NodeEditorPanelIdentitySelection::of(const editor::EditMindmapState& state) {
    const auto& snapshot = state.snapshot();
    return {.state = state,
            .fingerprint = {.spectrumId = spectrumIdOf(state),
                            .version = versionOf(state),
                            .rootOrder = orderedIdsHash(snapshot.rootNodeOrder().vector()),
                            .hasRootOrder = snapshot.hasRootOrder(),
                            .nodes = nodeListHash(snapshot.nodes(), NodeTags::left)}};
}

// Equality looks at the fingerprint alone, so whatever the panel reads from `state` has to be
// covered by a field here, or a change of it goes unnoticed. The removed ids pass through a set
// first, so an id listed twice counts once.
NodeEditorPanelSelection NodeEditorPanelSelection::of(const editor::EditMindmapState& state) {
    const auto& snapshot = state.snapshot();
    return {.state = state,
            .fingerprint = {.spectrumId = spectrumIdOf(state),
                            .version = versionOf(state),
                            .syncing = state.isSyncing(),
                            .unsavedChanges = state.hasUnsavedChanges(),
                            .rootOrder = orderedIdsHash(snapshot.rootNodeOrder().vector()),
                            .nodes = nodeListHash(snapshot.nodes(), NodeTags::left),
                            .changedIds = sortedIdsHash(snapshot.changedNodeIds()),
                            .removedIds = sortedIdsHash(editor::IdSet::of(snapshot.removedNodes().vector())),
                            .flows = flowsHash(snapshot.solutionFlows()),
                            .contentRefs = contentRefsHash(snapshot.problemContentNodeRefs()),
                            .markers = violationMarkersHash(state.violationMarkers())}};
}

// Spectrum 12 without a version, not syncing, with unsaved changes, starts "12,-,0,1," and goes on
// with the seven hashes in hexadecimal. A new field joins the defaulted comparison by itself but
// has to be added here by hand.
QString NodeEditorPanelSelection::Fingerprint::text() const {
    QStringList parts{optionalText(spectrumId), optionalText(version), QString::number(int(syncing)),
                      QString::number(int(unsavedChanges))};
    for (const auto hash : {rootOrder, nodes, changedIds, removedIds, flows, contentRefs, markers})
        parts << QString::number(hash, 16);
    return parts.join(QLatin1Char(','));
}

// `any` answers whether there are drafts without relying on what an empty set hashes to.
PendingDraftIdsDigest PendingDraftIdsDigest::of(const editor::IdSet& ids) {
    return {.any = !ids.empty(), .idsHash = sortedIdsHash(ids)};
}

// The header hands this function to the provider's select, so its parameter has to stay the
// provider's async value.
platform::state::AsyncValue<NodeEditorPanelIdentitySelection> toNodeEditorPanelIdentitySelection(
    const platform::state::AsyncValue<editor::EditMindmapState>& state) {
    return projectAsync<NodeEditorPanelIdentitySelection>(state, NodeEditorPanelIdentitySelection::of);
}

platform::state::AsyncValue<NodeEditorPanelSelection> toNodeEditorPanelSelection(
    const platform::state::AsyncValue<editor::EditMindmapState>& state) {
    return projectAsync<NodeEditorPanelSelection>(state, NodeEditorPanelSelection::of);
}

}  // namespace node_editor
