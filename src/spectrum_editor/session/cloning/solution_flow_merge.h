#pragma once

#include "spectrum_editor/session/common/flow_list.h"

#include <vector>

namespace editor {

struct FlowMergeOutcome {
    FlowList flows;
    // The merge appended a flow, collapsed two flows of one key, or replaced
    // a flow by one of another JSON text. False: `flows` is the base list.
    bool changed = false;
};

// Flows matched by their flow key: the base flows in order, one per key
// (a later base flow of a key takes the first one's place); then each extra
// flow in order is added when its key is new, and otherwise replaces the
// held flow, under the held flow's id, unless it has fewer segments.
[[nodiscard]] FlowMergeOutcome mergeSolutionFlowsInto(const FlowList& base, const std::vector<FlowPtr>& extra);
[[nodiscard]] std::vector<FlowPtr> mergeSolutionFlows(const std::vector<FlowPtr>& base,
                                                      const std::vector<FlowPtr>& extra);

// The first flow of the kind whose scope reference equals the key, both
// without surrounding blanks.
[[nodiscard]] FlowPtr findFlowByScope(const std::vector<FlowPtr>& flows, models::SolutionFlowScopeKind kind,
                                      const QString& key);
// The same lookup under the name the solution-flow views know it by.
[[nodiscard]] inline FlowPtr findFlowForScope(const std::vector<FlowPtr>& flows, models::SolutionFlowScopeKind kind,
                                              const QString& key) {
    return findFlowByScope(flows, kind, key);
}

}  // namespace editor
