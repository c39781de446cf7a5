#pragma once

#include "spectrum_editor/session/common/records.h"

#include <optional>

namespace editor {

// The head of a flow: the one segment that no edge inside the flow ends in
// (edges with an end outside the flow's segments do not count). None when no
// segment or more than one segment has no such edge.
[[nodiscard]] std::optional<Uuid> solutionFlowHeadOrder(const models::SolutionFlow& flow);

// The stem-analysis segment of a problem flow: logical, with a step key
// that begins "stem-analysis:", and the flow's head. The second form takes
// the head computed once by a caller that asks for many segments.
[[nodiscard]] bool isStemAnalysisSegment(const models::SolutionFlow& flow, const models::SolutionSegment& segment);
[[nodiscard]] bool isStemAnalysisSegment(const models::SolutionFlow& flow, const models::SolutionSegment& segment,
                                         const std::optional<Uuid>& head);

}  // namespace editor
