#pragma once

#include "spectrum_editor/session/services/solution_flow_logic.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace editor {

// What a node card shows of its solution flow.
struct NodeFlowSummary {
    // The flow shown, without its empty merge segments; none without a flow.
    FlowPtr flow;
    std::optional<SolutionFlowCheckReport> report;
    std::unordered_map<Uuid, QString> stepLabels;
    // Edges ending and starting at each segment of the flow.
    std::unordered_map<Uuid, int> incomingCounts;
    std::unordered_map<Uuid, int> outgoingCounts;
};

// The summary of the flow the sources choose, checked against the known
// child ids (none: the child test is skipped) with `allowTokenTargets`.
[[nodiscard]] NodeFlowSummary buildNodeFlowSummary(const SolutionFlowSources& sources,
                                                   const std::optional<std::unordered_set<Uuid>>& knownIds,
                                                   bool allowTokenTargets);

}  // namespace editor
