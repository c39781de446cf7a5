#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/node_sessions/node_edit_session.h"

#include <optional>
#include <vector>

namespace platform::state {
class Container;
}

// A node's children as its open node edit session sees them: the mind map's
// structure plus the links the session holds pending. Read only from the
// session stack and the spectrum in edit, so the node editors, the card
// models and the child manager share them.
namespace editor {

using platform::state::Container;

class EditMindmapState;
class MindMapIndex;

// The open session of the node nearest the top of the stack, or null.
[[nodiscard]] NodeEditSessionPtr openSessionOfNode(Container& container, const Uuid& nodeId);

// The node as its open session drafts it, else the node itself.
[[nodiscard]] NodePtr currentDraftOf(Container& container, const NodePtr& node);

// The node's child ids: its children in the index (its own list when the
// index lacks it), then the seed's pending links not listed yet. Without a
// seed, the seed of the node's open session.
[[nodiscard]] std::vector<Uuid> childNodeIdsInDraft(const MindMapIndex& index, const models::ServerNode& node,
                                                    Container& container, const NodeEditSeed* seed = nullptr);
// The same for a node known by id, its session read from the stack; the
// index of the spectrum in edit, empty while it is loading.
[[nodiscard]] std::vector<Uuid> childNodeIdsInSessionStack(Container& container, const Uuid& nodeId,
                                                           const NodeEditSeed* seed = nullptr);
// Those children as nodes: from the index, else the spectrum in edit (a
// pending link to a node it does not hold is skipped). `draft` supplies the
// children of a node the index lacks.
[[nodiscard]] std::vector<NodePtr> childNodesInDraft(const NodePtr& draft, const MindMapIndex& index,
                                                     const models::ServerNode& node, Container& container);

// Every pending child link of the open sessions, bottom first.
[[nodiscard]] std::vector<Uuid> pendingChildLinksOfSessions(Container& container);
// Not a child of the managed node in the index, but a pending link of some
// open session.
[[nodiscard]] bool isPendingChildLink(const Uuid& childId, const MindMapIndex& index,
                                      const models::ServerNode& managedNode, Container& container);
// A pending node of the spectrum in edit's current snapshot.
[[nodiscard]] bool isPendingSnapshotNode(Container& container, const Uuid& nodeId);
// Removes the first pending link to the child from the sessions in stack
// order (bottom first) and refreshes the top session; true when one went.
bool removePendingChildLink(Container& container, const Uuid& childId);

// The node's first parent in the index, or none.
[[nodiscard]] NodePtr firstParentOf(const EditMindmapState& state, const Uuid& nodeId);

}  // namespace editor
