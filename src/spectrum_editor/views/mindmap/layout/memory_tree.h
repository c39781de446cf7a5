#pragma once

#include "spectrum_editor/views/mindmap/layout/tree_graph.h"

#include <QHash>

namespace mindmap::layout {

// A tree held in memory, for maps built from plain data (tests, benchmarks,
// previews of data that is not in an index). It takes whatever it is given,
// cycles and dangling ids included.
class MemoryTree final : public TreeSource {
public:
    // Adds the node, or replaces the node that has the same id.
    void addNode(const QString& id, NodeKind kind, QStringList childIds = {});
    void setRootIds(QStringList ids);
    [[nodiscard]] int nodeCount() const { return int(nodes_.size()); }

    [[nodiscard]] QStringList rootIds() const override { return roots_; }
    [[nodiscard]] std::optional<TreeNode> node(const QString& id) const override;
    [[nodiscard]] int nodeCountHint() const override { return nodeCount(); }
    // Resolved on the first layout after a change, then kept.
    [[nodiscard]] std::shared_ptr<const TreeGraph> graph() const override;

private:
    QHash<QString, TreeNode> nodes_;
    QStringList roots_;
    mutable std::shared_ptr<const TreeGraph> graph_;
};

}  // namespace mindmap::layout
