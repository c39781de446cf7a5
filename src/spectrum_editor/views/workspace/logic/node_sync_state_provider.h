#pragma once

#include "platform/state/container.h"
#include "platform/state/make_family.h"
#include "platform/state/provider_options.h"
#include "platform/state/ref.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/views/workspace/logic/node_sync_state.h"
#include "spectrum_editor/views/workspace/logic/pending_node_drafts.h"

#include <QString>

#include <memory>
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

// What every node's sync look reads besides the node itself. A view that
// draws many nodes at once reads these once and judges each node from them,
// instead of making (and disposing) a provider entry per node.
template <class Stack>
struct NodeSyncLookups {
    bool ready = false;
    bool rollback = false;
    std::shared_ptr<const editor::EditMindmapState> state;
    editor::EditMindmapNotifier* notifier = nullptr;
    Stack sessions;
};

template <NodeEditDraftAccess T, class Stack>
[[nodiscard]] std::optional<editor::NodeSyncVisualState> nodeSyncVisualStateFrom(const NodeSyncLookups<Stack>& in,
                                                                                 const editor::NodePtr& node) {
    if (!in.ready) return std::nullopt;
    return authorNodeSyncVisualState({
        .ready = true,
        .rollback = in.rollback,
        .hasPendingDraft = nodeHasPendingDraft<T>(in.notifier, in.state.get(), in.sessions, node->id()),
        .state = in.state.get(),
        .node = node,
    });
}

// The lookups as they stand now, read without watching.
template <class StackProvider>
[[nodiscard]] NodeSyncLookups<typename StackProvider::Value> readNodeSyncLookups(platform::state::Container& container,
                                                                                 const StackProvider& stack) {
    NodeSyncLookups<typename StackProvider::Value> in;
    const auto value = container.read(editor::editMindmapProvider);
    in.ready = nodeSyncReady(container.read(editor::routeMindmapEditorModeProvider),
                             container.read(editor::routeSpectrumIdProvider), value.valueOrNull());
    if (!in.ready) return in;
    in.rollback = container.read(editor::rollbackSwitchesProvider).isRollbackMode;
    in.state = std::make_shared<const editor::EditMindmapState>(*value.valueOrNull());
    in.notifier = std::to_address(container.read(editor::editMindmapProvider.notifier()));
    in.sessions = container.read(stack);
    return in;
}

// authorNodeSyncVisualStateProvider: a family keyed by the node record (by
// identity, so every new record of a node gets its own entry), disposed
// when no card watches it. It rebuilds when the route or the state's
// readiness, the rollback mode, the node's draft session or the node's
// sync inputs change, and its cards hear of it only when the value does.
// Its value is nodeSyncVisualStateFrom's over the same inputs.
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
            const bool rollback = ref.watch(editor::rollbackSwitchesProvider.select(editor::isRollbackModeOf));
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
