#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <optional>
#include <vector>

namespace editor {
class MindMapIndex;
}

// The order in which a reader works through the problem nodes: the most
// detailed problems at the ends of the tree first, then back up.
namespace workspace {

struct UnderstandingPathEntry {
    editor::NodePtr node;
    // 0 for a root.
    int depth = 0;
};

// The nodes of the index's root order, in order; ids without a node are
// skipped.
[[nodiscard]] std::vector<editor::NodePtr> rootNodesInOrder(const editor::MindMapIndex& index);

// Post-order from the roots over the index's children: a child before its
// parent, siblings in order. Sections and directories are walked through but
// not listed; a node reached again is skipped with its whole subtree, so a
// shared node is listed at its first visit and a cycle ends. An explicit
// stack: a very deep chain does not overflow.
[[nodiscard]] std::vector<UnderstandingPathEntry> buildUnderstandingPath(const editor::MindMapIndex& index);

// The list's header line.
[[nodiscard]] QString understandingPathHeader(int entryCount);
// A row's depth line; none for a root.
[[nodiscard]] std::optional<QString> understandingPathDepthText(int depth);
// A row's badge; none for a node without problems.
[[nodiscard]] std::optional<QString> understandingPathProblemCountText(const editor::models::ServerNode& node);

}  // namespace workspace
