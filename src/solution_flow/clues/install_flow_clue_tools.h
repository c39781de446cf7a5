#pragma once

namespace solution_flow::clues {

// Fills the clue row of the rich toolbars (the inline clue picker for the
// flow editor's fields, the existing-clue list elsewhere).
void installFlowClueTools();

}  // namespace solution_flow::clues
