#pragma once

#include <QPointF>
#include <QPointingDevice>
#include <QRectF>

class QPainter;

namespace mindmap::canvas {

// A pointer event as the overlay receives it: in canvas coordinates, after
// the pointer gate admitted it.
struct OverlayPointerEvent {
    enum class Phase { down, move, up, cancel };
    Phase phase = Phase::down;
    QPointF position;  // canvas coordinates
    QPointingDevice::PointerType kind = QPointingDevice::PointerType::Generic;
    Qt::MouseButton button = Qt::NoButton;
};

// What lies over the whole canvas of a map (the presentation whiteboard). Qt
// widgets cannot be scaled, so the overlay is a layer: it paints in canvas
// coordinates under the viewer's transform, and receives the pointers its
// gate admits, mapped into those coordinates.
class MindmapOverlayLayer {
public:
    virtual ~MindmapOverlayLayer() = default;

    // `canvas` is the box the layer covers (the map grown by twice the
    // margin, from the map's top-left).
    virtual void paint(QPainter& painter, const QRectF& canvas) = 0;
    // Whether a pointer that goes down at `position` is the layer's; the
    // layer then gets the whole stroke, else the map does.
    [[nodiscard]] virtual bool hitTest(QPointF position) const { return true; }
    virtual void pointerEvent(const OverlayPointerEvent& event) = 0;
};

}  // namespace mindmap::canvas
