#pragma once

namespace solution_flow::clues {

// Fills the clue row of the rich toolbars (the inline clue picker for the
// flow editor's fields, the existing-clue list elsewhere) and the body of
// the clue overlay's author panel.
void installFlowClueTools();

}  // namespace solution_flow::clues
