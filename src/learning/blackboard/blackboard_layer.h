#pragma once

#include "learning/blackboard/blackboard_layer_painter.h"
#include "learning/blackboard/blackboard_pointer_rules.h"
#include "platform/state/subscription.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QWheelEvent;

namespace learning {

class BlackboardController;

// What the placing view gives a layer on every rebuild. Rectangles are in
// the layer's own coordinates.
struct BlackboardLayerConfig {
    BlackboardLayerKind layer = BlackboardLayerKind::outer;
    bool inputEnabled = false;
    bool strokesVisible = true;
    std::optional<QRectF> passThroughRect;       // outer: pointers inside reach the content; a stroke entering it ends
    std::vector<QRectF> extraPassThroughRects;   // outer: further areas for new pointers only
    std::optional<QRectF> region;                // inner: the annotated area
    bool requireRegion = false;                  // inner: no usable region, no input
    QPointF paintOffset;                         // outer: the body's scroll position
    std::optional<double> clipBottom;            // outer: strokes only above this y
    BlackboardPointerProfile profile = BlackboardPointerProfile::disabled;
    std::function<void(QWheelEvent*)> onPointerSignal;  // inner: wheel signals over the board
};

// One blackboard layer over annotatable content. It paints its layer's ink
// and is itself transparent to the mouse: it watches the pointer events
// bound for the widgets it covers (an application event filter) and takes
// those its hit rules and the kind gate give to the board. Whatever it does
// not take reaches the widget beneath untouched. A tablet event it takes is
// accepted, so Qt sends no mouse event after it.
class BlackboardLayer : public QWidget {
    Q_OBJECT

public:
    BlackboardLayer(BlackboardController& controller, QWidget* covered, QWidget* parent = nullptr);
    ~BlackboardLayer() override;

    void setConfig(BlackboardLayerConfig config);
    [[nodiscard]] const BlackboardLayerConfig& config() const { return config_; }
    [[nodiscard]] bool hasInputSlot() const;
    [[nodiscard]] std::optional<std::int64_t> activePointer() const { return activePointer_; }
    [[nodiscard]] const BlackboardLayerPainter& layerPainter() const { return painter_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Pointer {
        std::int64_t id;
        std::optional<PointerDeviceKind> kind;
        QPointF local;
        QPointF global;
        enum { down, move, up, cancel, hover, wheel } phase;
    };

    [[nodiscard]] bool active() const { return config_.inputEnabled && config_.strokesVisible; }
    [[nodiscard]] bool usable(const std::optional<QRectF>& rect) const { return rect && !rect->isEmpty(); }
    [[nodiscard]] bool blockedAt(QPointF local) const;
    [[nodiscard]] bool takesNewPointerAt(QPointF local) const;
    [[nodiscard]] bool covers(QObject* watched) const;
    // Whether the board took the pointer.
    bool handle(const Pointer& pointer, const QEvent& event);
    void pointerDown(const Pointer& pointer, const QEvent& event);
    void pointerMove(const Pointer& pointer, const QEvent& event);
    void endStroke(std::optional<std::int64_t> pointer = std::nullopt);
    void publishInnerRegion();
    void repaintFor();

    BlackboardController& controller_;
    QPointer<QWidget> covered_;
    BlackboardLayerConfig config_;
    BlackboardLayerPainter painter_;
    platform::state::Subscription listening_;
    std::optional<std::int64_t> activePointer_;
    bool toolOverridden_ = false;
    std::optional<QPointF> hoverPosition_;  // global
    bool hovering_ = false;
    QRectF lastLiveBounds_;
};

}  // namespace learning
