#pragma once

#include "learning/blackboard/blackboard_layer_painter.h"
#include "learning/blackboard/blackboard_pointer_rules.h"
#include "platform/state/subscription.h"

#include <QRectF>

#include <functional>
#include <optional>

namespace learning {

class BlackboardController;

// The drawing rules of a layer that lives inside a transformed canvas (the
// flow canvas's content, the mind map): the canvas paints it under its own
// transform and hands it the pointers in canvas coordinates, so the ink
// moves and zooms with what it was written on.
class CanvasBoard {
public:
    CanvasBoard(BlackboardController& controller, BlackboardLayerKind layer);
    ~CanvasBoard();

    void setInput(bool inputEnabled, bool strokesVisible, BlackboardPointerProfile profile);
    // The inner board over the flow: the area it annotates.
    void setRegion(std::optional<QRectF> region);

    void paint(QPainter& painter, const QRectF& canvas);
    [[nodiscard]] bool takes(QPointF position, std::optional<PointerDeviceKind> kind) const;
    enum class Phase { down, move, up, cancel };
    void pointer(Phase phase, QPointF position, std::optional<PointerDeviceKind> kind);

private:
    void end();

    BlackboardController& controller_;
    BlackboardLayerKind layer_;
    bool inputEnabled_ = false;
    bool strokesVisible_ = true;
    BlackboardPointerProfile profile_ = BlackboardPointerProfile::disabled;
    std::optional<QRectF> region_;
    bool drawing_ = false;
    bool toolOverridden_ = false;
    BlackboardLayerPainter painter_;
};

}  // namespace learning
