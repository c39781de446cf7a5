#pragma once

#include "platform/state/notifier.h"
#include "platform/state/subscription.h"
#include "spectrum_editor/session/node_sessions/node_edit_session.h"

#include <QString>

#include <map>
#include <optional>

namespace platform::state {
class Container;
}

namespace editor {

// Who pins the session stack.
enum class NodeEditSessionStackPinAnchor { authorWorkspace, mindmapEditRoute, nodeEditPageScaffold };
// "NodeEditSessionStackPinAnchor." and the name.
[[nodiscard]] QString toText(NodeEditSessionStackPinAnchor anchor);

// Pin counts by anchor; an anchor whose count reaches 0 leaves the map.
struct NodeEditSessionStackPinRegistry {
    std::map<NodeEditSessionStackPinAnchor, int> counts;

    [[nodiscard]] int total() const;
    [[nodiscard]] NodeEditSessionStackPinRegistry pinned(NodeEditSessionStackPinAnchor anchor) const;
    // Unpinning an anchor without pins changes nothing.
    [[nodiscard]] NodeEditSessionStackPinRegistry unpinned(NodeEditSessionStackPinAnchor anchor) const;
    friend bool operator==(const NodeEditSessionStackPinRegistry&, const NodeEditSessionStackPinRegistry&) = default;
};

class NodeEditSessionStackPinRegistryNotifier : public platform::state::Notifier<NodeEditSessionStackPinRegistry> {
public:
    NodeEditSessionStackPinRegistry build() override { return {}; }
    void pin(NodeEditSessionStackPinAnchor anchor) { setState(state().pinned(anchor)); }
    void unpin(NodeEditSessionStackPinAnchor anchor) { setState(state().unpinned(anchor)); }
};

// The open node editors' sessions. Auto-dispose, but kept alive while the
// pin registry's total is 1 or more.
class NodeEditSessionStackNotifier : public platform::state::Notifier<NodeEditSessionStack> {
public:
    NodeEditSessionStack build() override;

    // Removes every session of the same node, then puts this one on top.
    // Every removal closes the sessions it takes off.
    void push(NodeEditSessionPtr session);
    void removeForNode(const Uuid& nodeId);
    // Removes the node's session of this serial only: an editor that goes
    // leaves the session of a newer editor of the same node alone.
    void removeSession(const Uuid& nodeId, qint64 serial);
    // Replaces the top session by a copy of itself, so that every watcher of
    // the stack is told of a change; nothing on an empty stack.
    void refreshTop();
    void clear();

private:
    void followPins(int total);
    std::optional<platform::state::KeepAliveLink> keepAlive_;
};

extern const platform::state::NotifierProvider<NodeEditSessionStackPinRegistryNotifier>
    nodeEditSessionStackPinRegistryProvider;
extern const platform::state::NotifierProvider<NodeEditSessionStackNotifier> nodeEditSessionStackProvider;

// The stack's refresh top, when the container holds a stack at all.
void refreshTopSessionIfAny(platform::state::Container& container);
// Closes every session of the node (a node that is gone).
void removeSessionsOfNode(platform::state::Container& container, const Uuid& nodeId);

}  // namespace editor
