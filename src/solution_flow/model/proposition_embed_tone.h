#pragma once

#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_refs.h"

#include <QString>

class QObject;

#include <optional>
#include <unordered_map>
#include <vector>

// The tone of one clue embed by where it stands among the flow's clue
// embeds: the first embed of a clue in the flow's reference order is where
// it starts, a later one reuses it.
namespace solution_flow::model {

enum class PropositionEmbedTone { origin, reuse, fallback };

// What a clue card knows about the field that hosts it.
struct PropositionEmbedCardContext {
    FlowPtr flow;
    // The field's segment; none in a clue's own content.
    std::optional<Uuid> segmentId;
    // None when the card is not in a solution-flow field.
    std::optional<PropositionRefFieldKind> fieldKind;
};

// segmentStepKey of the flow's segment with that id, "" when there is none.
[[nodiscard]] QString segmentStepKeyById(const models::SolutionFlow& flow, const Uuid& segmentId);

// Same clue, segment, field, ordinal, stage path, evidence index and host
// clue; the step key and the source are not compared.
[[nodiscard]] bool isSamePropositionOccurrence(const PropositionRef& a, const PropositionRef& b);

// A flow's embed references collected once, for the cards of one flow that
// ask for their tones on every measurement and paint.
class PropositionEmbedToneIndex {
public:
    explicit PropositionEmbedToneIndex(const models::SolutionFlow& flow);
    // fallback unless the reference is an embed reference with an ordinal
    // found among the flow's; origin when it is its clue's first embed,
    // reuse when an earlier one exists.
    [[nodiscard]] PropositionEmbedTone toneOf(const PropositionRef& ref) const;

private:
    std::vector<PropositionRef> embeds_;
    std::unordered_map<Uuid, std::vector<std::size_t>> byClue_;
};

[[nodiscard]] PropositionEmbedTone propositionToneInFlow(const PropositionRef& ref, const models::SolutionFlow& flow);

// The embed's reference as the flow's collection would give it: the clue id
// (lower-cased, it must be a UUID), the step key of the context's segment,
// the segment (none for ledger content), the field, its source and the
// ordinal. None without a field kind, with an empty or non-UUID id, or with
// a negative ordinal.
[[nodiscard]] std::optional<PropositionRef> propositionEmbedRefOf(const PropositionEmbedCardContext& context,
                                                                  const QString& clueId, int ordinal);
// That reference's tone in the context's flow (fallback without a flow);
// none when there is no reference.
[[nodiscard]] std::optional<PropositionEmbedTone> propositionCardToneForEmbed(
    const PropositionEmbedCardContext& context, const QString& clueId, int ordinal);
[[nodiscard]] std::optional<PropositionEmbedTone> propositionCardToneForEmbed(
    const PropositionEmbedCardContext& context, const QString& clueId, int ordinal,
    const PropositionEmbedToneIndex& index);

// Which flow field an editor shows, told to the clue cards drawn in it: the
// cards of one segment share their builders across its fields.
void setClueFieldKind(QObject& editor, PropositionRefFieldKind field);
[[nodiscard]] std::optional<PropositionRefFieldKind> clueFieldKindOf(const QObject* editor);

}  // namespace solution_flow::model
