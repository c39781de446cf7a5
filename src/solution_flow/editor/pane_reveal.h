#pragma once

#include <QPointer>

#include <functional>
#include <memory>

class QScrollArea;
class QWidget;

namespace platform::ui {
class Animation;
}

// Brings a widget of the flow editor's right pane into view after the pane
// was rebuilt (a stem draft proposed, a stem clue created): from two frames
// on, in 220 ms on the curve (0.215, 0.61, 0.355, 1.0), to the widget's top
// less `alignment` of the room the viewport has beside it. The rebuilt
// pane's rich fields take their heights over the first frames, so the
// target is looked up again at every step.
namespace solution_flow::flow_editor {

// The scroll offset that shows an item at `alignment`, within 0..maximum.
[[nodiscard]] int paneRevealOffset(int itemTop, int itemHeight, int viewportHeight, double alignment, int maximum);

class PaneReveal {
public:
    explicit PaneReveal(QScrollArea* pane);
    ~PaneReveal();
    PaneReveal(const PaneReveal&) = delete;
    PaneReveal& operator=(const PaneReveal&) = delete;

    // Replaces a reveal still running.
    void reveal(std::function<QWidget*()> target, double alignment);

private:
    void start();

    QPointer<QScrollArea> pane_;
    std::function<QWidget*()> target_;
    double alignment_ = 0;
    int from_ = 0;
    std::unique_ptr<platform::ui::Animation> animation_;
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace solution_flow::flow_editor
