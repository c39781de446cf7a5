/*
 * Fits solution flows to the ids their problems are stored under. The alignment first gathers the
 * keys each problem may go by, then sends the flows through the save step so that they carry saved
 * ids, drops the problem flows that match no key, and last reduces several flows of one problem to
 * one. The key set has to hold saved ids as well as temporary ones, since the flows are compared
 * after re-keying.
 */
#include "spectrum_editor/session/edited_node/session_flow_alignment.h"

#include "spectrum_editor/session/cloning/solution_flow_merge.h"
#include "spectrum_editor/session/commit/problem_content_aliases.h"
#include "spectrum_editor/session/helpers/content_id_candidates.h"

#include <algorithm>
#include <unordered_set>

namespace editor {

namespace {

using models::SolutionFlowScopeKind;

bool isProblemFlow(const FlowPtr& flow) { return flow->scopeKind() == SolutionFlowScopeKind::problem; }

}  // namespace

std::vector<FlowPtr> prepareSolutionFlowsForSave(const std::vector<FlowPtr>& flows, const ProblemIdMapping& mapping) {
    if (mapping.empty()) return flows;
    std::vector<FlowPtr> rekeyed;
    rekeyed.reserve(flows.size());
    for (const auto& flow : flows) {
        const auto saved = isProblemFlow(flow) ? lookupByTrimmedKey(mapping, flow->scopeRefId()) : std::nullopt;
        rekeyed.push_back(saved ? flow->copyWith({.scopeRefId = saved->toString()}) : flow);
    }
    // Re-keying can make two flows meet: with tmp1 mapped to S, a flow under tmp1 and one already
    // under S both end up under S, and the merge joins them.
    return mergeSolutionFlows({}, rekeyed);
}

std::vector<FlowPtr> alignSessionFlowsWithProblems(const std::vector<FlowPtr>& flows, const ProblemIdMapping& mapping,
                                                   const std::vector<ProblemPtr>& problems) {
    std::unordered_set<QString> keys;
    std::vector<ProblemContentAliases> aliasesByProblem;
    for (const auto& problem : problems) {
        if (problem->contentId()) keys.insert(problem->contentId()->toString());
        if (auto aliases = ProblemContentAliases::of(*problem, mapping)) {
            for (const auto& key : aliasKeysOf(*aliases)) keys.insert(key);
            aliasesByProblem.push_back(std::move(*aliases));
        }
    }
    std::unordered_set<QString> mappingKeys;
    for (const auto& [tempId, savedId] : mapping.entries()) {
        const QString temp = tempId.trimmed();
        if (temp.isEmpty()) continue;
        // A problem may name either side of an entry, so a match on one side admits both. A
        // problem still holding tmp1, mapped to S, gets S added here; otherwise its flow, re-keyed
        // to S below, would be dropped.
        if (keys.contains(temp) || keys.contains(tempId) || keys.contains(savedId.toString())) {
            keys.insert(temp);
            keys.insert(savedId.toString());
            mappingKeys.insert(temp);
        }
    }

    std::vector<FlowPtr> kept;
    for (const auto& flow : prepareSolutionFlowsForSave(flows, mapping)) {
        const QString key = flow->scopeRefId().trimmed();
        if (!isProblemFlow(flow) || keys.contains(key) || mappingKeys.contains(key)) kept.push_back(flow);
    }

    for (const auto& aliases : aliasesByProblem) {
        const auto aliasKeys = aliasKeysOf(aliases);
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (isProblemFlow(kept[i]) &&
                std::find(aliasKeys.begin(), aliasKeys.end(), kept[i]->scopeRefId().trimmed()) != aliasKeys.end())
                found.push_back(i);
        // A lone flow stays under the key it has, even if that is an alias and not the canonical
        // id.
        if (found.size() < 2) continue;
        std::size_t richest = found.front();
        // Only a strictly larger count replaces the choice, so with 2, 5 and 5 segments the second
        // flow wins.
        for (const auto i : found)
            if (kept[i]->segments().size() > kept[richest]->segments().size()) richest = i;
        const auto chosen = kept[richest]->copyWith({.scopeRefId = aliases.canonicalId});
        // The indexes were collected in ascending order; erasing from the back keeps the remaining
        // ones valid. The chosen flow was copied before this and goes to the end of the list.
        for (auto it = found.rbegin(); it != found.rend(); ++it) kept.erase(kept.begin() + std::ptrdiff_t(*it));
        kept.push_back(chosen);
    }
    return kept;
}

}  // namespace editor
