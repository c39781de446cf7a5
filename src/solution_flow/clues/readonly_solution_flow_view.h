#pragma once

#include "platform/geometry/transform4.h"
#include "platform/state/subscription.h"
#include "platform/ui/themed.h"
#include "solution_flow/clues/readonly_flow_embed_builders.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_highlight.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace solution_flow::canvas {
class SolutionFlowCanvas;
}

// One flow shown without editing: the read-only canvas with the clue
// overlay in its corner. A reader taps clue cards to light a clue, walks its
// occurrences with the trace bar, and the canvas follows the current one.
// The view owns the highlight; it resets it when handed another flow.
namespace solution_flow::clues {

class PropositionHighlightOverlay;

// What the learning page puts in its slot's value.
struct ReadonlySolutionFlowViewInputs {
    model::FlowPtr flow;
    DrillAction onDrill;
    std::optional<platform::geometry::Transform4> initialTransform;
    std::function<void(const platform::geometry::Transform4&)> onViewportChanged;
    std::function<void()> onWidthChanged;
    std::optional<QString> viewportKey;
    std::optional<QString> stemQuestion;
};

// What the hosts of the read-only canvas set differently: the learner's view
// labels cards by position and keeps the wheel; the node-card preview brings
// its own labels and passes the wheel it does not use to the list around it.
// The flow panel's previews share one highlight between the inline and the
// full-screen view, draw with the host's embed builders and size themselves
// by the cards' bounds.
struct ReadonlyFlowCanvasOptions {
    std::unordered_map<protocol::Uuid, QString> stepLabels;
    bool forwardWheelToParent = false;
    bool showMatchClaims = true;
    bool fitBeforeFocus = true;
    std::shared_ptr<model::PropositionHighlightController> controller;
    std::shared_ptr<model::HighlightScrollTracker> tracker;
    std::optional<platform::richtext::EmbedBuilderList> embedBuilders;
    std::function<void(const QRectF& canvasRect, const QRectF& contentRect, QSizeF canvasSize)> onContentGeometry;
    // The flow's child nodes for its child-node cards, and a tapped one.
    std::function<editor::NodePtr(const protocol::Uuid&)> childLookup;
    std::function<void(const editor::NodePtr&)> onOpenChildNode;
};

class ReadonlySolutionFlowView : public platform::ui::Themed<QWidget> {
public:
    explicit ReadonlySolutionFlowView(ReadonlySolutionFlowViewInputs inputs, QWidget* parent = nullptr);
    ReadonlySolutionFlowView(ReadonlySolutionFlowViewInputs inputs, ReadonlyFlowCanvasOptions options,
                             QWidget* parent = nullptr);
    ~ReadonlySolutionFlowView() override;

    void setInputs(ReadonlySolutionFlowViewInputs inputs);
    // Whether to fit on the first layout, for the next build.
    void setFitBeforeFocus(bool fit) { options_.fitBeforeFocus = fit; }
    [[nodiscard]] canvas::SolutionFlowCanvas* canvas() const { return canvas_; }
    [[nodiscard]] PropositionHighlightOverlay* overlay() const { return overlay_; }
    [[nodiscard]] const std::shared_ptr<model::PropositionHighlightController>& controller() const {
        return controller_;
    }
    [[nodiscard]] const model::FlowPtr& shownFlow() const { return shown_; }

private:
    void derive();
    void rebuildCanvas();

    ReadonlySolutionFlowViewInputs inputs_;
    ReadonlyFlowCanvasOptions options_;
    std::shared_ptr<model::PropositionHighlightController> controller_ =
        std::make_shared<model::PropositionHighlightController>();
    std::shared_ptr<model::HighlightScrollTracker> tracker_ = std::make_shared<model::HighlightScrollTracker>();
    platform::state::Subscription listener_;
    model::FlowPtr collapsed_;
    model::FlowPtr shown_;
    model::Ledger clues_;
    std::unordered_map<protocol::Uuid, int> inDegrees_;
    std::unordered_map<protocol::Uuid, int> outDegrees_;
    platform::richtext::EmbedBuilderList builders_;
    canvas::SolutionFlowCanvas* canvas_ = nullptr;
    PropositionHighlightOverlay* overlay_ = nullptr;
};

// The node-card preview of the workspace: the read-only canvas with the
// flow's own step labels, passing unused wheel deltas to the list around it.
class NodeCardFlowPreview : public ReadonlySolutionFlowView {
public:
    NodeCardFlowPreview(model::FlowPtr flow, bool showMatchClaims, bool fitBeforeFocus, QWidget* parent = nullptr);
};

// The learning page's slot: a view of ReadonlySolutionFlowViewInputs, or the
// slot's empty box (and one log line) for a value of another type.
[[nodiscard]] QWidget* readonlySolutionFlowViewFor(const std::any& inputs);

}  // namespace solution_flow::clues
