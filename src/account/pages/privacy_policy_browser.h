#pragma once

#include "app/config/app_config.h"

namespace account::pages {

// Opens the stand-alone privacy policy page in the browser. Only the
// checked address of the configuration (http or https with a host) is
// opened; without one, or when the launcher declines, false.
[[nodiscard]] bool openPrivacyPolicyInBrowser(const app::config::AppConfig& config);

}  // namespace account::pages
