#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/session/highlights/rollback_state.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/views/mindmap/canvas/map_builder.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_viewport.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_card.h"
#include "spectrum_editor/views/mindmap/cards/node_card_painter.h"
#include "spectrum_editor/views/mindmap/layout/branch_line.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <unordered_set>

#include <cstdint>
#include <functional>
#include <memory>

class QStackedLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace mindmap::canvas {

class MindmapCanvas;
class MindMapIndexSource;

using layout::MindmapBranchLineStyle;
using layout::StructureEdgeStyle;

// `edit` in the workspace, `preview` everywhere else; it matters only for
// the empty state.
enum class MindmapType : std::uint8_t { edit, preview };

struct MindmapViewConfig {
    std::shared_ptr<const editor::MindMapIndex> index;
    MindmapType type = MindmapType::edit;
    MindmapNodeBuilder nodeBuilder;
    // Colours nodes and lines in the rollback view.
    editor::DiffHighlights diffStatuses;
    MindmapLineSpecResolver lineSpecResolver;
    // Content over the whole canvas (the presentation whiteboard).
    OverlayBuilder overlayBuilder;
    double canvasMargin = 0;
    bool overlayPenGate = false;
    bool overlayTrackpadDraws = false;
    // Shown instead of the empty-state text in edit mode; the view takes it.
    QPointer<QWidget> onboarding;
    // Set when the node builder and the line resolver answer as the last
    // config's did for every record the last map showed, except for the
    // nodes of these ids: the map then takes the other cards and lines from
    // the last build instead of building them again. None: built afresh.
    std::optional<std::unordered_set<editor::Uuid>> changedSinceLast;
};

// The mind map of a node index, growing to the right: each root starts a
// tree at the left edge, a node's children stand in a column to its right,
// a directory's children hang below it on an axis. The view only presents
// the index; everything a card shows and does comes from the node builder.
// Every change lays the whole map out again, building again only the cards
// and lines the config does not declare unchanged; the canvas repaints what
// changed and keeps the pan and zoom. Order numbers show while showNodeIndexProvider
// is on (always, without a container).
class MindmapView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit MindmapView(platform::state::Container* container = nullptr, QWidget* parent = nullptr);
    ~MindmapView() override;

    void setConfig(MindmapViewConfig config);
    [[nodiscard]] const MindmapViewConfig& config() const { return config_; }
    // Builds the map again from the config (the view does it on every change
    // of the config, the order-number switch and the theme).
    void rebuild();
    // Builds again, with `builder`, only the cards of the given nodes, when
    // each measures as its shown card does (nothing moves), and repaints
    // them; false, with nothing changed, when any would move or no map is
    // shown: the caller sets a new config instead.
    bool refreshCards(const std::unordered_set<editor::Uuid>& nodeIds, MindmapNodeBuilder builder);

    // The canvas while the map has roots, else null.
    [[nodiscard]] MindmapCanvas* canvas() const;
    [[nodiscard]] MindmapViewport* viewport() const { return viewport_; }
    // The empty state ("空题谱" or the onboarding view) while there are no roots.
    [[nodiscard]] bool showsEmptyState() const;
    [[nodiscard]] QWidget* emptyStateView() const;
    [[nodiscard]] const cards::NodeCardCache& cardCache() const { return cache_; }
    [[nodiscard]] bool showsOrderNumbers() const { return showOrderNumbers_; }
    // The cards the last layout took from the one before.
    [[nodiscard]] int lastReusedCards() const { return lastReusedCards_; }

protected:
    void themeChanged() override;

private:
    void layOutMap();
    void ensureCanvas();

    platform::state::Container* container_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    MindmapViewConfig config_;
    std::shared_ptr<const MindMapIndexSource> source_;
    // The source the shown map was built from (the one before the latest
    // change, until the next build): the next source takes its id texts,
    // and the next build its cards and lines.
    std::shared_ptr<const MindMapIndexSource> builtSource_;
    LineSpecs lineSpecs_;
    int lastReusedCards_ = 0;
    cards::NodeCardCache cache_;
    bool showOrderNumbers_ = true;
    platform::ui::Theme builtTheme_;
    QStackedLayout* stack_;
    QWidget* emptyPage_;
    QWidget* emptyText_;
    QPointer<QWidget> onboarding_;
    MindmapCanvas* plainCanvas_ = nullptr;
    MindmapViewport* viewport_ = nullptr;
};

}  // namespace mindmap::canvas
