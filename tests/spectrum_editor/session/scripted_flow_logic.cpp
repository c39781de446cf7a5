/*
 * Supplies the two scripted answers that need more than a pass-through: step labels by segment
 * position, and the choice of a flow among several sources.
 */
#include "scripted_flow_logic.h"

#include "spectrum_editor/session/cloning/solution_flow_merge.h"

namespace editor::testing {

std::unordered_map<Uuid, QString> ScriptedFlowLogic::solutionStepLabels(const FlowPtr& flow) const {
    std::unordered_map<Uuid, QString> labels;
    int step = 0;
    // The counter is raised before use, so the first segment is step 1.
    for (const auto& segment : flow->segments()) labels[segment->id()] = QStringLiteral("第%1步").arg(++step);
    return labels;
}

SolutionFlowChoice ScriptedFlowLogic::resolveSolutionFlowSource(const SolutionFlowSources& sources) const {
    // The array order is the precedence. Pointers to the optional lists avoid copying them.
    const std::pair<const std::optional<std::vector<FlowPtr>>*, SolutionFlowDraftSourceKind> order[] = {
        {&sources.sessionFlows, SolutionFlowDraftSourceKind::sessionDrafts},
        {&sources.fallbackFlows, SolutionFlowDraftSourceKind::fallbackDrafts},
        {&sources.previewFlows, SolutionFlowDraftSourceKind::previewFlowSource},
        {&sources.globalFlows, SolutionFlowDraftSourceKind::globalFlows},
    };
    // A list that is absent, or present without a flow for the scope, passes the search on to the
    // next source.
    for (const auto& [list, kind] : order)
        if (*list)
            if (auto flow = findFlowForScope(**list, sources.scopeKind, sources.scopeRefId)) return {kind, flow};
    // No source had a flow: the choice is returned with its default values.
    return {};
}

}  // namespace editor::testing
