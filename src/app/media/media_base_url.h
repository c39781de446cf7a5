#pragma once

#include <QString>

#include <optional>

namespace app::media {

// The base against which media paths beginning "/api/media/" are resolved:
// the server address set at start-up, trimmed; none when empty.
void setMediaBaseUrl(const QString& address);
[[nodiscard]] std::optional<QString> mediaBaseUrl();

}  // namespace app::media
