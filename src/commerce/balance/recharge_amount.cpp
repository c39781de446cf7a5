#include "commerce/balance/recharge_amount.h"

namespace commerce::balance {

namespace {

// The largest integer a double (the wire's JSON number elsewhere) holds exactly.
constexpr std::int64_t kMaxExactCents = (std::int64_t{1} << 53) - 1;

}  // namespace

std::optional<std::int64_t> parseAmountYuan(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    std::int64_t yuan = 0;
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Stops before yuan × 100 could leave the exact range, so no step
        // below overflows.
        if (yuan > (kMaxExactCents / 100 - digit) / 10) return std::nullopt;
        yuan = yuan * 10 + digit;
    }
    if (yuan < 1) return std::nullopt;
    return yuan;
}

QString formatCentsAsYuan(std::int64_t cents) {
    const bool negative = cents < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u'.' +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString rechargePreviewText(std::optional<std::int64_t> yuan) {
    if (!yuan) return QStringLiteral("1 额度 = ¥0.1");
    return QStringLiteral("可获得 ") + QString::number(*yuan * kPointsPerYuan) + QStringLiteral(" 额度");
}

}  // namespace commerce::balance
