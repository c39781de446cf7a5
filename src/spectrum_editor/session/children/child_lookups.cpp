/*
 * Combines the parent-child structure in the mind map index with the child links waiting in the
 * seeds of the node edit sessions. The queries go through two small readers, one for the session
 * stack and one for the loaded state, which turn a disposed container into an empty result.
 * childNodeIdsInDraft does the merge, and the other child queries feed it a node or turn its ids
 * into nodes. Only removePendingChildLink changes anything: it edits a session's seed in place and
 * then refreshes the top session.
 */
#include "spectrum_editor/session/children/child_lookups.h"

#include "platform/state/container.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <algorithm>

namespace editor {

namespace {

// Asks exists() first, so a mere lookup does not bring the stack provider into being. The entries
// are pointers, so a change to a seed reached through the returned stack is a change to the
// session's own seed.
NodeEditSessionStack sessionsOf(Container& container) {
    if (container.isDisposed() || !container.exists(nodeEditSessionStackProvider)) return {};
    return container.read(nodeEditSessionStackProvider);
}

std::optional<EditMindmapState> loadedState(Container& container) {
    if (container.isDisposed()) return std::nullopt;
    return container.read(editMindmapProvider.notifier())->currentState();
}

bool listed(const std::vector<Uuid>& ids, const Uuid& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

NodeEditSessionPtr openSessionOfNode(Container& container, const Uuid& nodeId) {
    const auto sessions = sessionsOf(container);
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it)
        if ((*it)->nodeId() == nodeId && (*it)->isOpen()) return *it;
    return nullptr;
}

NodePtr currentDraftOf(Container& container, const NodePtr& node) {
    const auto session = node ? openSessionOfNode(container, node->id()) : nullptr;
    if (!session) return node;
    const auto draft = session->draftNode ? session->draftNode() : nullptr;
    return draft ? draft : session->node;
}

std::vector<Uuid> childNodeIdsInDraft(const MindMapIndex& index, const models::ServerNode& node, Container& container,
                                      const NodeEditSeed* seed) {
    // Membership in the index decides, not the number of children: an indexed node without
    // children gives an empty list here, even if its own childrenIds() has entries.
    std::vector<Uuid> ids;
    if (index.contains(node.id())) {
        for (const auto& child : index.children(node.id())) ids.push_back(child->id());
    } else {
        ids = node.childrenIds();
    }
    // Declared outside the if because seed becomes a raw pointer into this session's seed, which
    // the loop below still reads.
    NodeEditSessionPtr session;
    if (!seed) {
        session = openSessionOfNode(container, node.id());
        if (session) seed = session->seed.get();
    }
    // With B and C pending and A and B already listed, the result is A, B, C: known children keep
    // their order and a link is not listed twice.
    if (seed)
        for (const auto& link : seed->pendingChildLinks)
            if (!listed(ids, link)) ids.push_back(link);
    return ids;
}

std::vector<Uuid> childNodeIdsInSessionStack(Container& container, const Uuid& nodeId, const NodeEditSeed* seed) {
    const auto state = loadedState(container);
    if (!state) return {};
    const auto& index = state->mindMapIndex();
    const auto node = state->findNode(nodeId);
    if (!node) {
        const auto session = openSessionOfNode(container, nodeId);
        if (!session) return {};
        return childNodeIdsInDraft(index, *session->node, container, seed);
    }
    return childNodeIdsInDraft(index, *node, container, seed);
}

std::vector<NodePtr> childNodesInDraft(const NodePtr& draft, const MindMapIndex& index, const models::ServerNode& node,
                                       Container& container) {
    const auto ids = childNodeIdsInDraft(index, index.contains(node.id()) || !draft ? node : *draft, container);
    const auto state = loadedState(container);
    std::vector<NodePtr> children;
    for (const auto& id : ids) {
        auto child = index.node(id);
        if (!child && state) child = state->findNode(id);
        if (child) children.push_back(std::move(child));
    }
    return children;
}

// Takes the sessions straight from the stack, without the isOpen() test of openSessionOfNode. An
// id pending in two sessions appears twice.
std::vector<Uuid> pendingChildLinksOfSessions(Container& container) {
    std::vector<Uuid> links;
    for (const auto& session : sessionsOf(container))
        for (const auto& link : session->seed->pendingChildLinks) links.push_back(link);
    return links;
}

bool isPendingChildLink(const Uuid& childId, const MindMapIndex& index, const models::ServerNode& managedNode,
                        Container& container) {
    const auto& children = index.children(managedNode.id());
    const bool inIndex = std::any_of(children.begin(), children.end(),
                                     [&](const NodePtr& child) { return child->id() == childId; });
    return !inIndex && listed(pendingChildLinksOfSessions(container), childId);
}

bool isPendingSnapshotNode(Container& container, const Uuid& nodeId) {
    const auto state = loadedState(container);
    return state && state->snapshot().pendingNodeIds().contains(nodeId);
}

bool removePendingChildLink(Container& container, const Uuid& childId) {
    // Stops at the first match, so the same child pending in a later session stays pending there.
    for (const auto& session : sessionsOf(container)) {
        auto& links = session->seed->pendingChildLinks;
        const auto at = std::find(links.begin(), links.end(), childId);
        if (at == links.end()) continue;
        links.erase(at);
        refreshTopSessionIfAny(container);
        return true;
    }
    return false;
}

NodePtr firstParentOf(const EditMindmapState& state, const Uuid& nodeId) {
    const auto& parents = state.mindMapIndex().parents(nodeId);
    return parents.empty() ? nullptr : parents.front();
}

}  // namespace editor
