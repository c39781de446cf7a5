/*
 * Turns a step layout into the lines that join the rail to its cards. Each band is reduced to its
 * placed cards, then drawn as a single detour through one card or as a fork and return around
 * several. Both shapes leave the rail at card height and come back to it at the band's end, where
 * a dot is placed.
 */
#include "solution_flow/canvas/connector_geometry.h"

#include <algorithm>

namespace solution_flow::canvas {

namespace {

double middleOf(const PlacedCard& card) { return card.offset.y() + card.size.height() / 2; }

ConnectorBand singleBand(const StepLayout& layout, const StepBand& band, const PlacedCard& card) {
    const double x = layout.railX;
    const double mid = middleOf(card);
    const double centreX = card.offset.x() + card.size.width() / 2;
    const double bottom = card.offset.y() + card.size.height();
    // The first stroke enters the card's left edge at mid height; the second leaves its bottom
    // centre, drops to the band's end and runs back to the rail.
    return {{{{x, mid}, {card.offset.x(), mid}}, {{centreX, bottom}, {centreX, band.end}, {x, band.end}}},
            {},
            band.segmentIds};
}

ConnectorBand parallelBand(const StepLayout& layout, const StepBand& band, const std::vector<const PlacedCard*>& cards) {
    ConnectorBand out{{}, {}, band.segmentIds};
    const double x = layout.railX;
    const double forkX = x + kForkOffset;
    const auto& first = *cards.front();
    const auto& last = *cards.back();
    // The fork sits halfway between the first and last card's middles: at 100 and 300 it leaves
    // the rail at 200.
    const double forkY = (middleOf(first) + middleOf(last)) / 2;
    double returnX = 0;
    for (const auto* card : cards) returnX = std::max(returnX, card->offset.x() + card->size.width());
    returnX += kReturnOffset;

    out.strokes.push_back({{x, forkY}, {forkX, forkY}});
    out.strokes.push_back({{forkX, forkY}, {forkX, middleOf(first)}, {first.offset.x(), middleOf(first)}});
    out.strokes.push_back({{forkX, forkY}, {forkX, middleOf(last)}, {last.offset.x(), middleOf(last)}});
    // The strokes to the first and last card already draw the vertical trunk, so the cards between
    // need just a branch from it. With two cards the loop does not run.
    for (std::size_t i = 1; i + 1 < cards.size(); ++i)
        out.strokes.push_back({{forkX, middleOf(*cards[i])}, {cards[i]->offset.x(), middleOf(*cards[i])}});
    // The first card's stroke carries the return line down to the band's end and back to the rail;
    // the other cards only join it.
    out.strokes.push_back({{first.offset.x() + first.size.width(), middleOf(first)},
                           {returnX, middleOf(first)},
                           {returnX, band.end},
                           {x, band.end}});
    for (std::size_t i = 1; i < cards.size(); ++i)
        out.strokes.push_back(
            {{cards[i]->offset.x() + cards[i]->size.width(), middleOf(*cards[i])}, {returnX, middleOf(*cards[i])}});
    out.dots.push_back({forkX, forkY});
    return out;
}

}  // namespace

FlowConnectorGeometry connectorGeometryOf(const StepLayout& layout) {
    FlowConnectorGeometry geometry;
    if (layout.bands.empty()) return geometry;
    for (const auto& band : layout.bands) {
        std::vector<const PlacedCard*> cards;
        // Ids without a placed card are skipped and repeated ones count once, so a band naming the
        // same card twice is still drawn as a single one.
        for (const auto& id : band.segmentIds)
            if (const auto* card = layout.cards.find(id); card && std::find(cards.begin(), cards.end(), card) == cards.end())
                cards.push_back(card);
        if (cards.empty()) continue;
        geometry.bands.push_back(cards.size() == 1 ? singleBand(layout, band, *cards.front())
                                                   : parallelBand(layout, band, cards));
        geometry.bandEndDots.push_back({layout.railX, band.end});
    }
    geometry.railStart = {layout.railX, layout.railTop};
    geometry.railEnd = {layout.railX, layout.railBottom};
    return geometry;
}

}  // namespace solution_flow::canvas
