#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace mindmap::layout {

// What the layout needs to know of a node's kind: a directory hangs its
// children on an axis below its card, the others put them in a column.
enum class NodeKind : std::uint8_t { problem, section, directory };

// The tree a mind map is drawn from, read through the three questions the map
// asks. An adapter over the editing session's node index answers them in the
// program; tests and benchmarks use `MemoryTree`.
//
// The source may be any graph: an id may be missing, a child may be listed
// twice, a node may have several parents and the edges may form cycles. The
// layout copes with all of these; the source only reports what it holds.
class TreeSource {
public:
    virtual ~TreeSource() = default;

    // The root entries in root order. An entry may name a node the source lacks.
    [[nodiscard]] virtual QStringList rootIds() const = 0;
    // The kind of the node with this id, or none when the source has no such node.
    [[nodiscard]] virtual std::optional<NodeKind> kindOf(const QString& id) const = 0;
    // The node's children in child order; an empty list (also for an unknown
    // id) means a leaf.
    [[nodiscard]] virtual QStringList childIdsOf(const QString& id) const = 0;
};

}  // namespace mindmap::layout
