#pragma once

#include "solution_flow/model/flow_records.h"

#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/services/solution_flow_logic.h"

#include <optional>
#include <vector>

// Which flow a problem's or section's flow panel shows when several places
// hold one: the open node edit session's draft, the node draft being
// edited, a preview source, the saved flows of the spectrum in edit.
namespace solution_flow::model {

using editor::SolutionFlowChoice;
using editor::SolutionFlowDraftSourceKind;
using editor::SolutionFlowSources;

// The first list that holds a flow of the scope, in the order session
// drafts, fallback drafts, preview flows, global flows; the choice `none`
// without flow otherwise.
[[nodiscard]] SolutionFlowChoice resolveSolutionFlowSource(const SolutionFlowSources& sources);

// The scope's flow in one list (none for an absent list). A problem scope
// with a non-empty content-id mapping also looks under the ids its content
// is known by; of the flows found, the one with the most segments wins, on a
// tie the one found for the earlier id.
[[nodiscard]] FlowPtr findScopeFlow(const std::optional<std::vector<FlowPtr>>& flows,
                                    const editor::ProblemIdMapping& contentIdMapping,
                                    models::SolutionFlowScopeKind scopeKind, const QString& scopeRefId);

// Where a problem or section editor takes the flow to show.
struct SolutionFlowPanelSource {
    models::SolutionFlowScopeKind scopeKind = models::SolutionFlowScopeKind::problem;
    QString scopeRefId;
    std::optional<std::vector<FlowPtr>> sessionFlows;  // absent: no session open
    std::vector<FlowPtr> fallbackFlows;
    std::optional<std::vector<FlowPtr>> globalFlows;
    std::optional<editor::ProblemIdMapping> contentIdMapping;

    // The chosen flow, without preview flows; none when no list holds one.
    [[nodiscard]] FlowPtr resolveFlow() const;
};

}  // namespace solution_flow::model
