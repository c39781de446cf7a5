#include "spectrum_editor/views/mindmap/layout/memory_tree.h"

namespace mindmap::layout {

void MemoryTree::addNode(const QString& id, NodeKind kind, QStringList childIds) {
    nodes_.insert(id, TreeNode{kind, std::move(childIds)});
}

std::optional<TreeNode> MemoryTree::node(const QString& id) const {
    const auto it = nodes_.constFind(id);
    if (it == nodes_.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace mindmap::layout
