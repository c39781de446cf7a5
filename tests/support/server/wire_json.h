#pragma once

#include "platform/json/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace testing_support {

// Client input read with the program's own depth-capped reader; none when it
// is not JSON, since recording a malformed message is part of the job.
[[nodiscard]] std::optional<platform::json::Json> parseWireJson(const QByteArray& text);

// An optional text as the wire writes it: the string, or null in its place.
[[nodiscard]] platform::json::Json textOrNull(const std::optional<QString>& text);

}  // namespace testing_support
