/*
 * Two steps prepare a preview. flowPreviewDataOf runs the panel's check on a flow and records
 * whether there is anything to draw; buildFlowPreviewBody overwrites the flow, stem, builders and
 * child lookup in the caller's inputs, then constructs the canvas.
 */
#include "solution_flow/clues/flow_preview_body.h"

#include <QPointer>

namespace solution_flow::clues {

bool flowPreviewHasContent(const model::FlowPtr& flow) { return flow && !flow->segments().empty(); }

FlowPreviewData flowPreviewDataOf(model::FlowPtr flow, const SolutionFlowPanelInputs& inputs) {
    FlowPreviewData data;
    // The check must come before the move into `data.flow` below, which empties `flow`. A null
    // flow or an unset checkFlow gives no report.
    data.checkReport = flow && inputs.checkFlow ? inputs.checkFlow(flow) : std::nullopt;
    data.hasContent = flowPreviewHasContent(flow);
    data.flow = std::move(flow);
    return data;
}

ReadonlySolutionFlowView* buildFlowPreviewBody(const model::FlowPtr& flow, const SolutionFlowPanelInputs& inputs,
                                               ReadonlySolutionFlowViewInputs view, ReadonlyFlowCanvasOptions options,
                                               QWidget* parent) {
    view.flow = flow;
    view.stemQuestion = inputs.stemQuestion;
    options.embedBuilders = inputs.embedBuilders;
    options.childLookup = inputs.childLookup;
    // The tap opens over the body, which exists only once built.
    auto context = std::make_shared<QPointer<QWidget>>();
    if (!inputs.authorPreview && inputs.onOpenChildNode)
        options.onOpenChildNode = [context, open = inputs.onOpenChildNode](const editor::NodePtr& node) {
            // Clicks arrive after the holder is filled; once the body is destroyed the QPointer
            // reads null and the tap is dropped.
            if (*context && node) open(*context, node);
        };
    auto* body = new ReadonlySolutionFlowView(std::move(view), std::move(options), parent);
    *context = body;
    return body;
}

}  // namespace solution_flow::clues
