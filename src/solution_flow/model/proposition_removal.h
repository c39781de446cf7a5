#pragma once

#include "solution_flow/model/flow_history_entries.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_block_embed.h"
#include "solution_flow/model/proposition_refs.h"

#include <vector>

// Deleting a clue with everything that refers to it, and the record that
// lets undo put it all back.
namespace solution_flow::model {

// Every embed of the clue: in each segment's derivation, output, narrative
// and current-conditions texts, in the premises of the items that do not
// name the clue itself (their evidence record brings those back whole), and
// in other clues' contents. Segment by segment, each text's embeds in op
// order.
[[nodiscard]] std::vector<PropositionEmbedPlacement> collectPropositionEmbedPlacements(
    const models::SolutionFlow& flow, const Uuid& clueId);

// The flow without the clue: its embeds stripped from every text, its id
// out of every introduction (an emptied list absent), the items that named
// it emptied and the condition texts rebuilt where claims name clues; a
// ledger left empty is absent. The same flow when the ledger lacks the clue.
[[nodiscard]] FlowPtr removePropositionFromFlow(const FlowPtr& flow, const Uuid& clueId);

// The deletion record of a ledger clue. Throws platform::StateError
// "ledger 中找不到线索 " + id when the ledger lacks it.
[[nodiscard]] PropositionDeletedEntry buildPropositionDeletedEntry(const models::SolutionFlow& flow,
                                                                   const Uuid& clueId);

// The clue's references other than introductions: what the delete dialog
// lists.
[[nodiscard]] std::vector<PropositionRef> propositionRefsBeyondLinks(const models::SolutionFlow& flow,
                                                                     const Uuid& clueId);
[[nodiscard]] bool hasRefsBeyondLinks(const models::SolutionFlow& flow, const Uuid& clueId);

}  // namespace solution_flow::model
