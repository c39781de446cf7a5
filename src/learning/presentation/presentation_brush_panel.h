#pragma once

#include "learning/presentation/presentation_state.h"
#include "platform/state/subscription.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

namespace learning {

class BlackboardController;

// The floating blackboard toolbar: drag handle, the write/browse switch and
// the panel toggle; expanded, the tool grid with colours, sliders, "撤销",
// "更多" and "隐藏板书". Its place is a fraction of the free area of its
// parent, stored under "presentation_brush_position_v2".
class PresentationBrushPanel : public QWidget {
    Q_OBJECT

public:
    PresentationBrushPanel(BlackboardController& controller, std::function<void(BlackboardMode)> setMode,
                           QWidget* parent);
    ~PresentationBrushPanel() override;

    void setState(const PresentationState& state);
    // The reveal bar in the parent's coordinates and the height above the
    // parent's bottom that the expanded panel keeps clear while it would
    // cover the bar.
    void setObstacle(std::optional<QRectF> rect, double clearance);
    [[nodiscard]] bool expanded() const { return expanded_; }
    [[nodiscard]] QPointF panelPosition() const { return position_; }
    // Actions of the panel, also for tests.
    void onWrite();
    void onBrowse();
    void onLaser();
    void onEraser();
    void onHideBoard();
    void onTogglePanel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void place();
    // The header row's size while collapsed: the travel the stored place
    // is measured against. A new size keeps the panel at its edges and
    // elsewhere at its distance in pixels.
    void measureCollapsed();
    [[nodiscard]] QSizeF collapsedTravel() const;
    void loadPosition();
    void savePosition();

    BlackboardController& controller_;
    std::function<void(BlackboardMode)> setMode_;
    BlackboardMode mode_ = BlackboardMode::preserveScroll;
    BlackboardMode lastVisibleMode_ = BlackboardMode::preserveScroll;
    bool expanded_ = false;
    QPointF position_;
    QWidget* content_ = nullptr;
    QWidget* tools_ = nullptr;
    QWidget* toolsScroll_ = nullptr;
    std::optional<QSizeF> collapsedSize_;
    bool restoredFromStore_ = false;
    bool wasVisible_ = false;
    std::optional<QRectF> obstacle_;
    double clearance_ = 0;
    QWidget* handle_ = nullptr;
    std::optional<QPointF> dragFrom_;
    platform::state::Subscription listening_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace learning
