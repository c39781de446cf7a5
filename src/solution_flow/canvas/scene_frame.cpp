/*
 * Turns segments, edges and measured card sizes into a canvas size, an offset for the content and
 * the rectangles the viewport works with. The cards are laid out at their own origin first; the
 * following steps only enlarge or cap the canvas and choose the offset, and one shift at the end
 * moves the whole layout. In the free profile the result also carries a frozen frame, which a
 * caller can pass back in so that later content changes keep the same offset. A separate function
 * sorts width changes into live, settling and idle phases.
 */
#include "solution_flow/canvas/scene_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solution_flow::canvas {

namespace {

constexpr double kPadding = 40;
constexpr double kMinimumCanvas = 400;
// Added to both content sides before a fit ratio is taken, which leaves 80 units on each side of
// centred content.
constexpr double kFitRoom = 160;

struct Bounds {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    [[nodiscard]] double width() const { return maxX - minX; }
    [[nodiscard]] double height() const { return maxY - minY; }
};

// Spans the cards and the rail, in layout coordinates before any shift. Without cards all four
// edges are 0, so the size steps fall back to their minimums.
Bounds layoutBounds(const StepLayout& layout) {
    if (layout.cards.empty()) return {};
    // The inverted extremes make the first card replace all four values.
    Bounds b{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
             std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (const auto& card : layout.cards.list) {
        b.minX = std::min(b.minX, card.offset.x());
        b.maxX = std::max(b.maxX, card.offset.x() + card.size.width());
        b.minY = std::min(b.minY, card.offset.y());
        b.maxY = std::max(b.maxY, card.offset.y() + card.size.height());
    }
    b.minX = std::min(b.minX, layout.railX);
    b.maxX = std::max(b.maxX, layout.railX);
    b.maxY = std::max(b.maxY, layout.railBottom);
    return b;
}

// The largest scale at which a cw by ch area still fits in w by h: 800 by 600 against 1600 by 900
// gives min(0.5, 0.67) = 0.5. Sides under 1 count as 1, which avoids dividing by zero.
double coverRatio(double w, double h, double cw, double ch) {
    return std::min(w / std::max(cw, 1.0), h / std::max(ch, 1.0));
}

// Cards, rail and bands must move together, or the connectors would part from their cards. A band
// holds vertical positions here, so only y is added.
void shiftLayout(StepLayout& layout, QPointF by) {
    for (auto& card : layout.cards.list) card.offset += by;
    layout.railX += by.x();
    layout.railTop += by.y();
    layout.railBottom += by.y();
    for (auto& band : layout.bands) {
        band.top += by.y();
        band.end += by.y();
        if (band.parallelEnd) *band.parallelEnd += by.y();
    }
}

// Centred in the canvas but sized from the viewport: a 600 by 200 viewport gives 480 by 220, the
// height being raised from 160 to the lower limit.
QRectF placeholderRect(double width, double height, QSizeF viewport) {
    const double w = std::clamp(0.8 * viewport.width(), 220.0, 520.0);
    const double h = std::clamp(0.8 * viewport.height(), 220.0, 520.0);
    return {width / 2 - w / 2, height / 2 - h / 2, w, h};
}

}  // namespace

bool SceneMargins::isNegligible() const {
    return left < 0.001 && top < 0.001 && right < 0.001 && bottom < 0.001;
}

double sceneCardWidth(FlowViewportProfile profile, double viewportWidth) {
    if (profile == FlowViewportProfile::presentationFree) return kFreeCardWidth;
    const double width = std::min(viewportWidth - kCardX - kRailX, 720.0);
    // A NaN width passes through std::min and ends at the minimum card width; an infinite one has
    // already been cut to 720.
    return std::isfinite(width) ? std::max(width, kMinimumCardWidth) : kMinimumCardWidth;
}

// Leaves the rail out, unlike layoutBounds. Without cards it returns the whole canvas.
QRectF cardContentBounds(const PlacedCards& cards, double width, double height) {
    if (cards.empty()) return {0, 0, width, height};
    QRectF united;
    for (const auto& card : cards.list) united = united.isNull() ? card.rect() : united.united(card.rect());
    return united;
}

SceneFrame computeSceneFrame(const SceneInputs& in) {
    static const EdgeList noEdges;
    static const SegmentList noSegments;
    static const MeasuredSizes noSizes;
    // Null inputs read as empty; the static fallbacks keep the references valid.
    const auto& edges = in.edges ? *in.edges : noEdges;
    const auto& segments = in.segments ? *in.segments : noSegments;
    const auto& measured = in.measured ? *in.measured : noSizes;
    const bool free = in.profile == FlowViewportProfile::presentationFree;
    const double W = in.viewport.width();
    const double H = in.viewport.height();

    SceneFrame frame;
    frame.layout = layoutSteps(edges, measured, segments, sceneCardWidth(in.profile, W));  // 1, 2
    const bool hasCards = !frame.layout.cards.empty();
    // A negative margin counts as 0, so P is at least 40; a margin of 24 gives 64.
    const double P = std::max(in.contentMargin, 0.0) + kPadding;                           // 3
    const Bounds b = layoutBounds(frame.layout);                                           // 4
    const double cw = b.width();
    const double ch = b.height();

    double width = std::max(cw + 2 * P, kMinimumCanvas);                                   // 5
    double height = std::max(ch + 2 * P, kMinimumCanvas);
    // Gives content taller than the viewport room to scroll past its ends. With ch = 1000, H = 600
    // and P = 40 the height goes from 1080 to 1680 in the free profile and 1380 in the tiled one.
    if (ch > H) height += free ? H : H / 2;
    if (in.minimumSize) {                                                                  // 6
        width = std::max(width, in.minimumSize->width());
        height = std::max(height, in.minimumSize->height());
    }
    const bool useFrozen = free && hasCards && in.frozenFrame.has_value();
    if (free && hasCards && in.minimumSize && !useFrozen) {                                // 7
        // When the viewport is larger than the content needs, the canvas grows towards the
        // viewport's proportions. A 1600 by 1200 viewport with a 580 by 400 canvas and 500 by 300
        // content gives s = 2.76, so the width stays 580 and the height becomes 435.
        const double s = std::max(coverRatio(W, H, cw + kFitRoom, ch + kFitRoom), coverRatio(W, H, width, height));
        if (s >= 1) {
            width = std::max(width, W / s);
            height = std::max(height, H / s);
        }
    }
    QPointF offset;
    if (useFrozen) {                                                                       // 8
        const auto& frozen = *in.frozenFrame;
        // Reusing the offset keeps cards in place while the content grows; the canvas only extends
        // right and down to hold it.
        offset = frozen.contentOffset;
        width = std::max(std::max(frozen.canvasWidth, b.maxX + offset.x() + P), frozen.viewportWidth);
        height = std::max(frozen.canvasHeight, b.maxY + offset.y() + P);
        if (ch > H) height += H / 2;
        if (in.minimumSize) {
            width = std::max(width, in.minimumSize->width());
            height = std::max(height, in.minimumSize->height());
            // With the viewport width unchanged and no scale requested, the width stays between
            // the minimum and 8 above it: a minimum of 1000 turns a frozen 1200 into 1008.
            if (!in.requestedScale && std::abs(W - frozen.viewportWidth) < 0.5)
                width = std::min(width, in.minimumSize->width() + 8);
        }
    } else if (!free || !hasCards) {                                                       // 9
        // Places the content's top-left at (P, P); with minX = 12 and P = 40 the x offset is 28.
        offset = {P - b.minX, P - b.minY};
    } else {
        offset = {(width - cw) / 2 - b.minX, (height - ch) / 2 - b.minY};
    }
    // The width the content needs without the minimum size, kept for the tiled scroll rectangle
    // below.
    double baseWidth = std::max(cw + 2 * P, kMinimumCanvas);
    const bool hasMargins = in.margins && !in.margins->isNegligible();
    if (hasMargins) {                                                                      // 10
        width += in.margins->left + in.margins->right;
        height += in.margins->top + in.margins->bottom;
        // The canvas grows by both margins of an axis, but the content moves only by the leading
        // one. baseWidth takes the full width so that the scroll rectangle includes the margins.
        offset += QPointF(in.margins->left, in.margins->top);
        baseWidth = width;
    }
    if (free && hasCards && in.minimumSize && in.requestedScale && *in.requestedScale > 0) {  // 11
        const double cap = in.scaleCap.value_or(
            std::max(coverRatio(W, H, cw + kFitRoom, ch + kFitRoom), coverRatio(W, H, width, height)));
        const double requested = *in.requestedScale;
        // Honoured only up to the cap. At a requested 0.5 a 1200 wide viewport needs a canvas 2400
        // wide to stay filled.
        if (requested <= cap + 0.001) {
            width = std::max(width, W / requested);
            height = std::max(height, H / requested);
            if (!useFrozen && !hasMargins) {
                // Centre the cards alone (the rail left out) in the canvas.
                double minX = std::numeric_limits<double>::max(), maxX = std::numeric_limits<double>::lowest();
                // Must stay ahead of the loop, as it copies the untouched starting extremes.
                double minY = minX, maxY = maxX;
                for (const auto& card : frame.layout.cards.list) {
                    minX = std::min(minX, card.offset.x());
                    maxX = std::max(maxX, card.offset.x() + card.size.width());
                    minY = std::min(minY, card.offset.y());
                    maxY = std::max(maxY, card.offset.y() + card.size.height());
                }
                offset = {(width - (maxX - minX)) / 2 - minX, (height - (maxY - minY)) / 2 - minY};
                width = std::max(width, maxX + offset.x() + P);
                height = std::max(height, maxY + offset.y() + P);
            }
        }
    }
    // Grows right and down only, so the offset already chosen stays valid.
    if (in.extraContentRect && !in.extraContentRect->isEmpty()) {                         // 12
        width = std::max(width, in.extraContentRect->right() + P);
        height = std::max(height, in.extraContentRect->bottom() + P);
    }
    if (free && hasCards && !useFrozen)                                                    // 13
        frame.frozenFrame = FrozenSceneFrame{offset, W, width, height};

    // Comes after the last use of b with the offset, since b is in unshifted coordinates. The
    // content rectangle below reads the cards after the shift and so is in canvas coordinates.
    shiftLayout(frame.layout, offset);                                                     // 14
    frame.canvasWidth = width;
    frame.canvasHeight = height;
    frame.contentOffset = offset;
    frame.canvasRect = {0, 0, width, height};
    if (hasCards) {                                                                        // 15, 16
        frame.contentRect = cardContentBounds(frame.layout.cards, width, height);
        // The tiled scroll rectangle leaves out width that came only from the minimum size.
        frame.scrollRect = free ? frame.canvasRect : QRectF(0, 0, std::min(baseWidth, width), height);
    } else {
        frame.contentRect = placeholderRect(width, height, in.viewport);
        frame.scrollRect = frame.contentRect;
    }
    return frame;
}

// Without a previous width nothing counts as changed, and neither does a step of 0.5 or less, such
// as 900 to 900.3. While a resize is active, a change or a held divider is live, even if the
// divider rests. Releasing the divider at an unchanged width after a live phase gives settle, and
// a later call with previousLive false gives idle. A change outside a resize settles directly.
LectureWidthPhase widthPhaseOf(bool resizeActive, bool dividerDragging, std::optional<double> previousWidth,
                               bool previousLive, double width) {
    const bool changed = previousWidth && std::abs(*previousWidth - width) > 0.5;
    if (resizeActive && changed) return LectureWidthPhase::live;
    if (resizeActive && dividerDragging) return LectureWidthPhase::live;
    if (!resizeActive && changed) return LectureWidthPhase::settle;
    if (resizeActive && !dividerDragging && !changed && previousLive) return LectureWidthPhase::settle;
    return LectureWidthPhase::idle;
}

}  // namespace solution_flow::canvas
