#pragma once

#include "solution_flow/model/flow_records.h"

// The order in which a flow's segments are uncovered when presented, also
// the order of the clue reference rows: every segment on its own by its
// longest-path depth from the starts, ties by list position, segments that
// only a cycle reaches last in list order. Not the editor's step order.
namespace solution_flow::model {

// The collapsed flow's segments (the same records) in that order.
[[nodiscard]] Segments orderSegmentsForPresentation(const FlowPtr& flow);

}  // namespace solution_flow::model
