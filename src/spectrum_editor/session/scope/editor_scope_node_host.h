#pragma once

#include "spectrum_editor/session/scope/node_embed_resolver.h"

namespace platform::state {
class Container;
}

namespace editor {

// The node embed resolver of a node editor page's scope, over the spectrum
// in edit: a written-back node is one content-restore step, flows merge by
// scope key, a referenced node opens in the node edit page, and a node list
// change or a closed editor needs nothing here. No operation of the editors
// leaves child links pending, so a non-empty list is refused with a
// platform::ArgumentError rather than dropped.
class EditorScopeNodeHost final : public NodeEmbedResolver {
public:
    explicit EditorScopeNodeHost(platform::state::Container& container) : container_(&container) {}

    [[nodiscard]] ResolvedNodeView resolve(const PreviewContentArgs& host, const Uuid& nodeId) override;
    [[nodiscard]] std::unique_ptr<platform::richtext::EmbedView> referenceView(
        NodeReferenceViewRequest request, const platform::richtext::EmbedViewContext& context) override;
    QCoro::Task<> openNode(QWidget* context, PreviewContentArgs args, std::any extra, NodeEditCommit onCommit) override;
    void nodeChanged(const NodePtr& node) override;
    void mergeFlows(const NodePtr& node, const std::vector<FlowPtr>& flows) override;
    void pendingChildLinksChanged(const std::vector<Uuid>& links) override;
    QCoro::Task<> nodeListChanged(std::vector<NodePtr> nodes, int position) override;
    QCoro::Task<> editorClosed() override;
    [[nodiscard]] NodePtr nodeById(const Uuid& nodeId) override;

private:
    platform::state::Container* container_;
};

}  // namespace editor
