#pragma once

#include "platform/ui/theme.h"
#include "spectrum_editor/views/mindmap/cards/node_card_painter.h"
#include "spectrum_editor/views/mindmap/layout/mindmap_layout.h"

#include <QFont>
#include <QRectF>

#include <memory>
#include <span>
#include <vector>

class QPainter;

namespace mindmap::canvas {

// A drawn card: its inputs and its measurement.
struct CanvasCard {
    cards::MindmapNodeCard card;
    std::shared_ptr<const cards::PreparedCard> prepared;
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
// coordinates too), cards from `cards` (one per place). Answers how many
// cards it painted.
int paintMapRegion(QPainter& painter, const layout::MindmapLayout& layout, std::span<const CanvasCard> cards,
                   const platform::ui::Theme& theme, const QRectF& region, const MapPaintState& state = {});

}  // namespace mindmap::canvas
