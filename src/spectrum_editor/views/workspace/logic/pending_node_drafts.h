#pragma once

#include "platform/state/provider.h"
#include "platform/state/provider_options.h"
#include "platform/state/ref.h"
#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QString>

#include <concepts>
#include <memory>
#include <utility>
#include <vector>

// Which nodes hold changes in an open node edit session that are not yet in
// the map. What this reads of a session is named by a traits type, which the
// editing session gives beside its session stack:
//
//     struct NodeEditDraftAccess {
//         using Session = NodeEditSession;
//         static const Uuid& nodeId(const NodeEditSession& session);
//         // The session's seed holds child links or flows not yet applied.
//         static bool seedHasPendingDraft(const NodeEditSession& session);
//         // DraftDetectionMixin.sessionHasPendingDraft; the notifier is null
//         // while no edit state is mounted.
//         static bool sessionHasPendingDraft(EditMindmapNotifier* notifier, const EditMindmapState& state,
//                                            const NodeEditSession& session);
//     };
//
// The stack is a list of shared pointers to sessions, the top last; a
// session's identity is its object.
namespace workspace {

template <class T>
concept NodeEditDraftAccess =
    requires(const typename T::Session& session, editor::EditMindmapNotifier* notifier,
             const editor::EditMindmapState& state) {
        { T::nodeId(session) } -> std::convertible_to<editor::Uuid>;
        { T::seedHasPendingDraft(session) } -> std::convertible_to<bool>;
        { T::sessionHasPendingDraft(notifier, state, session) } -> std::convertible_to<bool>;
    };

// The first session of the node from the bottom, or null.
template <NodeEditDraftAccess T, class Stack>
[[nodiscard]] const typename Stack::value_type* firstSessionOf(const Stack& sessions, const editor::Uuid& nodeId) {
    for (const auto& session : sessions)
        if (session && T::nodeId(*session) == nodeId) return &session;
    return nullptr;
}

// The one answer to "does this node hold a pending draft": false without a
// state or without a session of the node; else the first session of the
// node decides.
template <NodeEditDraftAccess T, class Stack>
[[nodiscard]] bool nodeHasPendingDraft(editor::EditMindmapNotifier* notifier, const editor::EditMindmapState* state,
                                       const Stack& sessions, const editor::Uuid& nodeId) {
    if (!state || sessions.empty()) return false;
    const auto* session = firstSessionOf<T>(sessions, nodeId);
    return session && T::sessionHasPendingDraft(notifier, *state, **session);
}

// The nodes of every session with a pending draft.
template <NodeEditDraftAccess T, class Stack>
[[nodiscard]] editor::IdSet pendingDraftNodeIds(editor::EditMindmapNotifier* notifier,
                                                const editor::EditMindmapState* state, const Stack& sessions) {
    if (!state) return {};
    std::vector<editor::Uuid> ids;
    for (const auto& session : sessions)
        if (session && T::sessionHasPendingDraft(notifier, *state, *session)) ids.push_back(T::nodeId(*session));
    return editor::IdSet::of(ids);
}

// What of the stack one node's flag depends on: which session of the node
// comes first and whether its seed holds pending links or flows. It changes
// only when such a session opens or closes or its seed changes.
struct NodeDraftSessionKey {
    const void* session = nullptr;
    bool seedHasPendingDraft = false;
    friend bool operator==(const NodeDraftSessionKey&, const NodeDraftSessionKey&) = default;
};

// The edit state's notifier once a state is there (the draft detection reads
// which nodes were edited since the last save), else null.
[[nodiscard]] inline editor::EditMindmapNotifier* mountedEditNotifier(
    platform::state::Ref& ref, const platform::state::AsyncValue<editor::EditMindmapState>& state) {
    if (!state.valueOrNull()) return nullptr;
    return std::to_address(ref.read(editor::editMindmapProvider.notifier()));
}

template <NodeEditDraftAccess T, class Stack>
[[nodiscard]] NodeDraftSessionKey nodeDraftSessionKey(const Stack& sessions, const editor::Uuid& nodeId) {
    const auto* session = firstSessionOf<T>(sessions, nodeId);
    if (!session) return {};
    return {std::to_address(*session), static_cast<bool>(T::seedHasPendingDraft(**session))};
}

// pendingDraftNodeIdsProvider over the session stack: recomputed on every
// change of the stack or the edit state; its watchers hear of it only when
// the set changes.
template <NodeEditDraftAccess T, class StackProvider>
[[nodiscard]] auto makePendingDraftNodeIdsProvider(QString name, StackProvider stack) {
    return platform::state::Provider<editor::IdSet>(
        std::move(name),
        [stack](platform::state::Ref& ref) -> editor::IdSet {
            const auto sessions = ref.watch(stack);
            if (sessions.empty()) return {};
            const auto state = ref.watch(editor::editMindmapProvider);
            return pendingDraftNodeIds<T>(mountedEditNotifier(ref, state), state.valueOrNull(), sessions);
        },
        platform::state::kAutoDispose);
}

}  // namespace workspace
