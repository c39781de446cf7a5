#pragma once

#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/node_sessions/node_edit_session.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <any>
#include <memory>
#include <vector>

namespace platform::richtext {
class EmbedView;
struct EmbedViewContext;
}

namespace editor {

class MindMapIndex;

// A referenced node as an editor shows it: the node as its open session
// drafts it (a placeholder carrying only the id when the node is gone), the
// index it was found in and the open session, if any.
struct ResolvedNodeView {
    NodePtr node;
    bool placeholder = false;
    std::shared_ptr<const MindMapIndex> index;
    NodeEditSessionPtr session;
};

// What the node-reference view is built from: the referenced node's
// arguments, its resolution, and a way to resolve again later (after an
// edit of the node).
struct NodeReferenceViewRequest {
    PreviewContentArgs args;
    ResolvedNodeView resolved;
    std::function<ResolvedNodeView()> resolveAgain;
};

// How the editors and embeds of a node editor page reach the spectrum in
// edit: resolving node references, their views, opening a referenced node
// and the edit flow's notices. Installed per editor scope.
class NodeEmbedResolver {
public:
    virtual ~NodeEmbedResolver() = default;

    // The node `nodeId` as seen from the page of `host`.
    [[nodiscard]] virtual ResolvedNodeView resolve(const PreviewContentArgs& host, const Uuid& nodeId) = 0;
    // The reference's view (the body editors' slot), or null for the
    // builder's own chip.
    [[nodiscard]] virtual std::unique_ptr<platform::richtext::EmbedView> referenceView(
        NodeReferenceViewRequest request, const platform::richtext::EmbedViewContext& context) = 0;
    // Opens the referenced node's editor over `context`; its commit goes to
    // `onCommit`. Completes when the editor closes.
    virtual QCoro::Task<> openNode(QWidget* context, PreviewContentArgs args, std::any extra,
                                   NodeEditCommit onCommit) = 0;
    // An edited node written back into the structure.
    virtual void nodeChanged(const NodePtr& node) = 0;
    // A node's flows merged into the structure's.
    virtual void mergeFlows(const NodePtr& node, const std::vector<FlowPtr>& flows) = 0;
    // Child links an edit left pending.
    virtual void pendingChildLinksChanged(const std::vector<Uuid>& links) = 0;
    virtual QCoro::Task<> nodeListChanged(std::vector<NodePtr> nodes, int position) = 0;
    virtual QCoro::Task<> editorClosed() = 0;
    // The node of that id as the spectrum in edit holds it, or null.
    [[nodiscard]] virtual NodePtr nodeById(const Uuid& nodeId) = 0;
};

}  // namespace editor
