#pragma once

#include "spectrum_editor/views/mindmap/layout/argb.h"
#include "spectrum_editor/views/mindmap/layout/branch_line.h"
#include "spectrum_editor/views/mindmap/layout/layout_boxes.h"
#include "spectrum_editor/views/mindmap/layout/tree_source.h"

#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

namespace mindmap::layout {

// Shared descendants that double at every level would make the drawing
// exponential; past this many cards the map draws the remaining nodes as leaves.
inline constexpr int kMaxDrawnCards = 200000;

// What a map is laid out from: the tree, and what the view decides about each
// node and line.
struct LayoutInputs {
    const TreeSource* tree = nullptr;
    // The size of a node's card at a place (its node and the parent it is
    // drawn under, the node itself for a root) with the place's index in the
    // layout's places. Called once per drawn card, in paint order. Required.
    std::function<QSizeF(const NodePlace& place, int placeIndex)> cardSize;
    bool showOrderNumbers = true;
    // The size of a number's text, without the padding the row adds after it.
    // Required while order numbers show.
    std::function<QSizeF(int number)> orderNumberSize;
    // The colour of trunks, stubs and directory connectors, and the last
    // fallback of a line's colour.
    Argb connectorColor;
    // The node's diff status colour, or none. Optional.
    std::function<std::optional<Argb>(const QString& nodeId)> diffStatusColor;
    // The caller's style for the line from parent to child, or none. Optional.
    std::function<std::optional<StructureEdgeStyle>(const QString& parentId, const QString& childId)> lineSpec;
    int maxDrawnCards = kMaxDrawnCards;
};

}  // namespace mindmap::layout
