/*
 * Keeps one process-wide media base address: each set replaces the last, and blank input such as "
 * " clears it to none.
 */
#include "app/media/media_base_url.h"

namespace app::media {

namespace {

std::optional<QString>& base() {
    static std::optional<QString> current;
    return current;
}

}  // namespace

void setMediaBaseUrl(const QString& address) {
    const QString trimmed = address.trimmed();
    base() = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

std::optional<QString> mediaBaseUrl() { return base(); }

}  // namespace app::media
