#include "solution_flow/clues/install_flow_clue_tools.h"

#include "content/toolbar/clue_row_factory.h"
#include "solution_flow/clues/proposition_toolbar.h"

namespace solution_flow::clues {

void installFlowClueTools() {
    content::toolbar::registerClueRowFactory([](const content::toolbar::ClueRowInputs& inputs) {
        return buildClueRow(inputs);
    });
}

}  // namespace solution_flow::clues
