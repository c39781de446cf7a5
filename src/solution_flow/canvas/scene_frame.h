#pragma once

#include "solution_flow/canvas/step_layout.h"
#include "solution_flow/model/flow_viewport.h"

#include <QRectF>

#include <optional>

// The canvas around the step column: padding, a minimum size, room to scroll
// past the end and, in the presentation, room to pan and zoom; and the frame
// frozen at the first fit that keeps the cards in place while the lecture
// area's width changes. Pure.
namespace solution_flow::canvas {

using model::FlowViewportProfile;

LORVAN_ENUM(LectureWidthPhase, idle, live, settle)

struct FrozenSceneFrame {
    QPointF contentOffset;
    double viewportWidth = 0;
    double canvasWidth = 0;
    double canvasHeight = 0;
    friend bool operator==(const FrozenSceneFrame&, const FrozenSceneFrame&) = default;
};

struct SceneMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    // Margins all below 0.001 count as none.
    [[nodiscard]] bool isNegligible() const;
    friend bool operator==(const SceneMargins&, const SceneMargins&) = default;
};

struct SceneFrame {
    StepLayout layout;  // canvas coordinates; layout.cards are the cards
    double canvasWidth = 0;
    double canvasHeight = 0;
    QPointF contentOffset;
    QRectF contentRect;
    QRectF scrollRect;
    QRectF canvasRect;
    std::optional<FrozenSceneFrame> frozenFrame;
    [[nodiscard]] const PlacedCards& cards() const { return layout.cards; }
    [[nodiscard]] QSizeF canvasSize() const { return {canvasWidth, canvasHeight}; }
};

struct SceneInputs {
    FlowViewportProfile profile = FlowViewportProfile::tiled;
    const EdgeList* edges = nullptr;
    double contentMargin = 0;
    std::optional<FrozenSceneFrame> frozenFrame;
    std::optional<QRectF> extraContentRect;
    std::optional<QSizeF> minimumSize;
    const MeasuredSizes* measured = nullptr;
    const SegmentList* segments = nullptr;
    QSizeF viewport;
    std::optional<SceneMargins> margins;
    std::optional<double> scaleCap;
    std::optional<double> requestedScale;
};

// The least card width: narrower viewports than 280 would otherwise give
// cards of no width and text laid out a few pixels wide.
inline constexpr double kMinimumCardWidth = 160;
inline constexpr double kFreeCardWidth = 480;

[[nodiscard]] double sceneCardWidth(FlowViewportProfile profile, double viewportWidth);
[[nodiscard]] SceneFrame computeSceneFrame(const SceneInputs& inputs);
[[nodiscard]] QRectF cardContentBounds(const PlacedCards& cards, double width, double height);
[[nodiscard]] LectureWidthPhase widthPhaseOf(bool lectureResizeActive, bool lectureDividerDragging,
                                             std::optional<double> previousWidth, bool previousLive,
                                             double width);

}  // namespace solution_flow::canvas
