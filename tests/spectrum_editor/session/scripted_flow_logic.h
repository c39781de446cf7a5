/*
 * Gives tests a replaceable solution-flow model and a guard that installs it. Code under test
 * reaches the logic through the registered instance, so a test creates the guard first, scripts or
 * reads its logic member, and lets the guard put the former instance back at the end of the scope.
 */
#pragma once

#include "spectrum_editor/session/services/solution_flow_logic.h"

#include <functional>
#include <memory>

// A scripted stand-in for the solution-flow model: the clean-up steps pass
// flows through (counting calls), the checks answer what the test scripts.
namespace editor::testing {

class ScriptedFlowLogic : public SolutionFlowLogic {
public:
    // Takes the flow first and the child ids second, the reverse of the override that calls it.
    // Left empty, each check gives a default report.
    std::function<SolutionFlowCheckReport(const FlowPtr&, const std::optional<std::unordered_set<Uuid>>&, bool)>
        validate;
    // Left empty, the flow is returned unchanged.
    std::function<FlowPtr(const FlowPtr&)> collapse;
    // The counters are mutable because the overrides that raise them are const.
    mutable int ledgerRepairs = 0;
    mutable int ledgerPrunes = 0;
    mutable int embedPasses = 0;

    [[nodiscard]] SolutionFlowCheckReport validateSolutionFlow(
        const std::optional<std::unordered_set<Uuid>>& childNodeIds, const FlowPtr& flow,
        bool allowTokenTargets) const override {
        return validate ? validate(flow, childNodeIds, allowTokenTargets) : SolutionFlowCheckReport{};
    }
    [[nodiscard]] FlowPtr collapseEmptyMergeSegments(const FlowPtr& flow) const override {
        return collapse ? collapse(flow) : flow;
    }
    [[nodiscard]] FlowPtr pruneUnreferencedPropositions(const FlowPtr& flow) const override {
        ++ledgerPrunes;
        return flow;
    }
    [[nodiscard]] FlowPtr normalizePropositionLedger(const FlowPtr& flow) const override {
        ++ledgerRepairs;
        return flow;
    }
    [[nodiscard]] FlowPtr normalizeFlowPropositionEmbeds(const FlowPtr& flow) const override {
        ++embedPasses;
        return flow;
    }
    [[nodiscard]] FlowLedgerView normalizeFlowPropositionLedger(const FlowPtr& flow) const override {
        // An absent ledger is reported as an empty list; the flow itself is not altered or
        // counted.
        return {flow, flow->propositionLedger().value_or(std::vector<models::Ptr<models::SolutionProposition>>{})};
    }
    [[nodiscard]] std::unordered_map<Uuid, QString> solutionStepLabels(const FlowPtr& flow) const override;
    [[nodiscard]] SolutionFlowChoice resolveSolutionFlowSource(const SolutionFlowSources& sources) const override;
};

// Installs a scripted logic for the lifetime of the guard.
class ScopedFlowLogic {
public:
    // Members are initialised in declaration order, so logic has to stay declared above previous_:
    // the registration in previous_'s initialiser uses it. The call returns the instance it
    // replaces.
    ScopedFlowLogic() : logic(std::make_shared<ScriptedFlowLogic>()), previous_(registerSolutionFlowLogic(logic)) {}
    // Puts back what was registered at construction. Nested guards must therefore end in reverse
    // order, as they do in block scopes.
    ~ScopedFlowLogic() { registerSolutionFlowLogic(previous_); }
    // A copy would restore the former instance a second time, possibly while the original guard is
    // still in use.
    ScopedFlowLogic(const ScopedFlowLogic&) = delete;
    ScopedFlowLogic& operator=(const ScopedFlowLogic&) = delete;

    std::shared_ptr<ScriptedFlowLogic> logic;

private:
    std::shared_ptr<const SolutionFlowLogic> previous_;
};

}  // namespace editor::testing
