#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace commerce::balance {

// What a feature that ran short hands to the recharge dialog.
struct RechargeRequest {
    std::optional<std::int64_t> requiredAmount;
    std::optional<std::int64_t> currentBalance;
    // Only the bought balance (额度) can pay the operation.
    bool commercialOnly = false;
    std::optional<QString> reasonText;
};

// true: paid and confirmed while the dialog was open; false: an order
// exists but is not confirmed yet; none: closed before any order, not an
// author, or nothing shown.
using RechargeResult = std::optional<bool>;

}  // namespace commerce::balance
