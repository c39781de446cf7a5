#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>

namespace platform::rpc {

// What one endpoint may set for its calls beyond the transport's defaults:
// the largest answer it accepts and how long it waits for it. The endpoint
// schema names them for the calls that need them (`answer_cap`,
// `time_limit`); every other call keeps the defaults.
struct CallOptions { std::optional<qint64> maxReplyBytes; std::optional<std::chrono::milliseconds> timeLimit; };

}  // namespace platform::rpc
