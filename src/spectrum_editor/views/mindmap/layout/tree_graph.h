#pragma once

#include "spectrum_editor/views/mindmap/layout/tree_source.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

namespace mindmap::layout {

// A tree source's nodes numbered once: every node the roots reach gets a
// number, and every child list becomes the numbers of the children the source
// holds, in child order (a child listed twice stays twice, a missing one is
// left out, so the positions of the others close up). The layout walks these
// numbers and never looks an id up while it builds; a source that never
// changes keeps its graph and lends it to every rebuild.
class TreeGraph {
public:
    struct Node {
        QString id;
        NodeKind kind = NodeKind::problem;
        int firstChild = 0;  // into the graph's child numbers
        int childCount = 0;
    };

    // Asks the source for each reachable node once, breadth first from the
    // roots; cycles and shared children are numbered once.
    [[nodiscard]] static TreeGraph resolve(const TreeSource& source);

    TreeGraph() = default;
    // A graph a source numbered itself: each node's children are the range
    // [firstChild, firstChild + childCount) of `children`. Throws
    // platform::ArgumentError when a range or a number lies outside.
    TreeGraph(std::vector<Node> nodes, std::vector<int> children, std::vector<int> roots);

    [[nodiscard]] std::span<const int> roots() const { return roots_; }
    [[nodiscard]] int size() const { return int(nodes_.size()); }
    [[nodiscard]] const Node& node(int number) const { return nodes_[std::size_t(number)]; }
    [[nodiscard]] std::span<const int> childrenOf(int number) const {
        const auto& n = node(number);
        return std::span<const int>(children_).subspan(std::size_t(n.firstChild), std::size_t(n.childCount));
    }

private:
    std::vector<Node> nodes_;
    std::vector<int> children_;
    std::vector<int> roots_;
};

}  // namespace mindmap::layout
