/*
 * Installs the clue cards, then sets the shared read-only flow slot to a lambda that passes its
 * type-erased inputs to readonlySolutionFlowViewFor.
 */
#include "solution_flow/clues/install_solution_flow_views.h"

#include "app/shared_views/shared_view_factories.h"
#include "solution_flow/clues/proposition_embed_card.h"
#include "solution_flow/clues/readonly_solution_flow_view.h"

namespace solution_flow::clues {

void installSolutionFlowViews() {
    installClueCards();
    app::shared_views::sharedViewFactories().readonlySolutionFlowView = [](const std::any& inputs) {
        return readonlySolutionFlowViewFor(inputs);
    };
}

}  // namespace solution_flow::clues
