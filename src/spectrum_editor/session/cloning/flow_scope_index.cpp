/*
 * Groups a flow list by scope kind and trimmed reference once, so that many lookups need no
 * rescan, and picks a problem's flow among the ids its content is known by.
 */
#include "spectrum_editor/session/cloning/flow_scope_index.h"

#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/helpers/content_id_candidates.h"

namespace editor {

FlowScopeIndex::FlowScopeIndex(const std::vector<FlowPtr>& flows) {
    for (const auto& flow : flows) {
        // The first flow of a key answers, as a scan from the front would.
        auto& byKey = byScope_[flow->scopeKind()];
        const QString key = flow->scopeRefId().trimmed();
        if (!byKey.contains(key)) byKey.insert(key, flow);
    }
}

FlowPtr FlowScopeIndex::find(models::SolutionFlowScopeKind kind, const QString& key) const {
    const auto byKind = byScope_.find(kind);
    if (byKind == byScope_.end()) return nullptr;
    // A kind that is present without the key gives a default-built, null pointer.
    return byKind->second.value(key.trimmed());
}

FlowPtr findSolutionFlowForProblemContent(const FlowScopeIndex& flows, const ProblemIdMapping& mapping,
                                          const QString& contentId) {
    using models::SolutionFlowScopeKind;
    if (mapping.empty()) return flows.find(SolutionFlowScopeKind::problem, contentId);
    FlowPtr best;
    for (const auto& candidate : contentIdCandidates(mapping, contentId)) {
        const auto flow = flows.find(SolutionFlowScopeKind::problem, candidate);
        // Strictly more segments are needed to replace the best: counts of 2, 3 and 3 leave the
        // second candidate.
        if (flow && (!best || flow->segments().size() > best->segments().size())) best = flow;
    }
    return best;
}

}  // namespace editor
