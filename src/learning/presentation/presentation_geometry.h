#pragma once

#include <QRectF>

#include <optional>
#include <vector>

class QWidget;

namespace learning {

// What the page reads off its laid-out views after a frame: where the
// outer board lets pointers through to the flow area (or intro scene) and
// to the reveal bar, and what the brush panel must keep clear of.
struct PresentationGeometry {
    std::optional<QRectF> flowAreaRect;    // in the outer board's coordinates
    std::vector<QRectF> passThroughRects;  // the reveal bar, in the outer board's coordinates
    std::optional<QRectF> revealBarRect;   // in the brush panel's area
    double brushClearance = 0;             // height above the area's bottom the expanded panel keeps free

    friend bool operator==(const PresentationGeometry&, const PresentationGeometry&) = default;
};

// Whole pixels: left and top rounded (halves away from zero), right and
// bottom from them plus the rounded width and height.
[[nodiscard]] QRectF snapToPixels(QRectF rect);

// Measures the views shown now. A view counts only while it is shown;
// without the board or the flow area nothing passes through and nothing
// is in the brush panel's way.
[[nodiscard]] PresentationGeometry measurePresentationGeometry(const QWidget* board, const QWidget* flowArea,
                                                               const QWidget* revealBar, const QWidget* panelArea);

}  // namespace learning
