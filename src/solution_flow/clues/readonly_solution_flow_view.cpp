/*
 * Turns one flow into the parameters of a read-only canvas and keeps them in step with a shared
 * highlight. The derive step prepares the flow, its clues, the segment degrees and the embed
 * builders; the rebuild step then packs those cached values into a fresh parameter set for the
 * canvas. New inputs run both steps, while a highlight change runs only the second. Deriving must
 * therefore come before the overlay is filled and before any rebuild, because both read the cached
 * results.
 */
#include "solution_flow/clues/readonly_solution_flow_view.h"

#include "platform/async/unawaited.h"
#include "solution_flow/canvas/solution_flow_canvas.h"
#include "solution_flow/clues/proposition_highlight_overlay.h"
#include "solution_flow/model/flow_ledger_view.h"
#include "solution_flow/model/segment_graph.h"
#include "solution_flow/model/solution_steps.h"

#include <QLoggingCategory>
#include <QVBoxLayout>

#include <any>

namespace solution_flow::clues {

ReadonlySolutionFlowView::ReadonlySolutionFlowView(ReadonlySolutionFlowViewInputs inputs, QWidget* parent)
    : ReadonlySolutionFlowView(std::move(inputs), ReadonlyFlowCanvasOptions{}, parent) {}

ReadonlySolutionFlowView::ReadonlySolutionFlowView(ReadonlySolutionFlowViewInputs inputs,
                                                   ReadonlyFlowCanvasOptions options, QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)), options_(std::move(options)) {
    // A controller or tracker from the host replaces the view's own before anything reads them, so
    // the overlay, the canvas and the listener all use the same shared pair.
    if (options_.controller) controller_ = options_.controller;
    if (options_.tracker) tracker_ = options_.tracker;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    derive();
    PropositionHighlightOverlayInputs overlay;
    overlay.controller = controller_;
    overlay.ledger = clues_;
    overlay.flow = shown_;
    overlay.mode = PropositionHighlightOverlayMode::readonly;
    overlay.panelOffset = QPointF(-80, 0);
    overlay_ = new PropositionHighlightOverlay(std::move(overlay));
    canvas_ = new canvas::SolutionFlowCanvas({}, this);
    column->addWidget(canvas_);
    rebuildCanvas();
    // Observing starts after the first build, when the canvas exists; the callback uses it without
    // a null check.
    listener_ = controller_->observe([this] { rebuildCanvas(); });
}

// The callback captures this view, and a controller shared with the host can live longer than it.
// Closing the subscription here keeps a later highlight change from calling into a destroyed view.
ReadonlySolutionFlowView::~ReadonlySolutionFlowView() { listener_.close(); }

void ReadonlySolutionFlowView::setInputs(ReadonlySolutionFlowViewInputs inputs) {
    const auto idOf = [](const model::FlowPtr& f) { return f ? std::optional(f->id()) : std::nullopt; };
    // Identity is compared by id, not by pointer: a new object with the same id keeps the
    // highlight. No flow compares as nullopt, so going from none to none is no change, while none
    // to some flow is.
    const bool anotherFlow = idOf(inputs.flow) != idOf(inputs_.flow);
    inputs_ = std::move(inputs);
    derive();
    if (anotherFlow) {
        tracker_->reset();
        controller_->clear();  // rebuilds through the listener
    }
    PropositionHighlightOverlayInputs overlay;
    overlay.controller = controller_;
    overlay.ledger = clues_;
    overlay.flow = shown_;
    overlay.mode = PropositionHighlightOverlayMode::readonly;
    overlay.panelOffset = QPointF(-80, 0);
    // The overlay holds its own ledger and flow from the last call, so it needs the newly derived
    // ones as well as the canvas.
    overlay_->setInputs(std::move(overlay));
    rebuildCanvas();
}

void ReadonlySolutionFlowView::derive() {
    collapsed_ = inputs_.flow ? model::collapseEmptyMergeSegments(inputs_.flow) : nullptr;
    inDegrees_.clear();
    outDegrees_.clear();
    if (collapsed_) {
        for (const auto& segment : collapsed_->segments()) {
            inDegrees_[segment->id()] = 0;
            outDegrees_[segment->id()] = 0;
        }
        // Repeated edges count twice here.
        for (const auto& edge : collapsed_->edges()) {
            // An edge end with no matching segment finds no entry and is skipped. With A to B
            // twice and A to a missing C, A ends with out-degree 3 and B with in-degree 2.
            if (auto it = inDegrees_.find(edge->toSegmentId()); it != inDegrees_.end()) ++it->second;
            if (auto it = outDegrees_.find(edge->fromSegmentId()); it != outDegrees_.end()) ++it->second;
        }
        // Degrees were counted on the collapsed flow; what gets drawn is the flow that normalising
        // returns, together with its clues.
        const auto view = model::normalizeFlowPropositionLedger(collapsed_);
        shown_ = view.flow;
        clues_ = view.clues;
    } else {
        shown_ = nullptr;
        clues_.clear();
    }
    // Builders given by the host are used as they are, and the drill action of the inputs is not
    // wired into them here.
    if (options_.embedBuilders) {
        builders_ = *options_.embedBuilders;
        return;
    }
    // Only the callback is copied into the lambda, not this view, so builders that outlive the
    // view still hold a valid action. An empty callback makes the drill finish without doing
    // anything.
    const auto onDrill = inputs_.onDrill;
    builders_ = readonlyFlowEmbedBuilders([onDrill](const QString& text) -> QCoro::Task<> {
        if (onDrill) co_await onDrill(text);
    });
}

void ReadonlySolutionFlowView::rebuildCanvas() {
    canvas::SolutionFlowCanvasParams p;
    if (shown_) {
        p.segments = shown_->segments();
        p.edges = shown_->edges();
    }
    p.ledger = clues_;
    p.stemQuestion = inputs_.stemQuestion;
    if (collapsed_) {
        // The focus is resolved against the collapsed flow, using the tracker's last key, before
        // the tracker is passed on with the result. The flag is true only when a clue is
        // highlighted and it has at least one occurrence.
        const auto target = model::resolveHighlightFocus(*collapsed_, tracker_->lastKey, *controller_);
        model::applyHighlightFocus(target, tracker_,
                                   controller_->highlightedId().has_value() && !controller_->occurrences().empty());
        // A request without a segment leaves all three focus fields at their defaults.
        if (target.viewportRequest && target.viewportRequest->segment) {
            p.focusSegmentId = target.viewportRequest->segment;
            p.focusMode = target.viewportRequest->mode;
            p.focusKey = target.viewportRequest->key;
        }
    }
    p.focusEnabled = true;
    p.inDegrees = inDegrees_;
    p.outDegrees = outDegrees_;
    const auto onDrill = inputs_.onDrill;
    p.onOpenUnresolvedChildNode = [onDrill](const QString& token) {
        if (onDrill) platform::async::startDetached(onDrill(token));
    };
    p.childLookup = options_.childLookup;
    p.onOpenChildNode = options_.onOpenChildNode;
    p.readOnly = true;
    p.showMatchClaims = options_.showMatchClaims;
    p.stepLabels = options_.stepLabels;
    p.embedBuilders = builders_;
    p.contentMargin = 0;
    p.fitBeforeFocus = options_.fitBeforeFocus;
    p.initialTransform = inputs_.initialTransform;
    p.onViewportChanged = inputs_.onViewportChanged;
    p.onWidthChanged = inputs_.onWidthChanged;
    p.viewportKey = inputs_.viewportKey;
    p.highlightController = controller_;
    p.forwardWheelToParent = options_.forwardWheelToParent;
    p.viewportProfile = model::FlowViewportProfile::tiled;
    p.cornerOverlay = overlay_;
    p.onContentGeometry = options_.onContentGeometry;
    canvas_->setParams(std::move(p));
}

// The flow is copied into the inputs, not moved, because the options argument reads it too and the
// order in which arguments are evaluated is not fixed. A null flow gets an empty label map.
NodeCardFlowPreview::NodeCardFlowPreview(model::FlowPtr flow, bool showMatchClaims, bool fitBeforeFocus,
                                         QWidget* parent)
    : ReadonlySolutionFlowView({.flow = flow},
                               {.stepLabels = flow ? model::solutionStepLabels(flow) : decltype(
                                                                                          ReadonlyFlowCanvasOptions::stepLabels){},
                                .forwardWheelToParent = true,
                                .showMatchClaims = showMatchClaims,
                                .fitBeforeFocus = fitBeforeFocus},
                               parent) {}

QWidget* readonlySolutionFlowViewFor(const std::any& inputs) {
    // The pointer form of any_cast gives null on a mismatch where the reference form would throw.
    // The held type must match exactly. The new view has no parent, so the caller has to take
    // ownership.
    if (const auto* value = std::any_cast<ReadonlySolutionFlowViewInputs>(&inputs))
        return new ReadonlySolutionFlowView(*value);
    qWarning().noquote() << "readonlySolutionFlowView: the slot was given a value of another type";
    return nullptr;
}

}  // namespace solution_flow::clues
