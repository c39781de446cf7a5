#pragma once

#include "learning/presentation/presentation_state.h"
#include "platform/state/subscription.h"

#include <QWidget>

#include <functional>

namespace mindmap::canvas {
class MindmapView;
}
namespace platform::state {
class Container;
}

namespace learning {

class BlackboardController;
class CanvasBoard;

// "题谱脑图": the read-only mind map that picks the node to present and
// carries the mind-map layer of the blackboard, which moves and zooms with
// the map's content.
class PresentationMindmapPanel : public QWidget {
    Q_OBJECT

public:
    PresentationMindmapPanel(platform::state::Container& container, BlackboardController& controller,
                             std::function<void(const NodePtr&)> onNodeTap, QWidget* parent = nullptr);
    ~PresentationMindmapPanel() override;

    void setState(const PresentationState& state);
    [[nodiscard]] mindmap::canvas::MindmapView* mindmapView() const { return view_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildMap();

    platform::state::Container& container_;
    BlackboardController& controller_;
    std::function<void(const NodePtr&)> onNodeTap_;
    std::shared_ptr<CanvasBoard> board_;
    mindmap::canvas::MindmapView* view_ = nullptr;
    QWidget* loading_ = nullptr;
    PresentationState state_;
    std::optional<PresentationIndex> shownIndex_;
    std::optional<Uuid> shownCurrent_;
    std::optional<Uuid> shownBookmark_;
    platform::state::Subscription listening_;
};

}  // namespace learning
