/*
 * Turns a source's tree, asked for by string ids, into three flat arrays of numbers. Resolving
 * walks breadth first: the node array doubles as the queue, since a node takes the next number
 * when it is first met and the loop visits numbers in that order. The constructor takes arrays
 * numbered elsewhere and checks them, because the accessors index without checking.
 */
#include "spectrum_editor/views/mindmap/layout/tree_graph.h"

#include "platform/core/failure.h"

#include <QHash>

#include <algorithm>

namespace mindmap::layout {

std::shared_ptr<const TreeGraph> TreeSource::graph() const {
    return std::make_shared<const TreeGraph>(TreeGraph::resolve(*this));
}

TreeGraph::TreeGraph(std::vector<Node> nodes, std::vector<int> children, std::vector<int> roots)
    : nodes_(std::move(nodes)), children_(std::move(children)), roots_(std::move(roots)) {
    const auto count = int(nodes_.size());
    const auto inRange = [count](int number) { return number >= 0 && number < count; };
    for (const auto& node : nodes_) {
        // Negative values are refused before the casts: -1 cast to size_t and added to a count of
        // 1 would wrap to 0 and pass.
        if (node.firstChild < 0 || node.childCount < 0 ||
            std::size_t(node.firstChild) + std::size_t(node.childCount) > children_.size()) {
            throw platform::ArgumentError(QStringLiteral("A tree graph's child range lies outside its child list."));
        }
    }
    if (!std::all_of(children_.begin(), children_.end(), inRange) || !std::all_of(roots_.begin(), roots_.end(), inRange)) {
        throw platform::ArgumentError(QStringLiteral("A tree graph names a node it does not hold."));
    }
}

TreeGraph TreeGraph::resolve(const TreeSource& source) {
    TreeGraph graph;
    const int hint = source.nodeCountHint();
    if (hint > 0) {
        graph.nodes_.reserve(std::size_t(hint));
        graph.children_.reserve(std::size_t(hint));
    }
    // -1: the source holds no such node.
    QHash<QString, int> numbers;
    numbers.reserve(hint);
    // Child lists wait until their node's turn, so that each node's children
    // stand together in the child numbers.
    std::vector<QStringList> pending;
    // Answers an id's number, asking the source on first sight. A miss is stored as -1, so a
    // missing id named by many parents is asked for once too.
    const auto numberOf = [&](const QString& id) {
        const auto it = numbers.constFind(id);
        if (it != numbers.cend()) return *it;
        auto found = source.node(id);
        if (!found) {
            numbers.insert(id, -1);
            return -1;
        }
        const int number = int(graph.nodes_.size());
        // `nodes_` and `pending` grow together, so a number indexes both.
        graph.nodes_.push_back(Node{id, found->kind, 0, 0});
        pending.push_back(std::move(found->childIds));
        numbers.insert(id, number);
        return number;
    };

    for (const auto& id : source.rootIds()) {
        if (const int number = numberOf(id); number >= 0) graph.roots_.push_back(number);
    }
    for (int next = 0; next < int(graph.nodes_.size()); ++next) {
        // The list is taken out first: `numberOf` may grow `pending` and move its elements during
        // the loop.
        const QStringList ids = std::exchange(pending[std::size_t(next)], {});
        const int first = int(graph.children_.size());
        for (const auto& childId : ids) {
            if (const int child = numberOf(childId); child >= 0) graph.children_.push_back(child);
        }
        // Fetched after the loop for the same reason, as `nodes_` may have been reallocated.
        // Children B, X, B with X missing give the range two entries, both B's number.
        auto& node = graph.nodes_[std::size_t(next)];
        node.firstChild = first;
        node.childCount = int(graph.children_.size()) - first;
    }
    return graph;
}

}  // namespace mindmap::layout
