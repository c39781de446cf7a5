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

using protocol::models::ServerNode;

// A drawn card: its inputs and its measurement.
struct CanvasCard {
    cards::MindmapNodeCard card;
    std::shared_ptr<const cards::PreparedCard> prepared;
};

// The cards of a laid-out map, one per node and parent: every place of a node
// under one parent shows the same card. Each place knows its card's number,
// so painting and pointing find a card without looking anything up, and a map
// of any size costs only what it shows.
class MapCards {
public:
    void reserve(int places);
    // The card first made for `place`.
    void add(int place, cards::MindmapNodeCard&& card, std::shared_ptr<const cards::PreparedCard> prepared);
    // `place` shows the card of `shownAt`, which already has one.
    void share(int place, int shownAt);
    [[nodiscard]] const CanvasCard* forPlace(int place) const;
    // The card `place` shows (with every place sharing it) becomes `card`,
    // measured as before.
    void replace(int place, cards::MindmapNodeCard&& card);
    [[nodiscard]] int size() const { return int(cards_.size()); }

private:
    void grow(int place);

    // The cards in a row, in the order they were made: a rebuild walks and
    // frees them in order.
    std::vector<CanvasCard> cards_;
    std::vector<int> cardOfPlace_;  // -1: none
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
