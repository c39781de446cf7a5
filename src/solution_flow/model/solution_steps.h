#pragma once

#include "solution_flow/model/flow_records.h"

#include <QString>

#include <unordered_map>
#include <vector>

// The division of a flow into ordered steps (by longest path, parallel
// segments of one step key together) and the step labels shown on cards,
// lists and issues: "题干线索整理", "第" n "步", "第" n "步 (分支" k ")", "补充叙述".
namespace solution_flow::model {

class DeltaTextCache;
struct SegmentGraphIndex;

using StepLabels = std::unordered_map<Uuid, QString>;

// The non-narrative segments in steps, each step a non-empty list in
// segment order. Reads the flow as given (no collapse).
[[nodiscard]] std::vector<Segments> computeSolutionSteps(const models::SolutionFlow& flow);
// The same with the flow's index built by the caller.
[[nodiscard]] std::vector<Segments> computeSolutionSteps(const models::SolutionFlow& flow,
                                                         const SegmentGraphIndex& index);

// Labels of the collapsed flow's segments only; a segment the collapse
// removed has none.
[[nodiscard]] StepLabels solutionStepLabels(const FlowPtr& flow);
[[nodiscard]] StepLabels solutionStepLabels(const FlowPtr& flow, DeltaTextCache& texts);
// The same for a flow that has no empty merge segment left.
[[nodiscard]] StepLabels stepLabelsOfCollapsedFlow(const models::SolutionFlow& collapsed);
[[nodiscard]] StepLabels stepLabelsOfCollapsedFlow(const models::SolutionFlow& collapsed,
                                                   const SegmentGraphIndex& index);

struct LabelledSegment {
    SegmentPtr segment;
    QString label;
};

// Each segment of the flow with its label, "未命名环节" for one without.
[[nodiscard]] std::vector<LabelledSegment> labelledSegments(const FlowPtr& flow);
[[nodiscard]] std::vector<LabelledSegment> labelledSegments(const models::SolutionFlow& flow, const StepLabels& labels);

// The label of a segment, or "未命名环节".
[[nodiscard]] QString segmentLabelOrUnnamed(const StepLabels& labels, const Uuid& segmentId);

}  // namespace solution_flow::model
