#pragma once

#include "solution_flow/model/flow_records.h"

#include <QString>

#include <optional>

// Clue embeds rewritten into their stored form before a flow is saved: the
// editor's custom wrapping {"custom": {"proposition": P, …}} becomes
// {"proposition": P} (P as JSON text), with any other custom entries left in
// an op of their own.
namespace solution_flow::model {

// Every segment text, evidence premise (all stages) and ledger content
// through normalizePropositionEmbedsInDeltaJson; only the records along a
// changed text are new, and the same flow comes back when none changed.
[[nodiscard]] FlowPtr normalizeFlowPropositionEmbeds(const FlowPtr& flow);

// The text with its ops through splitPropositionEmbedOps, in the form it was
// read (a wrapped object keeps its other keys). A blank text, one that does
// not decode and one without change come back as they are.
[[nodiscard]] QString normalizePropositionEmbedsInDeltaJson(const QString& text);

// The new op list, or none when nothing changed. An op whose custom payload
// holds the clue with other entries becomes the clue op and an op of the
// rest (both with the op's attributes); a payload of the clue alone becomes
// the direct form. An op whose clue payload is absent or null stays as it
// is, so normalising again never splits it again.
[[nodiscard]] std::optional<Json> splitPropositionEmbedOps(const Json& ops);

struct OpsWithForm {
    bool wrapped = false;  // the value was an object with "ops"
    Json ops;
};
[[nodiscard]] std::optional<OpsWithForm> deltaOpsWithForm(const Json& decoded);

// {"proposition": P}, P the clue payload as text (a map as its JSON text);
// a copy of the insert when it holds no clue payload.
[[nodiscard]] Json directPropositionEmbed(const Json& insert);

// The op's data is not text.
[[nodiscard]] bool isEmbedOperation(const Json& op);

}  // namespace solution_flow::model
