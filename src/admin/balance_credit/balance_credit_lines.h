#pragma once

#include "protocol/models/admin_demo_credit.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace admin {

// The amount field read as points: ASCII decimal digits with an optional
// "+", blanks around them, within 64 bits and at least 1. Anything else
// ("", "0", "-3", "1.5", "0x10", letters) is no amount.
[[nodiscard]] std::optional<std::int64_t> readCreditAmount(const QString& text);

// A preview opens the apply section only when it passed the server's audit
// and came with a grant request id.
[[nodiscard]] bool canApplyCredit(const protocol::models::Ptr<protocol::models::AdminUserBalanceCreditPreviewResult>& preview);

// The panels' text: one line per field, joined without a trailing break.
[[nodiscard]] QString creditPreviewText(const protocol::models::AdminUserBalanceCreditPreviewResult& preview);
[[nodiscard]] QString creditResultText(const protocol::models::AdminUserBalanceCreditApplyResult& result);

}  // namespace admin
