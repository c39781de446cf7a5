#include "learning/presentation/presentation_geometry.h"

#include <QWidget>

#include <cmath>

namespace learning {

namespace {

constexpr double kBrushClearanceGap = 12;

bool shown(const QWidget* widget) { return widget && widget->isVisible() && !widget->size().isEmpty(); }

// The rectangle of `widget` in the coordinates of `frame`; the two need not
// be related, so the way goes through the screen.
QRectF rectIn(const QWidget* widget, const QWidget* frame) {
    const auto origin = frame->mapFromGlobal(widget->mapToGlobal(QPointF(0, 0)));
    return {origin, QSizeF(widget->size())};
}

}  // namespace

QRectF snapToPixels(QRectF rect) {
    // std::round takes halves away from zero.
    const auto left = std::round(rect.left());
    const auto top = std::round(rect.top());
    return {left, top, std::round(rect.width()), std::round(rect.height())};
}

PresentationGeometry measurePresentationGeometry(const QWidget* board, const QWidget* flowArea, const QWidget* revealBar,
                                                 const QWidget* panelArea) {
    PresentationGeometry geometry;
    if (!shown(board) || !shown(flowArea)) return geometry;
    geometry.flowAreaRect = snapToPixels(rectIn(flowArea, board));
    if (!shown(revealBar)) return geometry;
    geometry.passThroughRects.push_back(snapToPixels(rectIn(revealBar, board)));
    if (!shown(panelArea)) return geometry;
    const auto bar = rectIn(revealBar, panelArea);
    geometry.revealBarRect = snapToPixels(bar);
    geometry.brushClearance = (panelArea->height() - std::round(bar.top())) + kBrushClearanceGap;
    return geometry;
}

}  // namespace learning
