/*
 * Derives the presented flow from currentFlow on each call, so the segment count needs no stored
 * copy to keep in step.
 */
#include "learning/presentation/presentation_state.h"

#include "solution_flow/model/segment_graph.h"

namespace learning {

FlowPtr PresentationState::presentedFlow() const {
    return currentFlow ? solution_flow::model::collapseEmptyMergeSegments(currentFlow) : nullptr;
}

int PresentationState::totalSegmentCount() const {
    const auto flow = presentedFlow();
    return flow ? static_cast<int>(flow->segments().size()) : 0;
}

}  // namespace learning
