#pragma once

#include "solution_flow/model/flow_records.h"

#include <QString>

#include <functional>
#include <optional>

// The link of a segment's first match claim to a child node: what its
// preview shows, and the two claim edits that set and clear it.
namespace solution_flow::model {

using editor::NodePtr;

// A claim target found by the caller's node lookup, with its sync state.
template <class SyncState>
struct ClaimTargetResolution {
    NodePtr node;
    SyncState syncState;
};

template <class SyncState>
struct MatchClaimPreviewState {
    bool hasToken = false;
    std::optional<QString> token;
    QString title;  // the token target's title, "关联节点" when empty
    std::optional<models::ServerNodeKind> kind;
    NodePtr node;  // the target by id (never for a token target)
    std::optional<SyncState> syncState;
};

// The preview of the first claim (none: no claim). The target node is looked
// up through `resolve` only when the claim names a node id and no token.
template <class SyncState>
[[nodiscard]] MatchClaimPreviewState<SyncState> matchClaimPreviewState(
    const models::SolutionMatchClaim* firstClaim,
    const std::function<std::optional<ClaimTargetResolution<SyncState>>(const Uuid&)>& resolve) {
    MatchClaimPreviewState<SyncState> state;
    if (firstClaim) {
        const QString token = firstClaim->targetNodeToken() ? firstClaim->targetNodeToken()->trimmed() : QString();
        state.hasToken = !token.isEmpty();
        if (state.hasToken) {
            state.token = token;
            state.title = firstClaim->targetNodeTitle() ? firstClaim->targetNodeTitle()->trimmed() : QString();
        }
        state.kind = firstClaim->targetNodeKind();
        if (firstClaim->targetSubtypeNodeId() && !state.hasToken && resolve)
            if (auto found = resolve(*firstClaim->targetSubtypeNodeId()); found && found->node) {
                state.node = found->node;
                state.syncState = std::move(found->syncState);
            }
    }
    if (state.title.isEmpty()) state.title = QStringLiteral("关联节点");
    return state;
}

// A new first claim naming the node (its relation kept, "ordered" without
// one; no stages, token, title or kind), the other claims after it.
[[nodiscard]] Claims linkFirstClaimTarget(const Claims& claims, const Uuid& nodeId);
// The first claim without its target and stages; the others kept; an empty
// list as it is.
[[nodiscard]] Claims unlinkFirstClaimTarget(const Claims& claims);

}  // namespace solution_flow::model
