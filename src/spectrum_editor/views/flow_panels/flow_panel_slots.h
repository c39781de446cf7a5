#pragma once

#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/scope/node_embed_resolver.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace platform::state {
class Container;
}

// The views of later issues that the flow panels place. Each shows an empty
// area (or, for the commit, applies nothing) until its owner registers it.
namespace workspace {

// What the child-node manager's sheet form is built from.
struct ChildNodeManagerSheetRequest {
    editor::PreviewContentArgs args;
    editor::NodePtr resolved;
    editor::NodePtr draft;
    std::shared_ptr<const editor::MindMapIndex> index;
    editor::Uuid nodeId;
    // Always on here: the manager stays in its narrow layout.
    bool embedded = true;
};

// A referenced node's commit after its editor confirmed, with the flow
// check; the callbacks forward to the scope's resolver with the button's
// context.
struct ChildNodeCommitRequest {
    QWidget* context = nullptr;
    editor::NodeEditResult result;
    std::function<editor::ResolvedNodeView()> resolveSession;
    std::function<QCoro::Task<>(std::vector<editor::NodePtr> nodes, int position)> forwardListAt;
    std::function<QCoro::Task<>()> forwardClose;
    std::function<QCoro::Task<>(std::vector<editor::NodePtr> nodes)> forwardList;
    std::function<void(editor::NodePtr node)> forwardNode;
    // The child links the editor left pending, in one call.
    std::function<void(std::vector<editor::Uuid> links)> forwardPendingLinks;
    // The node's flows merged into the structure's.
    std::function<void(editor::NodePtr node, std::vector<editor::FlowPtr> flows)> forwardFlows;
    std::function<editor::NodePtr(editor::Uuid nodeId)> queryNodeId;
};

struct FlowPanelSlots {
    // The child-node manager's sheet view (the node body editors).
    std::function<QWidget*(platform::state::Container& container, ChildNodeManagerSheetRequest request)>
        childNodeManagerSheet;
    // The flow-checked commit of an edited referenced node (the clue tools
    // of the flow editor page).
    std::function<QCoro::Task<>(ChildNodeCommitRequest request)> commitEditedChildNode;
};
[[nodiscard]] FlowPanelSlots& flowPanelSlots();

}  // namespace workspace
