#pragma once

#include "platform/richtext/embed_view.h"

#include "learning/presentation/presentation_flow_focus.h"
#include "learning/presentation/presentation_state.h"
#include "platform/state/subscription.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

class QScrollArea;

namespace solution_flow::clues {
class PropositionHighlightOverlay;
}

namespace solution_flow::model {
class PropositionHighlightController;
struct HighlightScrollTracker;
}

namespace solution_flow::canvas {
class CanvasZoomControls;
class SolutionFlowCanvas;
}

namespace learning {

class BlackboardController;
class CanvasBoard;
class Presentation;
class PresentationIntroScene;
class StepRevealBar;

// The lecture side of the page for the current node: a problem node's
// problem area over its flow, revealed step by step with the reveal bar,
// the inner board moving and zooming with the flow; a section's lecture or
// a directory's guide as a scene panned, zoomed and written on.
class PresentationLectureSurface : public QWidget {
    Q_OBJECT

public:
    PresentationLectureSurface(std::shared_ptr<Presentation> presentation, BlackboardController& controller,
                               QWidget* parent = nullptr);
    ~PresentationLectureSurface() override;

    void setState(const PresentationState& state);
    [[nodiscard]] StepRevealBar* revealBar() const { return revealBar_; }
    [[nodiscard]] solution_flow::canvas::SolutionFlowCanvas* flowCanvas() const { return canvas_; }
    [[nodiscard]] solution_flow::canvas::CanvasZoomControls* flowZoomControls() const { return zoom_; }
    [[nodiscard]] PresentationIntroScene* introScene() const { return intro_; }
    // The clue panel over the flow, and the highlight it lights.
    [[nodiscard]] solution_flow::clues::PropositionHighlightOverlay* clueOverlay() const;
    [[nodiscard]] solution_flow::model::PropositionHighlightController& highlight() const { return *highlight_; }
    [[nodiscard]] QString problemHeaderText() const;
    // The flow area (the canvas, or the intro scene) and the reveal bar, as
    // the page measures them.
    [[nodiscard]] QWidget* flowArea() const;

signals:
    // The flow area or the reveal bar moved, was resized, shown or hidden.
    void layoutChanged();
    // The problem area's scroll offset, once it is where the board left it.
    void lectureScrolled(double offset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchLayout(QWidget* widget);
    // The problem area takes what the flow leaves, no more than its content.
    void layoutProblemArea();
    void placeZoomControls();
    // The clue panel's height: what the flow leaves above the zoom buttons.
    [[nodiscard]] double clueOverlayMaxHeight() const;
    // A new problem area scrolls back to where its board was left: after
    // the frame, again while its content is too short, for a while.
    void attachProblemScroll();
    void restoreProblemScroll();
    void reportProblemScroll();
    void afterFrame(std::function<void()> action);
    // The flow canvas moved its content's origin: the inner ink, written in
    // content coordinates, moves with it so it stays on what it marks.
    void followCanvasOrigin(QPointF origin);
    void showProblemNode(const PresentationState& state);
    // The canvas with its clue panel, for the shown state and highlight.
    void buildFlowStack();
    // After the frame, and only while this surface still shows `flow`.
    void afterFlowFrame(std::function<void()> action);
    void showIntro(const PresentationState& state);
    void clearBody();
    [[nodiscard]] platform::richtext::EmbedBuilderList presentationEmbedBuilders() const;

    std::shared_ptr<Presentation> presentation_;
    BlackboardController& controller_;
    std::shared_ptr<CanvasBoard> innerBoard_;
    QWidget* body_ = nullptr;
    QWidget* content_ = nullptr;
    solution_flow::canvas::SolutionFlowCanvas* canvas_ = nullptr;
    solution_flow::canvas::CanvasZoomControls* zoom_ = nullptr;
    QWidget* noFlow_ = nullptr;
    bool revealedAny_ = false;
    StepRevealBar* revealBar_ = nullptr;
    QWidget* problemHeader_ = nullptr;
    QScrollArea* problemScroll_ = nullptr;
    QWidget* problemColumn_ = nullptr;
    QWidget* problemGap_ = nullptr;
    bool hasSegments_ = false;
    std::optional<double> pendingScrollTarget_;
    int scrollAttempts_ = 0;
    bool jumping_ = false;
    std::optional<QPointF> lastCanvasOrigin_;
    QPointer<PresentationIntroScene> intro_;
    bool shownCanGoBack_ = false;
    bool problemExpanded_ = true;
    std::optional<QString> shownBoard_;
    FlowPtr shownFlow_;
    int shownCount_ = -1;
    std::optional<BlackboardMode> shownMode_;
    bool shownExpanded_ = true;
    // The shown problem node's state, for builds the highlight asks for.
    std::optional<PresentationState> flowState_;
    std::optional<std::pair<QString, int>> shownProblem_;
    std::shared_ptr<solution_flow::model::PropositionHighlightController> highlight_;
    std::shared_ptr<solution_flow::model::HighlightScrollTracker> tracker_;
    platform::state::Subscription highlightListener_;
    QPointer<solution_flow::clues::PropositionHighlightOverlay> clueOverlay_;
    std::unordered_set<Uuid> highlightScope_;
    PresentationFlowFocus focus_;
};

}  // namespace learning
