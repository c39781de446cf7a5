#pragma once

#include "solution_flow/model/flow_records.h"

#include <QString>

#include <optional>

// A segment's condition text (its currentConditionsDelta, always derived
// from its first match claim) and the evidence items that name clues.
namespace solution_flow::model {

// The trimmed plain text of the clue's content when that shows text, else
// its trimmed text.
[[nodiscard]] QString propositionPlainText(const models::SolutionProposition& clue);
// The same rule on an item's premiseDelta and premiseText.
[[nodiscard]] QString evidencePremisePlainText(const models::SolutionEvidenceItem& item);
// The clue's plain text with " (qualifier)" when the item names a clue of
// the list (the first of that id); else the item's own premise, without
// qualifier.
[[nodiscard]] QString evidenceClueText(const models::SolutionEvidenceItem& item, const Ledger& clues);
// The condition lines of a claim: "复合条件 " + path + "（满足所有）" or
// "（满足任意）", a bullet per item ("  - （空命中条件）" when none shows text),
// child stages two spaces deeper; "" for no claim or no stages.
[[nodiscard]] QString conditionLinesOfClaim(const models::SolutionMatchClaim* claim, const Ledger& clues);
// The first claim's lines, trimmed, as stored rich text; none when empty.
[[nodiscard]] std::optional<QString> conditionTextOfClaims(const Claims& claims, const Ledger& clues);
// An item taking its premise from the clue: source currentConditions, the
// clue's plain text (with " (qualifier)") as premise text and rich text,
// empty rule and conclusion texts.
[[nodiscard]] EvidencePtr evidenceFromProposition(const models::SolutionProposition& clue,
                                                  const std::optional<QString>& qualifier);
// Items naming a clue of the list rebuilt from it; items naming a clue that
// is gone emptied (no id, qualifier or premise delta, premise text ""). None
// when no item names a clue (the list given stands); every item that names
// an existing clue counts as rebuilt, even when its text is current.
[[nodiscard]] std::optional<Claims> refreshEvidenceClueTexts(const Claims& claims, const Ledger& clues);

}  // namespace solution_flow::model
