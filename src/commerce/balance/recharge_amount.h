#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Money stays in integers: whole yuan as typed, cents on the wire, points
// as the server credits them.
namespace commerce::balance {

inline constexpr std::array<int, 5> kPresetAmountsYuan{10, 30, 50, 100, 200};
// The preview's rate: 10 points of commercial balance per yuan.
inline constexpr std::int64_t kPointsPerYuan = 10;

// The whole yuan of the amount field: ASCII digits only (trimmed), at
// least 1, and few enough that its cents stay an exact integer on every
// side of the wire (at most 2^53 - 1 cents); anything else is no amount.
[[nodiscard]] std::optional<std::int64_t> parseAmountYuan(const QString& text);

// "25.00" from 2500 cents, by integer division and remainder.
[[nodiscard]] QString formatCentsAsYuan(std::int64_t cents);

// "可获得 250 额度" for a valid amount, else the rate.
[[nodiscard]] QString rechargePreviewText(std::optional<std::int64_t> yuan);

}  // namespace commerce::balance
