/*
 * Picks the flow to show by trying the candidate lists in a fixed priority and looking up the
 * scope in each. The lookup in one list may try several ids for a problem, and only there does the
 * number of segments matter. The panel source merely fills in the lists it has and hands them to
 * the same resolution.
 */
#include "solution_flow/model/flow_sources.h"

#include "spectrum_editor/session/cloning/solution_flow_merge.h"
#include "spectrum_editor/session/helpers/content_id_candidates.h"

namespace solution_flow::model {

FlowPtr findScopeFlow(const std::optional<std::vector<FlowPtr>>& flows, const editor::ProblemIdMapping& contentIdMapping,
                      models::SolutionFlowScopeKind scopeKind, const QString& scopeRefId) {
    if (!flows) return nullptr;
    if (scopeKind != models::SolutionFlowScopeKind::problem || contentIdMapping.empty())
        return editor::findFlowForScope(*flows, scopeKind, scopeRefId);
    FlowPtr best;
    for (const auto& candidate : editor::contentIdCandidates(contentIdMapping, scopeRefId)) {
        FlowPtr found = editor::findFlowForScope(*flows, models::SolutionFlowScopeKind::problem, candidate);
        // The strict comparison keeps the earlier find on a tie: finds with 3, 5 and 5 segments
        // give the second.
        if (found && (!best || found->segments().size() > best->segments().size())) best = std::move(found);
    }
    return best;
}

SolutionFlowChoice resolveSolutionFlowSource(const SolutionFlowSources& sources) {
    // The array order is the priority. It holds pointers, so no list is copied.
    const std::pair<const std::optional<std::vector<FlowPtr>>*, SolutionFlowDraftSourceKind> lists[] = {
        {&sources.sessionFlows, SolutionFlowDraftSourceKind::sessionDrafts},
        {&sources.fallbackFlows, SolutionFlowDraftSourceKind::fallbackDrafts},
        {&sources.previewFlows, SolutionFlowDraftSourceKind::previewFlowSource},
        {&sources.globalFlows, SolutionFlowDraftSourceKind::globalFlows},
    };
    // A list that is present but lacks the scope's flow does not end the search; the next one is
    // tried. Once a list has a flow, later lists are not consulted, even if theirs has more
    // segments.
    for (const auto& [list, kind] : lists)
        if (FlowPtr flow = findScopeFlow(*list, sources.contentIdMapping, sources.scopeKind, sources.scopeRefId))
            return SolutionFlowChoice{kind, std::move(flow)};
    return SolutionFlowChoice{SolutionFlowDraftSourceKind::none, nullptr};
}

FlowPtr SolutionFlowPanelSource::resolveFlow() const {
    // The preview list is not set here and is therefore passed over. An absent mapping becomes an
    // empty one, which limits the lookup to scopeRefId itself.
    return resolveSolutionFlowSource(SolutionFlowSources{.fallbackFlows = fallbackFlows,
                                                         .globalFlows = globalFlows,
                                                         .contentIdMapping = contentIdMapping.value_or(
                                                             editor::ProblemIdMapping()),
                                                         .scopeKind = scopeKind,
                                                         .scopeRefId = scopeRefId,
                                                         .sessionFlows = sessionFlows})
        .flow;
}

}  // namespace solution_flow::model
