/*
 * Creates a starter solution flow with one main segment for a given scope, drawing new random ids
 * on each call.
 */
#include "spectrum_editor/session/flows/default_solution_flow.h"

namespace editor {

QString newStemAnalysisStepKey() { return QStringLiteral("stem-analysis:") + Uuid::v4().toString(); }

FlowPtr defaultSolutionFlow(models::SolutionFlowScopeKind scopeKind, const QString& scopeRefId) {
    // The step key is separate from the segment's id; in a problem scope its prefix marks it as a
    // stem-analysis step.
    const QString stepKey =
        scopeKind == models::SolutionFlowScopeKind::problem ? newStemAnalysisStepKey() : Uuid::v4().toString();
    auto segment =
        models::SolutionSegment::create({.id = Uuid::v4(),
                                         .role = models::SolutionSegmentRole::main,
                                         .type = models::SolutionSegmentType::logical,
                                         .matchClaims = std::vector<models::Ptr<models::SolutionMatchClaim>>{},
                                         .stepKey = stepKey});
    // Two calls for the same scope give flows with different ids, so keep the result instead of
    // calling again to find it.
    return models::SolutionFlow::create({.id = Uuid::v4(),
                                         .scopeKind = scopeKind,
                                         .scopeRefId = scopeRefId,
                                         .segments = std::vector{std::move(segment)},
                                         .edges = std::vector<EdgePtr>{},
                                         .refs = std::vector<models::Ptr<models::SolutionFlowNodeRef>>{}});
}

}  // namespace editor
