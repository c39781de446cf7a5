#pragma once

#include "protocol/uuid.h"

#include <optional>

namespace editor {

// One link of the mind map: a child under a parent (none for a root) at its
// 1-based place among the parent's children, or among the roots.
struct MindMapEdge {
    protocol::Uuid childId;
    std::optional<protocol::Uuid> parentId;
    int order = 0;

    friend bool operator==(const MindMapEdge&, const MindMapEdge&) = default;
};

}  // namespace editor
