#pragma once

#include <QString>

namespace app::updater {

// The app store's own scheme, which only the "ios" update kind may open.
inline constexpr char kStoreScheme[] = "itms-apps";

// Opens a server-provided address in an external application. Only http
// and https addresses with a host are opened (and the store scheme when
// allowed): a "file:" or custom-scheme address would launch whatever
// handles it. Anything else, or a launcher that declines, gives false.
[[nodiscard]] bool openExternalUrl(const QString& text, bool allowStoreScheme = false);

}  // namespace app::updater
