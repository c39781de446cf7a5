#pragma once

#include "platform/async/timer.h"
#include "platform/ui/themed.h"
#include "spectrum_editor/views/mindmap/canvas/map_painter.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_overlay_layer.h"
#include "spectrum_editor/views/mindmap/canvas/overlay_pointer_gate.h"
#include "spectrum_editor/views/mindmap/layout/pan_zoom.h"

#include <QRegion>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QNativeGestureEvent;
class QTouchEvent;

namespace platform::ui {
class Tooltip;
}

namespace mindmap::canvas {

// The mind map on one painted canvas with its pan-and-zoom viewer. There is
// no widget per node: the canvas paints the layout's items that meet what it
// shows, tracks hover and press per card, draws the kit's hover, pressed and
// disabled looks, shows the kit's tooltip and dispatches taps and secondary
// taps. A press that moves beyond the platform's drag distance pans the map
// and cancels the tap; the mouse wheel zooms about the pointer, a touchpad
// pans, a pinch zooms about its centre. Pan and zoom survive every new
// layout, and a new layout repaints only what changed.
class MindmapCanvas : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit MindmapCanvas(QWidget* parent = nullptr);
    ~MindmapCanvas() override;

    // Panning keeps the visible area inside the map grown by this margin.
    void setBoundaryMargin(double margin);

    // Shows `layout` with its cards. Pan and zoom are kept; of what the
    // canvas shows, only the rectangles that paint differently are repainted.
    void showLayout(layout::MindmapLayout layout, MapCards cards);
    [[nodiscard]] const layout::MindmapLayout& mapLayout() const { return layout_; }
    // The card of a place, or null.
    [[nodiscard]] const CanvasCard* cardOf(int place) const { return cards_.forPlace(place); }
    [[nodiscard]] const MapCards& cards() const { return cards_; }
    // Shows `card` at `place` in place of a card that measures alike, and
    // repaints only that card.
    void replaceCard(int place, cards::MindmapNodeCard&& card);
    // The layout before the current one, whose storage the next build reuses.
    [[nodiscard]] layout::MindmapLayout takeSpareLayout() { return std::move(spare_); }

    [[nodiscard]] const layout::ViewTransform& transform() const { return panZoom_.transform(); }
    void setTransform(const layout::ViewTransform& transform);
    void zoomAbout(QPointF viewPoint, double factor);
    void panBy(QPointF viewDelta);
    [[nodiscard]] double minimumScale() const { return panZoom_.minimumScale(); }

    // The overlay over the canvas box of `size` (from the map's top-left),
    // behind `gate`; null removes it.
    void setOverlay(std::unique_ptr<MindmapOverlayLayer> overlay, QSizeF size, OverlayPointerGate gate);
    void setOverlaySize(QSizeF size);
    void setOverlayGate(OverlayPointerGate gate) { gate_ = gate; }
    [[nodiscard]] MindmapOverlayLayer* overlay() const { return overlay_.get(); }
    [[nodiscard]] QSizeF overlaySize() const { return overlaySize_; }

    // The place whose card is under a point of the widget.
    [[nodiscard]] std::optional<int> placeAt(QPointF viewPoint) const;
    // A place's card in widget coordinates.
    [[nodiscard]] QRectF cardRectInView(int place) const;

    // What the last new layout asked to repaint, in widget coordinates.
    [[nodiscard]] const QRegion& lastLayoutDirtyRegion() const { return lastDirty_; }
    [[nodiscard]] int cardPaintCount() const { return cardPaints_; }
    [[nodiscard]] int hoveredPlace() const { return paintState_.hoveredPlace; }
    [[nodiscard]] platform::ui::Tooltip* tooltip() const { return tooltip_; }
    [[nodiscard]] QString tooltipText() const;

signals:
    void transformChanged();

protected:
    void themeChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Owner { none, map, overlay };
    struct Press {
        Owner owner = Owner::none;
        QPointF start;
        QPointF last;
        Qt::MouseButton button = Qt::NoButton;
        int place = -1;  // the card the press may tap, or none
        bool panning = false;
    };

    void updateSizes();
    void repaintMapRect(const QRectF& mapRect);
    void setHovered(int place, QPointF viewPoint);
    void showTooltipFor(int place);
    void hideTooltip();
    [[nodiscard]] QString tooltipTextAt(int place, QPointF viewPoint) const;
    [[nodiscard]] QRectF toView(const QRectF& mapRect) const;
    [[nodiscard]] QRectF visibleMapRegion() const;

    // `event` is the pointer event being handled, for the overlay's gate.
    void pointerDown(QPointF viewPoint, Qt::MouseButton button, const QPointerEvent& event,
                     QPointingDevice::PointerType kind);
    void pointerMove(QPointF viewPoint, Qt::MouseButtons buttons, const QPointingDevice* device,
                     QPointingDevice::PointerType kind);
    void pointerUp(QPointF viewPoint, Qt::MouseButton button, QPointF globalPoint, const QPointerEvent& event,
                   QPointingDevice::PointerType kind, bool cancelled = false);
    void handleTouch(QTouchEvent* event);
    void handleNativeGesture(QNativeGestureEvent* event);
    void sendToOverlay(OverlayPointerEvent::Phase phase, QPointF viewPoint, QPointingDevice::PointerType kind,
                       Qt::MouseButton button);

    layout::MindmapLayout layout_;
    layout::MindmapLayout spare_;
    MapCards cards_;
    layout::PanZoom panZoom_;
    double margin_ = 16;
    bool hasLayout_ = false;
    QRegion lastDirty_;
    int cardPaints_ = 0;
    MapPaintState paintState_;
    Press press_;
    std::optional<QPointF> lastPointer_;

    std::unique_ptr<MindmapOverlayLayer> overlay_;
    QSizeF overlaySize_;
    OverlayPointerGate gate_;

    QWidget* tooltipAnchor_;
    platform::ui::Tooltip* tooltip_;
    platform::async::OneShotTimer tooltipDelay_;
    int tooltipPlace_ = -1;

    // Touch: the points of the last event, for one-finger pans and pinches.
    std::vector<QPointF> touchPoints_;
};

}  // namespace mindmap::canvas
