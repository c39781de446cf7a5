#pragma once

#include "spectrum_editor/session/services/solution_flow_logic.h"

#include <memory>

// The editing session's solution-flow interface, answered by this model.
// The program's start-up calls installSolutionFlowModel() once.
namespace solution_flow::model {

class SolutionFlowModelLogic final : public editor::SolutionFlowLogic {
public:
    [[nodiscard]] editor::SolutionFlowCheckReport validateSolutionFlow(
        const std::optional<std::unordered_set<editor::Uuid>>& childNodeIds, const editor::FlowPtr& flow,
        bool allowTokenTargets) const override;
    [[nodiscard]] editor::FlowPtr collapseEmptyMergeSegments(const editor::FlowPtr& flow) const override;
    [[nodiscard]] editor::FlowPtr pruneUnreferencedPropositions(const editor::FlowPtr& flow) const override;
    [[nodiscard]] editor::FlowPtr normalizePropositionLedger(const editor::FlowPtr& flow) const override;
    [[nodiscard]] editor::FlowPtr normalizeFlowPropositionEmbeds(const editor::FlowPtr& flow) const override;
    [[nodiscard]] editor::FlowLedgerView normalizeFlowPropositionLedger(const editor::FlowPtr& flow) const override;
    [[nodiscard]] std::unordered_map<editor::Uuid, QString> solutionStepLabels(
        const editor::FlowPtr& flow) const override;
    [[nodiscard]] editor::SolutionFlowChoice resolveSolutionFlowSource(
        const editor::SolutionFlowSources& sources) const override;
};

// Installs SolutionFlowModelLogic as the session's solution-flow logic and
// gives back what was installed before.
std::shared_ptr<const editor::SolutionFlowLogic> registerSolutionFlowModel();
// The same, at start-up.
void installSolutionFlowModel();

}  // namespace solution_flow::model
