#pragma once

#include "solution_flow/clues/proposition_highlight_overlay.h"

class QWidget;

namespace solution_flow::clues {

// The body of the overlay's author panel: the clue picker in its dialog
// layout over the overlay's ledger. A tap traces a clue, rows edit and
// delete it, and the field below adds an unplaced clue. No field is being
// edited here, so nothing is inserted.
[[nodiscard]] QWidget* buildPropositionAuthorPanel(const OverlayAuthorPanelContext& context);

}  // namespace solution_flow::clues
