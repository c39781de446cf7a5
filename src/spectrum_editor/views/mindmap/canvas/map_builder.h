#pragma once

#include "platform/ui/theme.h"
#include "spectrum_editor/session/highlights/rollback_state.h"
#include "spectrum_editor/views/mindmap/canvas/map_painter.h"
#include "spectrum_editor/views/mindmap/layout/branch_line.h"
#include "spectrum_editor/views/mindmap/layout/mindmap_layout.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

// A node record drawn under a parent record (a root under itself), by
// identity: records never change, so a pair that is still there names the
// same card and line inputs.
using RecordPair = std::pair<const void*, const void*>;
struct RecordPairHash {
    std::size_t operator()(const RecordPair& pair) const noexcept {
        return std::hash<const void*>()(pair.first) * 31 ^ std::hash<const void*>()(pair.second);
    }
};
// The line styles a build resolved, by the place of the line's child (none
// for a root); empty without a resolver.
using LineSpecs = std::vector<std::optional<layout::StructureEdgeStyle>>;

// The last build, lent to the next so that what did not change is not built
// again: a place whose node and parent are the same records as at a place
// of the last build, and whose node id is not in `changedIds`, takes that
// place's card and measurement; a line between two such records takes its
// style. The records stay alive through `source`.
struct MapReuse {
    const MindMapIndexSource* source = nullptr;
    const layout::MindmapLayout* layout = nullptr;
    const MapCards* cards = nullptr;
    const LineSpecs* lineSpecs = nullptr;
    const std::unordered_set<editor::Uuid>* changedIds = nullptr;
};

// What one build of the map reads.
struct MapSpec {
    std::shared_ptr<const MindMapIndexSource> source;
    QWidget* context = nullptr;
    MindmapNodeBuilder nodeBuilder;
    const editor::DiffHighlights* diffStatuses = nullptr;
    MindmapLineSpecResolver lineSpecResolver;
    bool showOrderNumbers = true;
    // None: every card and line is built afresh.
    std::optional<MapReuse> reuse;
};

struct BuiltMap {
    layout::MindmapLayout layout;
    MapCards cards;
    LineSpecs lineSpecs;
    // The cards taken from the last build.
    int reusedCards = 0;
};

// Builds and lays out the whole map: one card per node and parent from the
// node builder (or the last build, as `spec.reuse` allows), measured through
// `cache` (once per record and size inputs), lines from the resolver, the
// diff colours and the order numbers. The layout itself is always made
// whole: its passes are plain loops over flat arrays, a small part of a
// build beside making the cards. `spare` lends its storage to the new layout.
[[nodiscard]] BuiltMap buildMap(const MapSpec& spec, cards::NodeCardCache& cache, const platform::ui::Theme& theme,
                                layout::MindmapLayout&& spare = layout::MindmapLayout());

}  // namespace mindmap::canvas
