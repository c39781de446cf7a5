/*
 * Holds the single installed SolutionFlowLogic. Registering swaps the slot and returns the former
 * owner, which a caller can register again to restore it. A reference from solutionFlowLogic()
 * stays valid only while some shared_ptr still owns that implementation.
 */
#include "spectrum_editor/session/services/solution_flow_logic.h"

#include "platform/core/failure.h"

namespace editor {

namespace {

std::shared_ptr<const SolutionFlowLogic>& installed() {
    static std::shared_ptr<const SolutionFlowLogic> logic;
    return logic;
}

}  // namespace

SolutionFlowLogic::~SolutionFlowLogic() = default;

std::shared_ptr<const SolutionFlowLogic> registerSolutionFlowLogic(std::shared_ptr<const SolutionFlowLogic> logic) {
    return std::exchange(installed(), std::move(logic));
}

const SolutionFlowLogic& solutionFlowLogic() {
    if (!installed())
        throw platform::StateError(
            QStringLiteral("SolutionFlowLogic is not registered: the solution-flow model registers it at start-up."));
    return *installed();
}

}  // namespace editor
