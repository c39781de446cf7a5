/*
 * Holds the one factory shared by its callers: registering replaces it, and reading it before then
 * gives an empty std::function.
 */
#include "node_editor/body/solution_flow_panel_factory.h"

namespace node_editor::body {

namespace {
SolutionFlowPanelFactory& panelFactorySlot() {
    static SolutionFlowPanelFactory factory;
    return factory;
}
}  // namespace

void registerSolutionFlowPanelFactory(SolutionFlowPanelFactory factory) { panelFactorySlot() = std::move(factory); }
const SolutionFlowPanelFactory& solutionFlowPanelFactory() { return panelFactorySlot(); }

}  // namespace node_editor::body
