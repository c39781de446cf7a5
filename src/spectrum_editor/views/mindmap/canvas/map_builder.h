#pragma once

#include "platform/ui/theme.h"
#include "spectrum_editor/session/highlights/rollback_state.h"
#include "spectrum_editor/views/mindmap/canvas/map_painter.h"
#include "spectrum_editor/views/mindmap/layout/branch_line.h"
#include "spectrum_editor/views/mindmap/layout/mindmap_layout.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace mindmap::canvas {

class MindMapIndexSource;

// The card of a node where it is drawn under `parent` (the root itself for a
// root). The card's node, when left null, is the node.
using MindmapNodeBuilder =
    std::function<cards::MindmapNodeCard(QWidget* context, const editor::NodePtr& node, const editor::NodePtr& parent)>;
// The caller's colour, style and width of the line from parent to child.
using MindmapLineSpecResolver = std::function<std::optional<layout::StructureEdgeStyle>(
    QWidget* context, const editor::NodePtr& parent, const editor::NodePtr& child)>;

// What one build of the map reads.
struct MapSpec {
    std::shared_ptr<const MindMapIndexSource> source;
    QWidget* context = nullptr;
    MindmapNodeBuilder nodeBuilder;
    const editor::DiffHighlights* diffStatuses = nullptr;
    MindmapLineSpecResolver lineSpecResolver;
    bool showOrderNumbers = true;
};

struct BuiltMap {
    layout::MindmapLayout layout;
    MapCards cards;
};

// Builds and lays out the whole map: one card per node and parent from the
// node builder, measured through `cache` (once per record and size inputs),
// lines from the resolver, the diff colours and the order numbers. `spare`
// lends its storage to the new layout.
[[nodiscard]] BuiltMap buildMap(const MapSpec& spec, cards::NodeCardCache& cache, const platform::ui::Theme& theme,
                                layout::MindmapLayout&& spare = layout::MindmapLayout());

}  // namespace mindmap::canvas
