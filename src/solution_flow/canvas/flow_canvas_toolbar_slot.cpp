/*
 * Keeps the one registered toolbar factory and derives the toolbar's inputs from the canvas
 * parameters; only a selected segment that is not the stem analysis offers a parallel step.
 */
#include "solution_flow/canvas/flow_canvas_toolbar_slot.h"

namespace solution_flow::canvas {

namespace {
// Built on first use, so a registration made during static initialisation already finds it.
FlowCanvasToolbarFactory& slot() {
    static FlowCanvasToolbarFactory factory;
    return factory;
}
}  // namespace

void registerFlowCanvasToolbar(FlowCanvasToolbarFactory factory) { slot() = std::move(factory); }
const FlowCanvasToolbarFactory& flowCanvasToolbarFactory() { return slot(); }

FlowCanvasToolbarInputs flowCanvasToolbarInputs(const SolutionFlowCanvasParams& params) {
    FlowCanvasToolbarInputs inputs;
    inputs.selectedSegmentId = params.selectedSegmentId;
    // Borrowed pointer: params must outlive these inputs.
    inputs.params = &params;
    if (!params.selectedSegmentId) {
        inputs.hint = kHintNoSelection;
    } else if (params.selectedIsStemAnalysis) {
        inputs.hint = kHintStemSelected;
    } else {
        inputs.hint = kHintSegmentSelected;
        inputs.addParallelOffered = true;
    }
    return inputs;
}

}  // namespace solution_flow::canvas
