#pragma once

#include "solution_flow/model/flow_history_entries.h"
#include "solution_flow/model/flow_records.h"

#include <optional>
#include <vector>

// Undoing and redoing a clue entry of the history. It acts on that clue
// alone, keeps every other edit made since, and puts the clue's embeds back
// into texts that may have changed meanwhile; the editor updates tell open
// field editors what to follow.
namespace solution_flow::model {

// The clue back in the ledger (unless it is there: then nothing of it is
// replaced), introduced by and linked to its segment, its captured embeds
// placed again.
[[nodiscard]] FlowHistoryStep reapplyPropositionAdded(const PropositionAddedEntry& entry, const FlowPtr& flow);
// removePropositionFromFlow, with one removal update per embed the clue had
// in a derivation, output or narrative text (also when the ledger no longer
// held it).
[[nodiscard]] FlowHistoryStep removePropositionForHistory(const Uuid& propositionId, const FlowPtr& flow);
// The clue, its introductions, its evidence items and its embeds back.
[[nodiscard]] FlowHistoryStep restoreDeletedProposition(const PropositionDeletedEntry& entry, const FlowPtr& flow);

// One recorded embed placed into its owner's text; none when the owner is
// not in the flow. Appends an insert update for derivation, output and
// narrative texts.
[[nodiscard]] std::optional<FlowPtr> applyEmbedPlacement(const FlowPtr& flow, const PropositionEmbedPlacement& placement,
                                                         std::vector<EditorEmbedUpdate>& updates);
// Placements grouped by the text they go into, each group from its highest
// op index down, so that one placement never shifts the index of another
// still to come.
[[nodiscard]] FlowPtr applyEmbedPlacements(const FlowPtr& flow, const std::vector<PropositionEmbedPlacement>& placements,
                                           std::vector<EditorEmbedUpdate>& updates);

// A copy of the flow of its own identity, through its JSON text. History
// entries never need one (their records cannot change); a caller that wants
// records shared with nobody does.
[[nodiscard]] FlowPtr flowJsonRoundTrip(const FlowPtr& flow);

}  // namespace solution_flow::model
