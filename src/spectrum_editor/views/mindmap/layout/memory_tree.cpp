#include "spectrum_editor/views/mindmap/layout/memory_tree.h"

namespace mindmap::layout {

void MemoryTree::addNode(const QString& id, NodeKind kind, QStringList childIds) {
    nodes_.insert(id, Node{kind, std::move(childIds)});
}

std::optional<NodeKind> MemoryTree::kindOf(const QString& id) const {
    const auto it = nodes_.constFind(id);
    if (it == nodes_.constEnd()) return std::nullopt;
    return it->kind;
}

QStringList MemoryTree::childIdsOf(const QString& id) const {
    const auto it = nodes_.constFind(id);
    return it == nodes_.constEnd() ? QStringList{} : it->children;
}

}  // namespace mindmap::layout
