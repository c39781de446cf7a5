/*
 * Keeps nodes and root ids in hash and list form and resolves them into one shared graph on
 * demand; both setters drop that graph.
 */
#include "spectrum_editor/views/mindmap/layout/memory_tree.h"

namespace mindmap::layout {

void MemoryTree::addNode(const QString& id, NodeKind kind, QStringList childIds) {
    nodes_.insert(id, TreeNode{kind, std::move(childIds)});
    // Whoever still holds the former graph keeps it alive and unchanged.
    graph_.reset();
}

void MemoryTree::setRootIds(QStringList ids) {
    roots_ = std::move(ids);
    graph_.reset();
}

std::optional<TreeNode> MemoryTree::node(const QString& id) const {
    const auto it = nodes_.constFind(id);
    if (it == nodes_.constEnd()) return std::nullopt;
    return *it;
}

std::shared_ptr<const TreeGraph> MemoryTree::graph() const {
    if (!graph_) graph_ = std::make_shared<const TreeGraph>(TreeGraph::resolve(*this));
    return graph_;
}

}  // namespace mindmap::layout
