#pragma once

#include "learning/presentation/blackboard_mode.h"
#include "platform/geometry/transform4.h"
#include "platform/state/subscription.h"

#include <QWidget>

#include <map>

#include <functional>
#include <memory>
#include <optional>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;
class QTouchEvent;

namespace solution_flow::canvas {
class CanvasZoomControls;
}

namespace learning {

class BlackboardController;
class CanvasBoard;

// A section's lecture or a directory's guide as a scene the teacher pans,
// zooms and writes on: the intro content on a canvas at least 768 wide,
// centred across it 24 below its top, under one transformation shared by
// the content and the inner board, so the ink moves and scales with what it
// was written on. The content stays live widgets (a node reference still
// drills) drawn through a graphics view at the scene's scale.
class PresentationIntroScene : public QWidget {
    Q_OBJECT

public:
    static constexpr double kMinCanvasWidth = 768;
    static constexpr double kMinScale = 0.25;
    static constexpr double kMaxScale = 4;
    static constexpr double kZoomStep = 1.2;

    // Takes `content`. `onGoBack` set: the button under the content that
    // returns to the level above. Give the parent here: the content takes
    // its theme from it.
    PresentationIntroScene(BlackboardController& controller, QWidget* content, std::function<void()> onGoBack,
                           QWidget* parent = nullptr);
    ~PresentationIntroScene() override;

    void setMode(BlackboardMode mode);

    [[nodiscard]] const platform::geometry::Transform4& viewTransform() const { return transform_; }
    [[nodiscard]] QSizeF canvasSize() const;
    // The canvas with the content, which lives in the graphics scene.
    [[nodiscard]] QWidget* canvas() const { return canvas_; }
    [[nodiscard]] solution_flow::canvas::CanvasZoomControls* zoomControls() const { return zoom_; }
    // The zoom buttons' actions: about the scene's centre, 1:1, identity.
    void zoomBy(double factor);
    void resetScale();
    void fitContent();
    // A point of the scene on the canvas.
    [[nodiscard]] QPointF toCanvas(QPointF scenePoint) const;
    // Fingers on the scene: one pans, two pinch about their middle.
    void touch(QTouchEvent& event);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Board;

    void setTransform(const platform::geometry::Transform4& transform);
    void layOutCanvas();
    void syncScenePalette();
    void viewerTouch(QTouchEvent& event);

    BlackboardController& controller_;
    std::shared_ptr<CanvasBoard> board_;
    QGraphicsScene* scene_;
    QGraphicsView* view_;
    QWidget* canvas_;
    QWidget* column_;
    QGraphicsProxyWidget* proxy_;
    Board* overlay_;
    solution_flow::canvas::CanvasZoomControls* zoom_;
    platform::geometry::Transform4 transform_;
    BlackboardMode mode_ = BlackboardMode::preserveScroll;
    std::optional<QPointF> panFrom_;
    bool panning_ = false;
    std::map<int, QPointF> fingers_;  // touch points down, by id
    std::optional<QPointF> tapFrom_;   // a lone finger on the viewer that has not moved yet
};

}  // namespace learning
