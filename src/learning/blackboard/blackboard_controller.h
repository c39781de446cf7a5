#pragma once

#include "learning/blackboard/blackboard_stroke.h"
#include "platform/state/observer_list.h"

#include <QPointF>
#include <QRgb>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace platform::async {
class Clock;
class OneShotTimer;
}  // namespace platform::async

namespace learning {

// The pen palette in display order; the first is the default colour.
inline constexpr std::array<QRgb, 5> blackboardPenColors{0xFFFF5252, 0xFF448AFF, 0xFFFFC107, 0xFF4CAF50, 0xFFFFFFFF};
inline constexpr QRgb blackboardLaserColor = 0xFFFF5252;
inline constexpr std::chrono::milliseconds laserFadeDelay{1500};

// All ink of one presentation page: a stroke list per layer, the tool and
// its settings. Listeners are told synchronously after every change that
// shows.
class BlackboardController {
public:
    // Fade timers run on `clock`, the process-wide one when none.
    explicit BlackboardController(platform::async::Clock* clock = nullptr);
    ~BlackboardController();
    BlackboardController(const BlackboardController&) = delete;
    BlackboardController& operator=(const BlackboardController&) = delete;

    [[nodiscard]] platform::state::Subscription addListener(std::function<void()> listener);

    [[nodiscard]] const BlackboardStrokes& strokesOf(BlackboardLayerKind layer) const;
    // The inner flow view moves the inner ink with its content in place.
    [[nodiscard]] BlackboardStrokes& mutableStrokesOf(BlackboardLayerKind layer);
    [[nodiscard]] BlackboardTool tool() const { return tool_; }
    [[nodiscard]] std::optional<BlackboardTool> savedTool() const { return savedTool_; }
    [[nodiscard]] QRgb penColor() const { return penColor_; }
    [[nodiscard]] double penWidth() const { return penWidth_; }
    [[nodiscard]] double eraserRadius() const { return eraserRadius_; }
    [[nodiscard]] std::optional<BlackboardLayerKind> drawingLayer() const { return drawingLayer_; }
    [[nodiscard]] std::optional<BlackboardLayerKind> activeStrokeLayer() const { return activeStrokeLayer_; }
    [[nodiscard]] std::size_t pendingFadeCount() const { return pendingFades_.size(); }

    void setTool(BlackboardTool tool);
    void beginTemporaryEraser();
    void restoreTemporaryTool();
    void markDrawingLayer(bool active, BlackboardLayerKind layer);

    void beginStroke(BlackboardLayerKind layer, BlackboardPoint point);
    void addPoint(BlackboardLayerKind layer, BlackboardPoint point);
    void endStroke(BlackboardLayerKind layer);
    void eraseAt(BlackboardLayerKind layer, QPointF centre);
    void removeLastStroke(BlackboardLayerKind layer);

    // Cancels the pending fades of the layers; touches no stroke.
    void clearLayers(const std::set<BlackboardLayerKind>& layers);
    void clearBoard();
    void clearMindmap();
    void clearAll();
    void resetInteraction();

    [[nodiscard]] BlackboardSnapshot snapshot() const;
    void restoreSnapshot(const BlackboardSnapshot& snapshot);

    void setPenColor(QRgb color);
    void setPenWidth(double width);
    void setEraserRadius(double radius);

    // Tells the listeners; the inner flow view calls it after moving ink.
    void notifyListeners() const { listeners_.notify(); }
    void dispose();

private:
    struct PendingFade {
        BlackboardLayerKind layer;
        std::unique_ptr<platform::async::OneShotTimer> timer;
    };

    void scheduleFade(BlackboardLayerKind layer, int strokeId);

    platform::async::Clock* clock_;
    std::array<BlackboardStrokes, 3> layers_;
    std::map<std::uint64_t, PendingFade> pendingFades_;
    std::uint64_t nextFadeKey_ = 1;
    std::optional<BlackboardLayerKind> activeStrokeLayer_;
    BlackboardTool tool_ = BlackboardTool::pen;
    std::optional<BlackboardTool> savedTool_;
    QRgb penColor_ = blackboardPenColors.front();
    double penWidth_ = 3.0;
    double eraserRadius_ = 14.0;
    std::optional<BlackboardLayerKind> drawingLayer_;
    int nextStrokeId_ = 1;
    platform::state::ObserverList<> listeners_;
};

}  // namespace learning
