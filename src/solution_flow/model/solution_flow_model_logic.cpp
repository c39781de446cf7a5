/*
 * Answers the editing session's solution-flow interface by passing each call to the free function
 * of the same name in this model. The class holds no state of its own, so one shared instance
 * serves every caller once it is registered.
 */
#include "solution_flow/model/solution_flow_model_logic.h"

#include "solution_flow/model/flow_checks.h"
#include "solution_flow/model/flow_ledger_view.h"
#include "solution_flow/model/flow_sources.h"
#include "solution_flow/model/proposition_embed_normalization.h"
#include "solution_flow/model/proposition_ledger.h"
#include "solution_flow/model/segment_graph.h"
#include "solution_flow/model/solution_steps.h"

namespace solution_flow::model {

editor::SolutionFlowCheckReport SolutionFlowModelLogic::validateSolutionFlow(
    const std::optional<std::unordered_set<editor::Uuid>>& childNodeIds, const editor::FlowPtr& flow,
    bool allowTokenTargets) const {
    // The model:: qualifier is needed in these methods: the bare name would find the member
    // itself, not the free function. The flow moves to the front of the arguments here.
    return model::validateSolutionFlow(flow, childNodeIds, allowTokenTargets);
}

editor::FlowPtr SolutionFlowModelLogic::collapseEmptyMergeSegments(const editor::FlowPtr& flow) const {
    return model::collapseEmptyMergeSegments(flow);
}

editor::FlowPtr SolutionFlowModelLogic::pruneUnreferencedPropositions(const editor::FlowPtr& flow) const {
    return model::pruneUnreferencedPropositions(flow);
}

editor::FlowPtr SolutionFlowModelLogic::normalizePropositionLedger(const editor::FlowPtr& flow) const {
    return model::normalizePropositionLedger(flow);
}

editor::FlowPtr SolutionFlowModelLogic::normalizeFlowPropositionEmbeds(const editor::FlowPtr& flow) const {
    return model::normalizeFlowPropositionEmbeds(flow);
}

// Unlike normalizePropositionLedger, which gives back a flow, this returns a FlowLedgerView.
editor::FlowLedgerView SolutionFlowModelLogic::normalizeFlowPropositionLedger(const editor::FlowPtr& flow) const {
    return model::normalizeFlowPropositionLedger(flow);
}

std::unordered_map<editor::Uuid, QString> SolutionFlowModelLogic::solutionStepLabels(const editor::FlowPtr& flow) const {
    return model::solutionStepLabels(flow);
}

editor::SolutionFlowChoice SolutionFlowModelLogic::resolveSolutionFlowSource(
    const editor::SolutionFlowSources& sources) const {
    return model::resolveSolutionFlowSource(sources);
}

// The returned pointer is the caller's means of putting the previous logic back later.
std::shared_ptr<const editor::SolutionFlowLogic> registerSolutionFlowModel() {
    return editor::registerSolutionFlowLogic(std::make_shared<SolutionFlowModelLogic>());
}

// Drops the previously installed logic, so a caller that wants to restore it must use
// registerSolutionFlowModel.
void installSolutionFlowModel() { registerSolutionFlowModel(); }

}  // namespace solution_flow::model
