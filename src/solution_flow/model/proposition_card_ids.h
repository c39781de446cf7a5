#pragma once

#include "protocol/uuid.h"

#include <QString>

#include <optional>

namespace solution_flow::model {

// The clue id a clue card creates a ledger entry under, for a clue embed
// that has none: a new random id for an embed without one, the embed's id
// lower-cased when it is a UUID, and none for any other text. Clue ids are
// UUIDs, and an id that is not one cites no clue: the card shows its
// unknown-clue face instead of minting a ledger entry under a broken id.
[[nodiscard]] std::optional<protocol::Uuid> propositionIdOrNew(const QString& text);

}  // namespace solution_flow::model
