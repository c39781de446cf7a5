#pragma once

#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/common/records.h"

#include <vector>

namespace editor {

// The flows with every problem flow whose scope key the mapping has saved
// re-keyed to the saved id and those that then share a key merged (the
// newer wins); with an empty mapping the flows as they are.
[[nodiscard]] std::vector<FlowPtr> prepareSolutionFlowsForSave(const std::vector<FlowPtr>& flows,
                                                               const ProblemIdMapping& mapping);

// A session's flows made to fit the node's problems before they are
// written: re-keyed through the mapping, the problem flows of other
// contents dropped (section flows kept), and of several flows of one
// problem only the one with the most segments kept, under the problem's
// canonical content id.
[[nodiscard]] std::vector<FlowPtr> alignSessionFlowsWithProblems(const std::vector<FlowPtr>& flows,
                                                                 const ProblemIdMapping& mapping,
                                                                 const std::vector<ProblemPtr>& problems);

}  // namespace editor
