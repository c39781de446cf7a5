#pragma once

#include "platform/ui/theme.h"
#include "spectrum_editor/views/mindmap/cards/node_card_painter.h"
#include "spectrum_editor/views/mindmap/layout/mindmap_layout.h"

#include <QFont>
#include <QHash>
#include <QRectF>

#include <memory>
#include <span>
#include <vector>

class QPainter;

namespace mindmap::canvas {

class MindMapIndexSource;
using protocol::models::ServerNode;

// A drawn card: its inputs and its measurement.
struct CanvasCard {
    cards::MindmapNodeCard card;
    std::shared_ptr<const cards::PreparedCard> prepared;
};

// The cards of a laid-out map, one per node and parent: every place of a node
// under one parent shows the same card. They are keyed by the records, and a
// place finds its card when it is painted or pointed at, so a map of any size
// costs only what it shows.
class MapCards {
public:
    MapCards() = default;
    explicit MapCards(std::shared_ptr<const MindMapIndexSource> source) : source_(std::move(source)) {}

    void insert(const ServerNode* node, const ServerNode* parent, CanvasCard card);
    [[nodiscard]] const CanvasCard* find(const ServerNode* node, const ServerNode* parent) const;
    [[nodiscard]] const CanvasCard* forPlace(const layout::MindmapLayout& layout, int place) const;
    [[nodiscard]] int size() const { return int(cards_.size()); }
    void reserve(int count);

private:
    std::shared_ptr<const MindMapIndexSource> source_;
    // The cards in a row, the small index beside them: a rebuild walks and
    // frees them in order instead of chasing hash nodes.
    std::vector<CanvasCard> cards_;
    QHash<std::pair<const void*, const void*>, int> index_;
};

// The order numbers' text, and the size one measures as (before the padding
// the layout adds after it).
[[nodiscard]] QFont orderNumberFont(const platform::ui::Theme& theme);
[[nodiscard]] QSizeF orderNumberSize(const QFont& font, int number);

struct MapPaintState {
    int hoveredPlace = -1;
    int pressedPlace = -1;
};

// How far a card's painting (its outline ring) reaches beyond its rectangle:
// regions to paint are grown by this much so that the ring is never clipped.
[[nodiscard]] qreal cardPaintReach(const platform::ui::Theme& theme);

// Paints the map's items of `region` (map coordinates; the painter is in map
// coordinates too). Answers how many cards it painted.
int paintMapRegion(QPainter& painter, const layout::MindmapLayout& layout, const MapCards& cards,
                   const platform::ui::Theme& theme, const QRectF& region, const MapPaintState& state = {});

}  // namespace mindmap::canvas
