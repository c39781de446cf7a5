/*
 * Runs one canvas layer's drawing gesture from press to release and paints the layer's strokes. A
 * press is admitted by takes(), moves feed points to the controller, and release, cancel, lost
 * input or a left region all finish in end(). That method does nothing unless drawing_ is set, so
 * the setters and the destructor can call it at any time. The inner layer also publishes its
 * region to the pointer code.
 */
#include "learning/blackboard/board_overlays.h"

#include "app/pointer/pointer_kind.h"
#include "learning/blackboard/blackboard_controller.h"

#include <QPainter>

namespace learning {

CanvasBoard::CanvasBoard(BlackboardController& controller, BlackboardLayerKind layer)
    : controller_(controller), layer_(layer) {}

// Finishes an open gesture and withdraws the published region; the controller is held by reference
// and must still exist here.
CanvasBoard::~CanvasBoard() {
    end();
    if (layer_ == BlackboardLayerKind::inner) app::pointer::setInnerBoardRegion(std::nullopt);
}

void CanvasBoard::setInput(bool inputEnabled, bool strokesVisible, BlackboardPointerProfile profile) {
    inputEnabled_ = inputEnabled;
    strokesVisible_ = strokesVisible;
    profile_ = profile;
    if (!(inputEnabled_ && strokesVisible_)) end();
}

void CanvasBoard::setRegion(std::optional<QRectF> region) {
    region_ = region;
    // Other layers still use the region for clipping and hit testing, but do not publish it.
    if (layer_ != BlackboardLayerKind::inner) return;
    if (region && !region->isEmpty()) {
        app::pointer::setInnerBoardRegion(app::pointer::BoardRect{region->left(), region->top(), region->right(), region->bottom()});
    } else {
        app::pointer::setInnerBoardRegion(std::nullopt);
        end();
    }
}

void CanvasBoard::paint(QPainter& painter, const QRectF& canvas) {
    if (!strokesVisible_) return;
    // Region x 0 to 500 and canvas x 200 to 900 leave 200 to 500 to paint.
    painter_.paintDirect(painter, controller_.strokesOf(layer_), region_ ? (*region_ & canvas) : canvas);
}

bool CanvasBoard::takes(QPointF position, std::optional<PointerDeviceKind> kind) const {
    if (!inputEnabled_ || !strokesVisible_) return false;
    // No region means no limit on position, whereas an empty region refuses every press.
    if (region_ && (region_->isEmpty() || !region_->contains(position))) return false;
    return blackboardPointerAllowed(profile_, kind);
}

void CanvasBoard::pointer(Phase phase, QPointF position, std::optional<PointerDeviceKind> kind) {
    switch (phase) {
    case Phase::down:
        // A second press during a gesture is ignored, so the first stroke goes on undisturbed.
        if (drawing_ || !takes(position, kind)) return;
        drawing_ = true;
        if (kind == PointerDeviceKind::invertedStylus) {
            controller_.beginTemporaryEraser();
            toolOverridden_ = true;
        }
        controller_.markDrawingLayer(true, layer_);
        // No pressure is passed on, so each point of these strokes carries 0.5.
        controller_.beginStroke(layer_, blackboardStrokePoint(position, std::nullopt));
        return;
    case Phase::move:
        if (!drawing_) return;
        // Leaving the region ends the gesture, and coming back does not resume it: drawing_ stays
        // false until the next press.
        if (region_ && !region_->contains(position)) {
            end();
            return;
        }
        controller_.addPoint(layer_, blackboardStrokePoint(position, std::nullopt));
        return;
    case Phase::up:
    case Phase::cancel:
        end();
        return;
    }
}

void CanvasBoard::end() {
    if (!drawing_) return;
    // Cleared before the controller is called, so a nested call of end() returns at once.
    drawing_ = false;
    if (toolOverridden_) {
        controller_.restoreTemporaryTool();
        toolOverridden_ = false;
    }
    if (controller_.tool() != BlackboardTool::eraser) controller_.endStroke(layer_);
    controller_.markDrawingLayer(false, layer_);
}

}  // namespace learning
