#pragma once

#include "platform/state/make_family.h"
#include "platform/state/provider_options.h"
#include "platform/state/ref.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/views/workspace/logic/node_sync_state.h"
#include "spectrum_editor/views/workspace/logic/pending_node_drafts.h"

#include <QString>

#include <optional>
#include <utility>

// The sync state of one node card (synced, saved but not synced, unsaved
// draft), or none while the edit state is not the route's.
namespace workspace {

// What decides whether the edit state belongs to the route, watched on its
// own so that edits leave it quiet.
struct NodeSyncReadiness {
    bool hasValue = false;
    std::optional<std::int64_t> spectrumId;
    friend bool operator==(const NodeSyncReadiness&, const NodeSyncReadiness&) = default;
};

[[nodiscard]] NodeSyncReadiness nodeSyncReadinessOf(
    const platform::state::AsyncValue<editor::EditMindmapState>& state);

// authorNodeSyncVisualStateProvider: a family keyed by the node record (by
// identity, so every new record of a node gets its own entry), disposed
// when no card watches it. It rebuilds when the route or the state's
// readiness, the rollback mode, the node's draft session or the node's
// sync inputs change, and its cards hear of it only when the value does.
template <NodeEditDraftAccess T, class StackProvider>
[[nodiscard]] auto makeAuthorNodeSyncVisualStateProvider(QString name, StackProvider stack) {
    return platform::state::family<editor::NodePtr>(
        std::move(name),
        [stack](platform::state::Ref& ref, const editor::NodePtr& node) -> std::optional<editor::NodeSyncVisualState> {
            const auto mode = ref.watch(editor::routeMindmapEditorModeProvider);
            const auto routeSpectrumId = ref.watch(editor::routeSpectrumIdProvider);
            (void)ref.watch(editor::editMindmapProvider.select(nodeSyncReadinessOf));
            const auto value = ref.read(editor::editMindmapProvider);
            if (!nodeSyncReady(mode, routeSpectrumId, value.valueOrNull())) return std::nullopt;

            const editor::Uuid id = node->id();
            const bool rollback =
                ref.watch(editor::rollbackProvider.select([](const editor::RollbackState& r) { return r.isRollbackMode; }));
            (void)ref.watch(stack.select(
                [id](const typename StackProvider::Value& sessions) { return nodeDraftSessionKey<T>(sessions, id); }));
            (void)ref.watch(editor::editMindmapProvider.select(
                [id](const platform::state::AsyncValue<editor::EditMindmapState>& state) {
                    return nodeSyncSignatureKey(state.valueOrNull(), id);
                }));
            const auto current = ref.read(editor::editMindmapProvider);
            const editor::EditMindmapState* state = current.valueOrNull();
            return authorNodeSyncVisualState({
                .ready = true,
                .rollback = rollback,
                .hasPendingDraft = nodeHasPendingDraft<T>(mountedEditNotifier(ref, current), state, ref.read(stack), id),
                .state = state,
                .node = node,
            });
        },
        platform::state::kAutoDispose);
}

// The node's sync state for a view's build, which is rebuilt when it
// changes.
template <class Family>
[[nodiscard]] std::optional<editor::NodeSyncVisualState> watchNodeSyncVisualState(const platform::state::Ref& ref,
                                                                                  const Family& provider,
                                                                                  const editor::NodePtr& node) {
    return ref.watch(provider(node));
}

}  // namespace workspace
