#pragma once

#include "solution_flow/clues/readonly_solution_flow_view.h"
#include "solution_flow/clues/solution_flow_panel.h"

#include <optional>

// What the flow panel's inline preview and "途衡预览" share: the flow they
// resolve with its check, and the read-only canvas with the clue overlay.
namespace solution_flow::clues {

struct FlowPreviewData {
    model::FlowPtr flow;
    // The panel's warnings come from it; the previews do not show it.
    std::optional<model::SolutionFlowCheckReport> checkReport;
    bool hasContent = false;
};

// The flow exists and has at least one segment.
[[nodiscard]] bool flowPreviewHasContent(const model::FlowPtr& flow);
// `flow` with the panel's check of it.
[[nodiscard]] FlowPreviewData flowPreviewDataOf(model::FlowPtr flow, const SolutionFlowPanelInputs& inputs);

// The read-only canvas over `flow` (its ledger normalised, the tiled
// profile, the fit padding, the overlay 80 to the left) drawn with the
// panel's builders, stem and child nodes. A tapped child-node card goes to
// the panel's handler, except in an author's preview, where it opens
// nothing.
[[nodiscard]] ReadonlySolutionFlowView* buildFlowPreviewBody(const model::FlowPtr& flow,
                                                             const SolutionFlowPanelInputs& inputs,
                                                             ReadonlySolutionFlowViewInputs view,
                                                             ReadonlyFlowCanvasOptions options, QWidget* parent);

}  // namespace solution_flow::clues
