#pragma once

#include "spectrum_editor/session/common/indexed_list.h"
#include "spectrum_editor/session/common/records.h"

namespace editor {

struct NodeIdKey {
    using Key = Uuid;
    static Uuid keyOf(const NodePtr& node) { return node->id(); }
};

// A snapshot's nodes with the position of the first node of each id.
using NodeList = IndexedList<NodePtr, NodeIdKey>;

}  // namespace editor
