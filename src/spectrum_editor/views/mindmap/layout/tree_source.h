#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace mindmap::layout {

// What the layout needs to know of a node's kind: a directory hangs its
// children on an axis below its card, the others put them in a column.
enum class NodeKind : std::uint8_t { problem, section, directory };

class TreeGraph;

// A node as the layout reads it: its kind and its children's ids in child
// order, where an empty list means a leaf.
struct TreeNode {
    NodeKind kind = NodeKind::problem;
    QStringList childIds;
};

// The tree a mind map is drawn from, read through the questions the map asks:
// the root entries, and a node by id. An adapter over the editing session's
// node index answers them in the program; tests and benchmarks use
// `MemoryTree`.
//
// The source may be any graph: an id may name no node, a child may be listed
// twice, a node may have several parents and the edges may form cycles. The
// layout copes with all of these; the source only reports what it holds.
class TreeSource {
public:
    virtual ~TreeSource() = default;

    // The root entries in root order. An entry may name a node the source lacks.
    [[nodiscard]] virtual QStringList rootIds() const = 0;
    // The node with this id, or none when the source has no such node.
    [[nodiscard]] virtual std::optional<TreeNode> node(const QString& id) const = 0;
    // About how many nodes the source holds, or 0 when it cannot tell. Lets a
    // first layout reserve its arrays once instead of growing them.
    [[nodiscard]] virtual int nodeCountHint() const { return 0; }
    // The nodes the roots reach, numbered (`TreeGraph::resolve`). The layout
    // asks once per build; this answer resolves afresh each time, asking for
    // each reachable node once. A source that never changes resolves once and
    // hands out the same graph.
    [[nodiscard]] virtual std::shared_ptr<const TreeGraph> graph() const;
};

}  // namespace mindmap::layout
