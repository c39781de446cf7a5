#pragma once

#include "solution_flow/model/flow_records.h"

#include <functional>
#include <optional>

// One walk over the evidence items of match claims, at every stage depth,
// for the operations that rewrite some items (normalising premises,
// stripping clue embeds, rebuilding items from their clues). Records along
// an unchanged path stay the same objects.
namespace solution_flow::model {

// Gives an item's replacement, or the item itself to keep it.
using EvidenceItemMap = std::function<EvidencePtr(const EvidencePtr&)>;

[[nodiscard]] StagePtr mapStageItems(const StagePtr& stage, const EvidenceItemMap& map);
[[nodiscard]] ClaimPtr mapClaimItems(const ClaimPtr& claim, const EvidenceItemMap& map);
// The claims with their items mapped; none when no item changed.
[[nodiscard]] std::optional<Claims> mapClaimsItems(const Claims& claims, const EvidenceItemMap& map);

}  // namespace solution_flow::model
