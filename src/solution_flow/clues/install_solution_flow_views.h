#pragma once

namespace solution_flow::clues {

// Fills the slots the flow views own: the clue card as the painter of every
// clue embed, and the learning page's read-only flow view.
void installSolutionFlowViews();

}  // namespace solution_flow::clues
