/*
 * Reads 64-bit integers out of route text. Absent and malformed parameters both come back as none,
 * so a caller that must tell them apart has to look at the raw parameter.
 */
#include "app/router/route_parameters.h"

#include "platform/router/route_state.h"

#include <limits>

namespace app::router {

std::optional<std::int64_t> parseIntParameter(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    qsizetype index = 0;
    bool negative = false;
    if (trimmed[0] == u'+' || trimmed[0] == u'-') {
        negative = trimmed[0] == u'-';
        index = 1;
    }
    // A lone sign has no digits and is refused.
    if (index == trimmed.size()) return std::nullopt;
    // Accumulated as a negative number, whose range is one larger, so the
    // smallest 64-bit value parses too.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; index < trimmed.size(); ++index) {
        const char16_t c = trimmed[index].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c - u'0';
        // Checks before multiplying, since signed overflow is undefined. At -922337203685477580 a
        // next digit of 8 passes and reaches the minimum exactly, while 9 is refused.
        if (value < (kMin + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so "9223372036854775808" is refused although it
        // parses with a minus sign.
        if (value == kMin) return std::nullopt;
        return -value;
    }
    return value;
}

std::optional<std::int64_t> readIntPathParameter(const platform::router::RouteState& state, QStringView name) {
    const auto raw = state.pathParameter(name);
    if (!raw) return std::nullopt;
    return parseIntParameter(*raw);
}

}  // namespace app::router
