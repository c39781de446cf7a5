#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace platform::router {
struct RouteState;
}

namespace app::router {

// A decimal integer with an optional sign, white space around it ignored;
// none for anything else, and for a value outside 64 bits.
[[nodiscard]] std::optional<std::int64_t> parseIntParameter(QStringView text);

// The named path parameter as such an integer; none when it is absent or is
// not one.
[[nodiscard]] std::optional<std::int64_t> readIntPathParameter(const platform::router::RouteState& state,
                                                               QStringView name);

}  // namespace app::router
